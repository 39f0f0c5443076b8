/*
 * Builds and drives the work log card: a command bar, the form from WorkRecord, combo boxes for
 * the times of day, a read-only date filled from a calendar or a today button, and buttons that
 * compute hours and the amount due through WorkComputations. The worker, project, find,
 * incomplete-summary and tax-code actions go through static hooks, which updateCommands marks
 * available after build and on each show. Start and end times are chosen in four combo boxes but
 * stored as two joined fields, and the incomplete mark lives in a check box. storeSpecial,
 * loadSpecial and setDefaults handle the conversion. checkSave asks WorkComputations whether the
 * card may be saved and then recomputes the totals.
 */
#include "worklog/WorkCardScreen.h"

#include "archive/CardForm.h"
#include "archive/WidgetText.h"
#include "framework/BoxBehaviour.h"
#include "framework/CalendarDialog.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "worklog/WorkComputations.h"
#include "worklog/WorkInstructionsDialog.h"
#include "worklog/WorkRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Colours shared by the command bar entries below.
const QColor Blue(0x2f, 0x6f, 0xb5), Green(0x3a, 0x8f, 0x4a), Grey(0x6b, 0x75, 0x80), Orange(0xd0, 0x7a, 0x1e),
    Red(0xb0, 0x3a, 0x2e);
}

