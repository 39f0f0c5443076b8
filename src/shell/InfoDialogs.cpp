/*
 * Defines the vendor's contact details and two modal information dialogs. The About dialog holds
 * the program description, where the archives and backups are, and a mail link; the credits dialog
 * holds the credits and a website link. Each dialog's static open creates it on the heap and hands
 * it to showModal, which places it, runs it and deletes it. The About dialog is centred on the
 * screen and the credits dialog on its owner's window. Both build their content from the
 * file-local logo and linkRow helpers, whose row ends with the close button that showModal
 * focuses.
 */
#include "shell/InfoDialogs.h"

#include "framework/DialogFrame.h"
#include "framework/Desktop.h"
#include "framework/WorkWindow.h"
#include "settings/Backup.h"
#include "settings/ProgramFolder.h"
#include "shell/LinkText.h"

#include <QDir>
#include <functional>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Vendor {
QString name() { return QStringLiteral("Veltaro Software"); }
QString webAddress() { return QStringLiteral("https://www.veltaro.it"); }
QString email() { return QStringLiteral("assistenza@veltaro.it"); }
// Joins the address, a fixed subject and a fixed body into one mailto URI, so the desktop mail
// client opens a message that is already addressed and filled in.
QString mailCommand()
{
    return QStringLiteral("mailto:") + email() + QStringLiteral("?subject=") + QStringLiteral("Software Veltaro")
           + QStringLiteral("&body=")
           + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:");
}
}

namespace {
// File-local copies of the shared colour and builders. The anonymous namespace keeps these names
// from clashing with the ones in InfoDialogParts.
const QColor Slate(0x46, 0x5a, 0x6e);

// The product's name as its logo: the picture and the name beside it.
QWidget *logo(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pic = new QLabel(w);
    pic->setObjectName(QStringLiteral("imgLogo"));
    pic->setPixmap(Pictures::tile(QStringLiteral("V"), QColor(0x2f, 0x6f, 0xb5)).pixmap(56, 56));
    row->addWidget(pic);
    auto *name = Pictures::title(QStringLiteral("Veltaro"), w);
    row->addWidget(name);
    row->addStretch();
    return w;
}

// A link text with its picture before it, on one line, the close button at the end.
QHBoxLayout *linkRow(QDialog *d, const char *picture, const QString &glyph, const QString &text,
                     std::function<void()> action)
{
    auto *row = new QHBoxLayout;
    QToolButton *pic = Pictures::command(d, QLatin1String(picture), QString(), glyph, Slate, 24);
    pic->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *link = new LinkText(QStringLiteral("lnkWeb"), text, d);
    link->setAction(std::move(action));
    link->attachPicture(pic);
    row->addWidget(pic);
    row->addWidget(link);
    row->addStretch();
    row->addWidget(DialogFrame::closeButton(d));
    return row;
}

void showModal(QDialog *d, bool onOwner)
{
    if (onOwner && d->parentWidget()) {
        QRect r(QPoint(), d->frameGeometry().size());
        r.moveCenter(d->parentWidget()->window()->frameGeometry().center());
        d->move(r.topLeft());
    } else {
        DialogFrame::centre(d);
    }
    d->findChild<QPushButton *>(QStringLiteral("btnChiudi"))->setFocus();
    d->exec();
    delete d;
}
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    DialogFrame::setup(this, QStringLiteral("TfrmInfo"), QStringLiteral(" Informazioni su Veltaro"), QSize(520, 340));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 14);
    v->addWidget(logo(this));
    auto *row = new QHBoxLayout;
    auto *pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("imgInformazioni"));
    pic->setPixmap(Pictures::tile(QStringLiteral("i"), Slate).pixmap(40, 40));
    // Keeps the information picture at the top of its row when the wrapped text grows taller than
    // the picture.
    pic->setAlignment(Qt::AlignTop);
    row->addWidget(pic);
    auto *text = new QLabel(
        QStringLiteral("Gestione del personale e delle attività lavorative: anagrafica dei lavoratori, orari, turni, "
                       "progetti, registro dei lavori e riepiloghi dei compensi.\n\n"
                       "Per informazioni o assistenza scrivere a %1.")
            .arg(Vendor::email()),
        this);
    text->setWordWrap(true);
    // Stretch factor 1 gives the text all of the row's spare width, so the text wraps instead of
    // widening the dialog.
    row->addWidget(text, 1);
    v->addLayout(row);
    v->addSpacing(10);
    // Where the archives and their backups are, and why there.
    auto *folder = new QLabel(Backup::folderFacts().join(QLatin1Char('\n')), this);
    folder->setObjectName(QStringLiteral("lblCartella"));
    // Plain text stops any characters in the folder facts from being read as rich-text markup.
    folder->setTextFormat(Qt::PlainText);
    folder->setWordWrap(true);
    // Selectable by mouse, so the user can copy where the archives are.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(folder);
    v->addStretch();
    // The mail command reaches Desktop::Open between double quotes, while the credits dialog
    // passes its web address bare.
    v->addLayout(linkRow(this, "imgEmail", QStringLiteral("@"), Vendor::email(),
                         [] { Desktop::Open(QLatin1Char('"') + Vendor::mailCommand() + QLatin1Char('"')); }));
}

void AboutDialog::open(QWidget *parent)
{
    // false: the About dialog is always centred on the screen, whatever its parent.
    showModal(new AboutDialog(parent), false);
}

SplashDialog::SplashDialog(QWidget *parent)
    : QDialog(parent)
{
    // The title joins a fixed prefix with the vendor name.
    DialogFrame::setup(this, QStringLiteral("TfrmSplash"), QStringLiteral("Veltaro - ") + Vendor::name(), QSize(480, 260));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 14);
    v->addWidget(logo(this));
    auto *credits = new QLabel(QStringLiteral("Realizzato da %1.\n\nRealizzato con Qt, distribuito sotto licenza LGPL.")
                                   .arg(Vendor::name()),
                               this);
    credits->setWordWrap(true);
    v->addWidget(credits);
    v->addStretch();
    v->addLayout(linkRow(this, "imgWeb", QStringLiteral("W"), Vendor::webAddress(), [] { Desktop::Open(Vendor::webAddress()); }));
}

void SplashDialog::open(QWidget *parent)
{
    // true: the credits are centred on the owner's window when there is a parent, and on the
    // screen otherwise.
    showModal(new SplashDialog(parent), true);
}
