/*
 * Builds a modal dialog with three attachment slots, each with a read-only file path, a clear
 * button, "Sfoglia..." to pick a file, "Apri" to open it and a free description. open() is the
 * entry point: it creates the dialog over a card screen, copies the screen's attachments() into
 * the slots, runs it modally and deletes it. The slot widgets are found again by object names
 * built with slotName, so the constructor, path(), description() and open() must agree on them.
 * apply() reads all three slots back into the screen with setAttachments and closes only when the
 * dialog has an owner screen and a non-blank tag.
 */
#include "archive/AttachFolderDialog.h"

#include "archive/CardScreen.h"
#include "framework/DialogFrame.h"
#include "framework/BoxBehaviour.h"
#include "framework/Documents.h"
#include "framework/Routines.h"
#include "framework/ScreenWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct Owner {
    const char *tag;
    const char *screen;
};
// The module tag of each card screen.
constexpr Owner Owners[] = {
    {"istruttori", "TfrmIstruttori"},
    {"orari", "TfrmOrari"},
    {"turni", "TfrmTurni"},
    {"settimanale", "TfrmSettimanale"},
    {"referti", "TfrmReferti"},
    {"lavori", "TfrmLavori"},
};

// Gives kind followed by the slot in two digits, so ("txtFile", 3) makes "txtFile03".
QString slotName(const char *kind, int slot)
{
    return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(slot, 2, 10, QLatin1Char('0'));
}

// Indexed by slot, 1 to 3; entry 0 only keeps the numbering aligned.
const char *const Ordinal[] = {"", "1°", "2°", "3°"};

}

