/*
 * Builds the pieces the information dialogs share: a logo row, a foot row with a clickable link
 * text, its picture and the dialog's close button, and a routine that places a dialog, runs it
 * modally and then deletes it. The builders only create widgets and layouts that belong to the
 * dialog they are given. showModal takes ownership of its dialog, so the caller must not use the
 * pointer after the call.
 */
#include "shell/InfoDialogParts.h"

#include "framework/DialogFrame.h"
#include "framework/ScreenWindow.h"
#include "shell/LinkText.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace InfoDialogParts {

const QColor Slate(0x46, 0x5a, 0x6e);

// The product's name as its logo: the picture and the name beside it.
QWidget *logo(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pic = new QLabel(w);
    pic->setObjectName(QStringLiteral("imgLogo"));
    // The tile is drawn from a glyph and a colour, then rendered at 56 by 56 pixels for the label.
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
    // Centring on the owner needs both the request and a parent; without a parent the dialog goes
    // to the middle of the screen instead.
    if (onOwner && d->parentWidget()) {
        QRect r(QPoint(), d->frameGeometry().size());
        r.moveCenter(d->parentWidget()->window()->frameGeometry().center());
        d->move(r.topLeft());
    } else {
        DialogFrame::centre(d);
    }
    // The dialog must hold a push button named btnChiudi, because findChild returns null when none
    // matches.
    d->findChild<QPushButton *>(QStringLiteral("btnChiudi"))->setFocus();
    d->exec();
    // exec blocks until the dialog is closed, so the delete frees it only once the user is done
    // with it.
    delete d;
}
}