WorkCardScreen::WorkCardScreen(QWidget *parent)
    : YearCardScreen(QStringLiteral("TfrmLavori"), QStringLiteral(" Veltaro - Registrazione lavori"), WorkRecord::layout(),
                     parent)
{
    // Created in the constructor, before build, like the worker card's hint line.
    createHintLine(QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

void WorkCardScreen::build()
{
    // The boxes of this card show the focus through their own background. Only the card's:
    // the find screens and pickers opened from here keep the look they have everywhere.
    setStyleSheet(QStringLiteral(
        "#panScheda QLineEdit, #panScheda QComboBox { background: #F0F8FF; border: 1px solid #87CEEB;"
        " border-radius: 2px; padding: 2px; }"
        "#panScheda QLineEdit:focus, #panScheda QComboBox:focus { background: #FFFF00; }"));
    buildCommands();
    buildForm();
    createAttachmentLabels(content());
    bindFields();
    // Registers the date box under the name lavori_data, the same name the date picker below
    // passes to CalendarDialog::pick, so a picked date lands in this box.
    CalendarDialog::registerTarget(QStringLiteral("lavori_data"), box("Data"));
    updateCommands();
}

QLineEdit *WorkCardScreen::box(const char *field) const
{
    return findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(field));
}

QComboBox *WorkCardScreen::timeBox(const char *field) const
{
    // Time parts are combo boxes named like the line edits, so they need their own lookup by type.
    return findChild<QComboBox *>(QStringLiteral("txt") + QLatin1String(field));
}

void WorkCardScreen::buildCommands()
{
    // cmdTrova and cmdIncompleti read their hooks at click time, so hooks set after build still
    // work; importCommand() adds one more entry to the bar.
    buildCommandBar({
        {"cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.", "+", Green, [this] { newCard(); }},
        {"cmdDuplica", "Duplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         "2", Green, [this] { duplicate(); }},
        {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", "S", Green, [this] { save(); }},
        {"cmdTrova", "Trova", "Trova una scheda in archivio.", "?", Blue, [this] {
             if (openFind)
                 openFind(this);
         }},
        {"cmdPrimo", "Primo", "Visualizza la prima scheda in archivio.", "|<", Blue, [this] { first(); }},
        {"cmdIndietro", "Indietro", "Visualizza la scheda precedente in archivio.", "<", Blue, [this] { previous(); }},
        {nullptr, nullptr, nullptr, nullptr, {}, {}},
        {"cmdAvanti", "Avanti", "Visualizza la scheda successiva in archivio.", ">", Blue, [this] { next(); }},
        {"cmdUltimo", "Ultimo", "Visualizza l'ultima scheda in archivio.", ">|", Blue, [this] { last(); }},
        {"cmdFile", "Allegati", "Allega file alla scheda corrente.", "@", Grey, {}},
        {"cmdIncompleti", "Incompleti", "Visualizza il riepilogo dei lavori non completati.", "!", Orange, [this] {
             if (openIncomplete)
                 openIncomplete(this);
         }},
        {"cmdEsporta", "Esporta", "Esporta le schede in archivio in un file di Microsoft Excel.", "XL", Grey, {}},
        importCommand(),
        {"cmdStampa", "Stampa", "Stampa la scheda corrente.", "P", Grey, {}},
        {"cmdGuida", "Guida", "Visualizza la guida in linea.", "i", Grey, {}},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", "X", Red, {}},
    });
}

void WorkCardScreen::buildForm()
{
    QWidget *form = CardForm::build(this, WorkRecord::layout(), WorkRecord::form(), {1, 1});
    QStringList hours, minutes;
    // One pass over 0 to 59 sends 00 to 23 to hours and 24 to 59 to minutes. Putting hours in
    // front then gives minutes all 60 entries, 00 to 59.
    for (int i = 0; i < 60; ++i)
        (i < 24 ? hours : minutes) << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    minutes = hours + minutes;
    for (const auto &[name, items] : {std::pair{"DaOre", hours}, std::pair{"DaMin", minutes}, std::pair{"AOre", hours},
                                      std::pair{"AMin", minutes}}) {
        QComboBox *c = timeBox(name);
        // The edit part is read-only, so a time can only be chosen from the list, which shows 12
        // rows at a time.
        c->lineEdit()->setReadOnly(true);
        c->addItems(items);
        c->setMaxVisibleItems(12);
        Box::setup(c, {.keys = Box::Keys::None});
    }
    m_incomplete = findChild<QCheckBox *>(QStringLiteral("chkIncompleto"));
    auto *today = findChild<QPushButton *>(QStringLiteral("impData"));
    auto *importWorker = findChild<QPushButton *>(QStringLiteral("impLavoratore"));
    // Hidden labels that hold the joined start and end times written by setDefaults; nothing in
    // this file shows them.
    for (const char *name : {"lblOraInizio", "lblOraFine"}) {
        auto *l = new QLabel(form);
        l->setObjectName(QLatin1String(name));
        l->hide();
    }
    // Gives the three buttons keyboard focus, so the Enter links below can land on the two compute
    // buttons.
    for (const char *name : {"btnCalcolaOre", "btnCalcolaDovuto", "btnIstruzioni"})
        findChild<QPushButton *>(QLatin1String(name))->setFocusPolicy(Qt::StrongFocus);

    // A card dated outside the archive's year is kept, but never counts in that year's summaries.
    m_otherYear = new QLabel(box("Data")->parentWidget());
    m_otherYear->setObjectName(QStringLiteral("lblAltroAnno"));
    m_otherYear->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    m_otherYear->setWordWrap(true);
    m_otherYear->hide();
    CardForm::addBeside(box("Data"), m_otherYear);
    // Each date change asks WorkComputations for the note again; an empty note hides the label.
    connect(box("Data"), &QLineEdit::textChanged, this, &WorkCardScreen::noteOtherYear);

    // Key handling.
    box("Data")->setReadOnly(true);
    // The date is filled only by the picker or the today button, and the two totals only by the
    // compute buttons, so none of them can be typed.
    box("TotOre")->setReadOnly(true);
    box("TotDovuto")->setReadOnly(true);
    // Every line edit named with the txt prefix gets the plain setup, except the date, which gets
    // only its picker below.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->objectName().startsWith(QLatin1String("txt")) && e->objectName() != QLatin1String("txtData"))
            Box::setup(e);
    Box::setup(box("CodFisc"), {.capitals = true});
    Box::setup(box("CompensoOra"), {.keys = Box::Keys::Amount, .amountDecimals = 2});
    // The picker opens the calendar for the target registered in build.
    Box::setup(box("Data"), {.picker = [this] { CalendarDialog::pick(this, QStringLiteral("lavori_data")); }});
    // Each pair maps a box to where Enter leads: Categoria jumps to the date, Attivita and the
    // hour fields lead to the compute buttons, and Note wraps back to Cognome. Data has no entry,
    // so this table does not link Enter from it.
    const std::pair<const char *, const char *> enter[] = {
        {"Cognome", "txtNome"}, {"Nome", "txtCodFisc"}, {"CodFisc", "txtRecapito"}, {"Recapito", "txtMansione"}, {"Mansione", "txtCategoria"}, {"Categoria", "txtData"}, {"Luogo", "txtAttivita"}, {"Attivita", "btnCalcolaOre"}, {"TotOre", "btnCalcolaDovuto"}, {"CompensoOra", "btnCalcolaDovuto"}, {"TotDovuto", "txtNomeProg"}, {"NomeProg", "txtCodiceProg"}, {"CodiceProg", "txtAmbitoProg"}, {"AmbitoProg", "txtPostazione"}, {"Postazione", "txtMateriali"}, {"Materiali", "txtNote"}, {"Note", "txtCognome"}};
    for (const auto &[from, to] : enter)
        Box::enterTo(box(from), findChild<QWidget *>(QLatin1String(to)));

    connect(findChild<QPushButton *>(QStringLiteral("btnCalcolaOre")), &QPushButton::clicked, this,
            &WorkCardScreen::computeHours);
    connect(findChild<QPushButton *>(QStringLiteral("btnCalcolaDovuto")), &QPushButton::clicked, this,
            &WorkCardScreen::computeTotalDue);
    // Writes today's date as dateText formats it, which also fires noteOtherYear through
    // textChanged.
    connect(today, &QPushButton::clicked, this, [this] { box("Data")->setText(Routines::dateText(Clock::today())); });
    connect(importWorker, &QPushButton::clicked, this, [this] {
        if (openWorkerFind)
            openWorkerFind(this);
    });
    connect(findChild<QPushButton *>(QStringLiteral("impProgetto")), &QPushButton::clicked, this, [this] {
        if (openProjectImport)
            openProjectImport(this);
    });
    connect(findChild<QPushButton *>(QStringLiteral("btnIstruzioni")), &QPushButton::clicked, this,
            [this] { WorkInstructionsDialog::open(this); });
    connect(findChild<QPushButton *>(QStringLiteral("btnCodFisc")), &QPushButton::clicked, this, [this] {
        if (openTaxCodeCheck)
            openTaxCodeCheck(this, Routines::trimmed(box("CodFisc")->text()));
    });
}

void WorkCardScreen::noteOtherYear()
{
    // otherYearNote judges the date against the archive at archivePath; the label is shown only
    // when the note has text.
    m_otherYear->setText(WorkComputations::otherYearNote(box("Data")->text(), archivePath()));
    m_otherYear->setVisible(!m_otherYear->text().isEmpty());
}

void WorkCardScreen::takeWorker(const Record &worker)
{
    // The worker's Codice field goes into the Mansione box; any target box that cannot be found is
    // skipped.
    for (const auto &[field, workerField] : {std::pair{"Cognome", "Cognome"}, std::pair{"Nome", "Nome"}, std::pair{"CodFisc", "CodFisc"},
                                             std::pair{"Recapito", "Recapito"}, std::pair{"Mansione", "Codice"}, std::pair{"Categoria", "Categoria"}})
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("txt") + QLatin1String(field)))
            WidgetText::set(w, worker.get(QLatin1String(workerField)));
}

void WorkCardScreen::takeProject(const QString &name, const QString &code, const QString &scope)
{
    // Same skipping rule as takeWorker: a missing project box simply takes nothing.
    for (const auto &[field, text] : {std::pair{"NomeProg", name}, std::pair{"CodiceProg", code}, std::pair{"AmbitoProg", scope}})
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("txt") + QLatin1String(field)))
            WidgetText::set(w, text);
}

