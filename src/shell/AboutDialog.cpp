/*
 * Builds the information dialog: a logo, a short description with the vendor's address, the data
 * folder facts taken from Backup, and a row whose link opens a ready-made mail. Everything is laid
 * out once in the constructor; open only creates a new dialog and hands it to showModal.
 */
#include "shell/AboutDialog.h"

#include "framework/DialogFrame.h"
#include "framework/Desktop.h"
#include "framework/ScreenWindow.h"
#include "settings/Backup.h"
#include "shell/InfoDialogParts.h"
#include "shell/Vendor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace InfoDialogParts;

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
    pic->setAlignment(Qt::AlignTop);
    row->addWidget(pic);
    auto *text = new QLabel(
        QStringLiteral("Gestione del personale e delle attività lavorative: anagrafica dei lavoratori, orari, turni, "
                       "progetti, registro dei lavori e riepiloghi dei compensi.\n\n"
                       "Per informazioni o assistenza scrivere a %1.")
            .arg(Vendor::email()),
        this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    v->addLayout(row);
    v->addSpacing(10);
    // Where the archives and their backups are, and why there.
    auto *folder = new QLabel(Backup::folderFacts().join(QLatin1Char('\n')), this);
    folder->setObjectName(QStringLiteral("lblCartella"));
    // Plain text, so folder names holding < or & appear as they are and are not read as markup.
    folder->setTextFormat(Qt::PlainText);
    folder->setWordWrap(true);
    // Selectable with the mouse, so a path can be copied from the dialog.
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(folder);
    v->addStretch();
    v->addLayout(linkRow(this, "imgEmail", QStringLiteral("@"), Vendor::email(),
                         [] { Desktop::Open(QLatin1Char('"') + Vendor::mailCommand() + QLatin1Char('"')); }));
}

void AboutDialog::open(QWidget *parent)
{
    // A new dialog is built at every call, so the folder facts are gathered again each time it
    // opens.
    showModal(new AboutDialog(parent), false);
}
