/*
 * Builds the credits dialog from the shared dialog frame, the logo, a wrapped credits text that
 * names the vendor, and a link row whose action opens the vendor's web address on the desktop.
 * open() creates the dialog and hands it to showModal.
 */
#include "shell/SplashDialog.h"

#include "framework/DialogFrame.h"
#include "framework/Desktop.h"
#include "shell/InfoDialogParts.h"
#include "shell/Vendor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace InfoDialogParts;

SplashDialog::SplashDialog(QWidget *parent)
    : QDialog(parent)
{
    // The frame receives the object name, the caption with the vendor name after it, and a size of
    // 480 by 260.
    DialogFrame::setup(this, QStringLiteral("TfrmSplash"), QStringLiteral("Veltaro - ") + Vendor::name(), QSize(480, 260));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 14);
    v->addWidget(logo(this));
    auto *credits = new QLabel(QStringLiteral("Realizzato da %1.\n\nRealizzato con Qt, distribuito sotto licenza LGPL.")
                                   .arg(Vendor::name()),
                               this);
    credits->setWordWrap(true);
    v->addWidget(credits);
    // The stretch takes the spare height, so the link row stays at the bottom.
    v->addStretch();
    v->addLayout(linkRow(this, "imgWeb", QStringLiteral("W"), Vendor::webAddress(), [] { Desktop::Open(Vendor::webAddress()); }));
}

void SplashDialog::open(QWidget *parent)
{
    showModal(new SplashDialog(parent), true);
}