void WorkCardScreen::updateCommands()
{
    // A missing control is skipped; each listed control is available only while its hook is set.
    const auto enable = [this](const char *name, bool on) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            Pictures::setAvailable(w, on);
    };
    enable("impLavoratore", bool(openWorkerFind));
    enable("btnCodFisc", bool(openTaxCodeCheck));
    enable("cmdTrova", bool(openFind));
    enable("cmdIncompleti", bool(openIncomplete));
    enable("impProgetto", bool(openProjectImport));
}

void WorkCardScreen::showEvent(QShowEvent *event)
{
    updateCommands();
    CardScreen::showEvent(event);
}

WorkComputations::Times WorkCardScreen::times() const
{
    // Current texts of the four combo boxes, in the order start hours, start minutes, end hours,
    // end minutes.
    return {timeBox("DaOre")->currentText(), timeBox("DaMin")->currentText(), timeBox("AOre")->currentText(),
            timeBox("AMin")->currentText()};
}

void WorkCardScreen::computeHours()
{
    // Passes the current total text along with the times. On StartAfterEnd the total is left
    // unchanged and focus moves to the start hour.
    const auto h = WorkComputations::computeHours(times(), box("TotOre")->text());
    if (h.outcome == WorkComputations::Hours::StartAfterEnd) {
        Dialogs::warning(this, WorkComputations::startAfterEndWarning());
        timeBox("DaOre")->setFocus();
        return;
    }
    box("TotOre")->setText(h.totOre);
}