AttachFolderDialog::AttachFolderDialog(QWidget *parent)
    : QDialog(parent)
{
    DialogFrame::setup(this, QStringLiteral("TfrmAllegaCartella"), QStringLiteral(" Allega file"), QSize(634, 534));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(6);
    for (const char *line : {"Selezionare i file da allegare alla scheda corrente servendosi del pulsante Sfoglia.",
                             "Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le modifiche.",
                             "Per aprire un file è sufficiente premere il pulsante Apri."})
        v->addWidget(new QLabel(QString::fromUtf8(line), this));

    // Holds each slot's "Sfoglia..." then its description, so odd indices are descriptions: for
    // [b1, d1, b2, d2, b3, d3] the loop below sends d1 to b2, d2 to b3, and d3 (at i = 5, with no
    // i + 1) to apply.
    QList<QWidget *> chain;
    for (int slot = 1; slot <= 3; ++slot) {
        auto *box = new QGroupBox(this);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(10, 6, 10, 8);
        grid->setVerticalSpacing(3);
        const QString ordinal = QString::fromUtf8(Ordinal[slot]);
        grid->addWidget(new QLabel(QStringLiteral("Percorso %1 file allegato:").arg(ordinal), box), 0, 0, 1, 4);
        auto *file = new QLineEdit(box);
        file->setObjectName(slotName("txtFile", slot));
        file->setReadOnly(true);
        // Only "Sfoglia..." fills it: the keyboard passes it by.
        file->setFocusPolicy(Qt::ClickFocus);
        grid->addWidget(file, 1, 0);
        QToolButton *clear = Pictures::command(box, slotName("imgCancella", slot), QString(), QStringLiteral("X"),
                                               QColor(0xb0, 0x3a, 0x2e), 18);
        clear->setToolButtonStyle(Qt::ToolButtonIconOnly);
        clear->setToolTip(QStringLiteral("Elimina il percorso del file allegato."));
        clear->setAccessibleName(QStringLiteral("Elimina il %1 file allegato").arg(ordinal));
        grid->addWidget(clear, 1, 1);
        auto *browse = new QPushButton(QStringLiteral("Sfoglia..."), box);
        browse->setObjectName(slotName("btnSfoglia", slot));
        grid->addWidget(browse, 1, 2);
        auto *open = new QPushButton(QStringLiteral("Apri"), box);
        open->setObjectName(slotName("btnApri", slot));
        // Enabled by the textChanged connection below once the path holds non-blank text,
        // including when open() fills the slot.
        open->setEnabled(false);
        grid->addWidget(open, 1, 3);
        auto *descCaption = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(ordinal), box);
        grid->addWidget(descCaption, 2, 0, 1, 4);
        auto *desc = new QLineEdit(box);
        descCaption->setBuddy(desc);
        desc->setObjectName(slotName("txtDesc", slot));
        grid->addWidget(desc, 3, 0, 1, 4);
        grid->setColumnStretch(0, 1);
        v->addWidget(box);
        Box::setup(desc);
        chain << browse << desc;

        connect(file, &QLineEdit::textChanged, open,
                [open](const QString &text) { open->setEnabled(!text.trimmed().isEmpty()); });
        // Clearing emits textChanged with empty text, which disables "Apri" again.
        connect(clear, &QToolButton::clicked, file, &QLineEdit::clear);
        // slot is captured by value, so each slot's buttons act on their own boxes.
        connect(browse, &QPushButton::clicked, this, [this, slot] { this->browse(slot); });
        connect(open, &QPushButton::clicked, this, [this, slot] { openFile(slot); });
    }
    v->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *apply = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    apply->setObjectName(QStringLiteral("btnApplica"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, &AttachFolderDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a description goes on to the next slot's "Sfoglia...", the last to "Applica e chiudi".
    for (int i = 1; i < chain.size(); i += 2)
        Box::enterTo(chain.at(i), i + 1 < chain.size() ? chain.at(i + 1) : apply);

    // Holds the tag given to open(); apply() hands nothing back while it is blank.
    m_memory = new QLabel(this);
    m_memory->setObjectName(QStringLiteral("lblMemory"));
    m_memory->hide();
}

QLineEdit *AttachFolderDialog::path(int slot) const
{
    return findChild<QLineEdit *>(slotName("txtFile", slot));
}

QLineEdit *AttachFolderDialog::description(int slot) const
{
    return findChild<QLineEdit *>(slotName("txtDesc", slot));
}

QString AttachFolderDialog::tagFor(const QString &screenName)
{
    for (const Owner &o : Owners)
        if (screenName == QLatin1String(o.screen))
            return QLatin1String(o.tag);
    // A screen not in Owners gets an empty tag, which keeps apply() from closing the dialog.
    return QString();
}

void AttachFolderDialog::open(CardScreen *screen, const QString &tag)
{
    // Parented to the screen so it stays over it; it is deleted right after exec() returns,
    // whichever button closed it.
    auto *d = new AttachFolderDialog(screen);
    d->m_memory->setText(tag);
    d->m_owner = screen;
    const QVector<CardScreen::Attachment> attached = screen->attachments();
    for (int slot = 1; slot <= 3; ++slot) {
        // QVector::value gives a default Attachment past the end, so a screen with fewer than
        // three entries leaves the remaining slots empty.
        d->path(slot)->setText(attached.value(slot - 1).file);
        d->description(slot)->setText(attached.value(slot - 1).description);
        // Shows the start of a long path rather than its end.
        d->path(slot)->setCursorPosition(0);
        d->description(slot)->setCursorPosition(0);
    }
    DialogFrame::centre(d);
    // slotName makes "btnSfoglia01", the name the constructor gave slot 1's button.
    d->findChild<QPushButton *>(slotName("btnSfoglia", 1))->setFocus();
    d->exec();
    delete d;
}

void AttachFolderDialog::browse(int slot)
{
    // picked starts as the current path; the box changes only when chooseFile reports true, so
    // cancelling keeps what was there.
    QString picked = path(slot)->text();
    if (Documents::chooseFile(this, QStringLiteral("Selezionare il file da allegare:"), picked)) {
        path(slot)->setText(picked);
        path(slot)->setCursorPosition(0);
    }
}

void AttachFolderDialog::openFile(int slot)
{
    // The button is disabled while the path is blank, so a click always passes some text.
    Documents::open(this, path(slot)->text());
}

void AttachFolderDialog::apply()
{
    // A screen that is not a module's card has nowhere to keep them: the dialog stays open.
    if (!m_owner || Routines::trimmed(m_memory->text()).isEmpty())
        return;
    // All three slots are sent, empty ones included, so a slot cleared here also clears the
    // screen's label for it.
    QVector<CardScreen::Attachment> attached;
    for (int slot = 1; slot <= 3; ++slot)
        attached.append({path(slot)->text(), description(slot)->text()});
    m_owner->setAttachments(attached);
    accept();
}
