/*
 * Builds the parts the dialogs share: the fixed-size modal frame, the body of a confirmation
 * dialog, placement on the screen and a close button. Every widget created here is parented to the
 * dialog, and the buttons returned are left for the caller to connect or place.
 */
#include "framework/DialogFrame.h"

#include "framework/ProgramFormats.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace DialogFrame {

void setup(QDialog *dialog, const QString &objectName, const QString &caption, const QSize &size)
{
    applyProgramFormats();
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    // On a small screen the dialog takes what there is, frame included; its lists scroll.
    QSize fitted = size;
    // The 16 by 40 pixels held back leave room for the window frame: 900 by 800 asked for on a
    // 1280 by 720 working area becomes 900 by 680.
    if (QScreen *s = dialog->screen())
        fitted = size.boundedTo(s->availableGeometry().size() - QSize(16, 40));
    dialog->setFixedSize(fitted);
}

QPushButton *confirmation(QDialog *dialog, const QString &title, const QStringList &lines, const QString &action)
{
    auto *v = new QVBoxLayout(dialog);
    // Without a title the top margin grows from 16 to 18.
    v->setContentsMargins(24, title.isEmpty() ? 18 : 16, 24, 16);
    v->setSpacing(2);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, dialog);
        heading->setObjectName(QStringLiteral("lblTitolo"));
        QFont big = heading->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() + 2);
        heading->setFont(big);
        heading->setAlignment(Qt::AlignCenter);
        v->addWidget(heading);
        v->addSpacing(10);
    }
    for (const QString &line : lines) {
        auto *l = new QLabel(line, dialog);
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }
    // The stretch pushes the button row to the bottom, and the stretches on both sides of the row
    // centre the two buttons.
    v->addStretch();
    auto *row = new QHBoxLayout;
    auto *go = new QPushButton(action, dialog);
    go->setObjectName(QStringLiteral("btnStampa"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), dialog);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    row->addStretch();
    row->addWidget(go);
    row->addWidget(cancel);
    row->addStretch();
    v->addLayout(row);
    go->setDefault(true);
    go->setFocus();
    // Only the cancel button is connected here; the action button is returned for the caller to
    // connect.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return go;
}

void centre(QWidget *dialog)
{
    if (QScreen *s = dialog->screen()) {
        const QRect screen = s->availableGeometry();
        QRect r(QPoint(), dialog->frameGeometry().size());
        // A dialog 800 pixels tall on a 700-pixel working area would be centred 50 pixels above
        // it; the clamp puts its top at the area's top instead.
        r.moveCenter(screen.center());
        // Never past the top left corner, where the title bar and the first controls are.
        dialog->move(qMax(r.left(), screen.left()), qMax(r.top(), screen.top()));
    }
}

QPushButton *closeButton(QDialog *dialog)
{
    auto *close = new QPushButton(QStringLiteral("Chiudi"), dialog);
    close->setObjectName(QStringLiteral("btnChiudi"));
    // It is not added to any layout; the caller places it.
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return close;
}

}