void WorkCardScreen::computeTotalDue()
{
    // All three boxes are filled from the result even when a warning shows; focus then moves to
    // the control the result names, if it names one.
    const auto t = WorkComputations::computeTotalDue(times(), box("TotOre")->text(), box("CompensoOra")->text());
    if (!t.warning.isEmpty())
        Dialogs::warning(this, t.warning);
    box("TotOre")->setText(t.totOre);
    box("CompensoOra")->setText(t.compensoOra);
    box("TotDovuto")->setText(t.totDovuto);
    if (!t.focus.isEmpty())
        if (QWidget *w = findChild<QWidget *>(t.focus))
            w->setFocus();
}

void WorkCardScreen::setDefaults()
{
    // The hour boxes pick their first entry, the joined times show in labels, the mark in a
    // check box; the rest are plain boxes.
    for (const auto &[field, text] : WorkRecord::defaults(Clock::today())) {
        const QString name = QLatin1String(field);
        // The index is set before the edit text, because setting the index afterwards would
        // replace the default text with the first entry.
        if (QComboBox *c = timeBox(field)) {
            c->setCurrentIndex(0);
            c->setEditText(text);
        } else if (name == QLatin1String("OraInizio") || name == QLatin1String("OraFine")) {
            // Only OraInizio and OraFine have "lbl" labels, created hidden in buildForm; the
            // missing null check relies on that.
            findChild<QLabel *>(QStringLiteral("lbl") + name)->setText(text);
        } else if (name == QLatin1String("Incompleto")) {
            // The box is ticked only when the default text equals WorkRecord::IncompletoSi.
            m_incomplete->setChecked(text == WorkRecord::IncompletoSi);
        } else {
            box(field)->setText(text);
        }
    }
}

QWidget *WorkCardScreen::firstField() const
{
    return box("Cognome");
}

bool WorkCardScreen::checkSave()
{
    // Gathers the raw box texts; WorkComputations decides, and a refusal names the control to
    // focus.
    const WorkComputations::Card card{box("Data")->text(), box("Cognome")->text(), box("Nome")->text(),
                                      box("CodFisc")->text(), box("Attivita")->text(), times()};
    if (const auto refusal = WorkComputations::checkSave(card)) {
        Dialogs::warning(this, refusal->warning);
        if (QWidget *w = findChild<QWidget *>(refusal->focus))
            w->setFocus();
        return false;
    }
    // What is stored is always freshly computed.
    computeTotalDue();
    // Saving goes ahead only after computeTotalDue has rewritten the three total boxes.
    return true;
}

void WorkCardScreen::duplicateAlso()
{
    // A duplicate keeps everything except the date, which is cleared so a new one must be chosen;
    // duplicateFocus then sends focus to it.
    box("Data")->clear();
}

QWidget *WorkCardScreen::duplicateFocus() const
{
    return box("Data");
}

void WorkCardScreen::loadSpecial(const Record &record)
{
    // Text that incompletoFromText cannot read leaves the check box as it was.
    if (const auto ticked = WorkRecord::incompletoFromText(record.get(QStringLiteral("Incompleto"))))
        m_incomplete->setChecked(*ticked);
}

void WorkCardScreen::storeSpecial(Record &record)
{
    // timeText joins each pair of combo boxes into one stored time field, and the check box's
    // state is written as text.
    record.set(QStringLiteral("OraInizio"), WorkRecord::timeText(timeBox("DaOre")->currentText(), timeBox("DaMin")->currentText()));
    record.set(QStringLiteral("OraFine"), WorkRecord::timeText(timeBox("AOre")->currentText(), timeBox("AMin")->currentText()));
    record.set(QStringLiteral("Incompleto"), WorkRecord::incompletoText(m_incomplete->isChecked()));
}
