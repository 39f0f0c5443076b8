/*
 * Shared shift-screen helpers find boxes by "txt" plus the field name, copy a picked preset into
 * them, tie a date box to the calendar picker and check required fields on save. The daily screen
 * builds its toolbar and form, then chains Enter through the header boxes, the four boxes of each
 * of the twelve bands and the notes, back to the name. It also wires each band's worker import and
 * the name's preset import. A picked worker is added only while the band's list still fits, and
 * Save needs a name and a date.
 */
#include "shifts/ShiftScreen.h"

#include "archive/CardForm.h"
#include "archive/WidgetText.h"
#include "framework/BoxBehaviour.h"
#include "framework/CalendarDialog.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "schedules/ScheduleCardScreen.h"
#include "schedules/ScheduleFindScreen.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/ShiftFindScreen.h"
#include "workers/WorkerFindScreen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

ShiftScreen::ShiftScreen(const QString &objectName, const RecordLayout &layout, QWidget *parent)
    : YearCardScreen(objectName, QStringLiteral(" Veltaro - Programmazione turni"), layout, parent)
{
    createHintLine(QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

void ShiftScreen::takePreset(const Record &preset, bool activities)
{
    // presetFields chooses the fields; a field with no "txt" box on this screen is skipped.
    for (const QString &f : ScheduleFindScreen::presetFields(activities))
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("txt") + f))
            WidgetText::set(w, preset.get(f));
}

QLineEdit *ShiftScreen::box(const QString &field) const
{
    // Returns null when no such box exists. The callers in this file use the result directly, so
    // the boxes they name must exist once build has run.
    return findChild<QLineEdit *>(QStringLiteral("txt") + field);
}

QWidget *ShiftScreen::firstField() const
{
    return box(QStringLiteral("Nome"));
}

void ShiftScreen::pickerDate(const QString &field, const QString &mode, const char *pictureName)
{
    QLineEdit *date = box(field);
    // The box is registered under the mode, so a date picked in that mode lands in this box. Both
    // the box's picker and its picture button run the same pick.
    CalendarDialog::registerTarget(mode, date);
    const auto pick = [this, mode] { CalendarDialog::pick(this, mode); };
    Box::setup(date, {.picker = pick});
    Box::highlight(date);
    connect(findChild<QAbstractButton *>(QLatin1String(pictureName)), &QAbstractButton::clicked, this, pick);
}

bool ShiftScreen::required(const QString &field, const QString &warning)
{
    // Text made only of blanks counts as empty.
    if (!Routines::trimmed(box(field)->text()).isEmpty())
        return true;
    Dialogs::warning(this, warning);
    box(field)->setFocus();
    return false;
}

DailyShiftScreen::DailyShiftScreen(QWidget *parent)
    : ShiftScreen(QStringLiteral("TfrmTurni"), DailyShiftRecord::layout(), parent)
{
}

void DailyShiftScreen::build()
{
    buildStandardBar({"btnNuovo", "btnDuplica", "btnSalva", "btnTrova", "cmdPrimo", "cmdIndietro", "", "cmdAvanti",
                      "cmdUltimo", "btnAllega", "btnAnteprima", "btnStampa", "btnEsporta", "btnGuida", "btnEsci"},
                     {{"btnTrova", [this] { DailyShiftFindScreen::open(this); }}});
    findChild<QWidget *>(QStringLiteral("btnGuida"))->setProperty("helpTopic", QStringLiteral("Applicazione Calendario turni."));
    CardForm::build(this, DailyShiftRecord::layout(), DailyShiftRecord::form());
    createAttachmentLabels(content());
    bindFields();

    for (const char *f : {"Nome", "Periodo", "Sede", "Disposizioni"}) {
        Box::setup(box(QLatin1String(f)));
        Box::highlight(box(QLatin1String(f)));
    }
    pickerDate(QStringLiteral("Data"), QStringLiteral("turni"), "impData");
    // Enter: the name leads to the date (which opens the picker), then the period is skipped.
    Box::enterTo(box(QStringLiteral("Nome")), box(QStringLiteral("Data")));
    // Data is kept out of this chain; its Enter is set by pickerDate's setup rather than here.
    QList<QWidget *> chain{box(QStringLiteral("Periodo")), box(QStringLiteral("Sede")), box(QStringLiteral("Disposizioni"))};
    for (int band = 1; band <= 12; ++band) {
        for (const char *f : {"Inizio", "Fine", "Lavoratore", "Attivita"}) {
            chain << box(CardForm::bandName("", f, band));
            Box::setup(chain.last());
        }
        // Example: band 3 gives the mode "turni_03", so each band has its own mode.
        const QString mode = QStringLiteral("turni_%1").arg(band, 2, 10, QLatin1Char('0'));
        connect(findChild<QAbstractButton *>(CardForm::bandName("", "impLavoratore", band)), &QAbstractButton::clicked, this,
                [this, band, mode] {
                    // The band's field name is captured by the pick callback, so the worker lands
                    // in the band whose button opened the find.
                    const QString names = CardForm::bandName("", "Lavoratore", band);
                    WorkerFindScreen::open(this, mode, [this, names](const Record &worker, qint64) { addWorker(names, worker); });
                });
    }
    // Nome is added last so that Enter on Annotazioni returns to the name and closes the loop.
    chain << box(QStringLiteral("Annotazioni")) << box(QStringLiteral("Nome"));
    Box::setup(box(QStringLiteral("Annotazioni")));
    // Stopping at i + 1 leaves Nome, the last element, without a link of its own; its Enter still
    // goes to Data.
    for (int i = 0; i + 1 < chain.size(); ++i)
        Box::enterTo(chain.at(i), chain.at(i + 1));
    connect(findChild<QAbstractButton *>(QStringLiteral("impNome")), &QAbstractButton::clicked, this,
            [this] { ScheduleFindScreen::open(this, QStringLiteral("turni"), [this](const Record &r, qint64) { takePreset(r, true); }); });
}

void DailyShiftScreen::addWorker(const QString &field, const Record &worker)
{
    const auto joined = DailyShiftRecord::joinedWorkers(WidgetText::get(box(field)), worker.get(QStringLiteral("Cognome")),
                                                        worker.get(QStringLiteral("Nome")));
    if (joined)
        WidgetText::set(box(field), *joined);
    else
        Dialogs::warning(this, DailyShiftRecord::workersTooLong());
}

bool DailyShiftScreen::checkSave()
{
    // The && stops at the first failure, so the date is checked only after the name passes, and a
    // Save gives at most one warning.
    return required(QStringLiteral("Nome"), missingTableName())
           && required(QStringLiteral("Data"),
                       QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data a cui si riferiscono i "
                                      "turni di lavoro."));
}
