/*
 * Defines the worker find screen and the summary of contracts due, and registers the pick modes
 * through which a chosen worker reaches other screens. Each mode is a callback filed under the
 * find screen's name. One mode loads the card into the registry screen; the others copy worker
 * fields into controls of the screen they name, found through PickModes and written with
 * WidgetText. installWorkerFind registers the modes and sets the card screens' hooks, then
 * refreshes the registry screen's commands if that screen already exists.
 */
#include "workers/WorkerFindScreen.h"

#include "archive/CardScreen.h"
#include "archive/ResultList.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "settings/ProgramFolder.h"
#include "shifts/DailyShiftRecord.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkCardScreen.h"
#include "archive/WidgetText.h"

namespace {

// This one name is used both to register every mode and in the find definition, so the two must
// stay the same.
const QString FindName = QStringLiteral("TfrmTrovaIstruttori");

QString workerArchive()
{
    return ProgramFolder::file(WorkerRecord::fileName());
}

// Writes a text into a control of another screen; a screen or control that does not exist
// yet takes nothing.
void write(const char *screen, const QString &control, const QString &text)
{
    if (QWidget *s = PickModes::screen(QLatin1String(screen)))
        if (QWidget *w = s->findChild<QWidget *>(control))
            WidgetText::set(w, text);
}

QString read(const char *screen, const QString &control)
{
    // Gives an empty QString when the screen or the control does not exist.
    if (QWidget *s = PickModes::screen(QLatin1String(screen)))
        if (QWidget *w = s->findChild<QWidget *>(control))
            return WidgetText::get(w);
    return QString();
}

void loadIntoRegistry(const Record &record, qint64 n)
{
    // Does nothing unless the registry screen exists and is a CardScreen; n goes straight on to
    // loadCard.
    if (auto *card = qobject_cast<CardScreen *>(PickModes::screen(QStringLiteral("TfrmIstruttori"))))
        card->loadCard(n, record);
}

void registerModes()
{
    PickModes::add(FindName, QStringLiteral("istruttori"), loadIntoRegistry);
    for (int band = 1; band <= 12; ++band) {
        // Band numbers are padded to two digits, so in mode turni_03 a pick goes to
        // txtLavoratore03. The 12 bands register 12 modes.
        const QString box = QStringLiteral("txtLavoratore%1").arg(band, 2, 10, QLatin1Char('0'));
        PickModes::add(FindName, QStringLiteral("turni_%1").arg(band, 2, 10, QLatin1Char('0')),
                       [box](const Record &r, qint64) {
                           // joinedWorkers combines the picked surname and name with what the box
                           // already holds. An empty result leaves the box as it is and shows the
                           // too-long warning.
                           const auto joined = DailyShiftRecord::joinedWorkers(
                               read("TfrmTurni", box), r.get(QStringLiteral("Cognome")), r.get(QStringLiteral("Nome")));
                           if (joined)
                               write("TfrmTurni", box, *joined);
                           else
                               Dialogs::warning(PickModes::screen(QStringLiteral("TfrmTurni")), DailyShiftRecord::workersTooLong());
                       });
    }
    PickModes::add(FindName, QStringLiteral("referti"), [](const Record &r, qint64) {
        // The responsible person is written as surname, one space, then name.
        write("TfrmReferti", QStringLiteral("txtResponsabile"),
              r.get(QStringLiteral("Cognome")) + QLatin1Char(' ') + r.get(QStringLiteral("Nome")));
        write("TfrmReferti", QStringLiteral("txtRecapito"), r.get(QStringLiteral("Recapito")));
    });
    PickModes::add(FindName, QStringLiteral("lavori"), [](const Record &r, qint64) {
        // Maps each TfrmLavori control to the worker field it receives; the job box takes the
        // Codice field.
        const std::pair<const char *, const char *> fields[] = {
            {"txtCognome", "Cognome"}, {"txtNome", "Nome"}, {"txtCodFisc", "CodFisc"}, {"txtRecapito", "Recapito"}, {"txtMansione", "Codice"}, {"txtCategoria", "Categoria"}};
        for (const auto &[control, field] : fields)
            write("TfrmLavori", QLatin1String(control), r.get(QLatin1String(field)));
    });
    PickModes::add(FindName, QStringLiteral("riep_pagamenti"), [](const Record &r, qint64) {
        // This mode hands on the tax code, not the name, to txtTipologia.
        write("TfrmMenuRiepilogoPagamenti", QStringLiteral("txtTipologia"), r.get(QStringLiteral("CodFisc")));
    });
}

}

FindDefinition WorkerFindScreen::definition()
{
    // workerArchive is passed as a function, not a path, so the path is worked out each time the
    // find screen asks; remembered is the namespace's inline string.
    return {FindName, QStringLiteral(" Trova lavoratori in archivio"), &WorkerRecord::layout(), workerArchive,
            WorkerFind::filters(), WorkerFind::line(), WorkerFind::listTitle(), &remembered};
}

void WorkerFindScreen::open(QWidget *parent, const QString &mode)
{
    // The mode string picks which registered callback handles a pick.
    FindScreen::openModal(parent, definition(), mode);
}

SummaryDefinition WorkerFindScreen::contractsDue()
{
    // A string local to this function keeps what the summary remembers between openings, apart
    // from the find screen's own.
    static QString remembered;
    // The listing is rebuilt from the archive and today's date each time its lambda runs. A pick
    // passes the chosen line, the layout and the contract line builder to PickModes::handOver,
    // with loadIntoRegistry to load the card. The column starts below use the same widths as
    // ContractColumnsInView; for example, the telephone starts at 30 + 7 = 37.
    return {QStringLiteral("TfrmDaRinnovare"), QStringLiteral(" Riepilogo contratti in scadenza o scaduti"), WorkerFind::contractTitle(), &remembered, WorkerFind::ContractColumnsInView, [] { return WorkerFind::expiring(workerArchive(), Clock::today()).listing; }, WorkerFind::unreadableNotice, [](const QString &line) { PickModes::handOver(workerArchive(), WorkerRecord::layout(), WorkerFind::contractLine(), line,
                                                                                                                                                                                                                                                                                                                                                    loadIntoRegistry); },
            // The name, the telephone and the two amounts give up room so that the contract's type
            // shows.
            {{0, 30, 10}, {30 + 7, 12, 10}, {30 + 7 + 12 + 8 + 10 + 9, 12, 8}, {30 + 7 + 12 + 8 + 10 + 9 + 12 + 10, 12, 8}}};
}

void installWorkerFind()
{
    // Registers the modes first, then installs the hooks that open screens in those modes.
    registerModes();
    WorkerCardScreen::openFind = [](WorkerCardScreen *screen) { WorkerFindScreen::open(screen, QStringLiteral("istruttori")); };
    WorkerCardScreen::openExpiring = [](WorkerCardScreen *screen) {
        SummaryScreen::openModal(screen, WorkerFindScreen::contractsDue());
    };
    WorkCardScreen::openWorkerFind = [](WorkCardScreen *screen) { WorkerFindScreen::open(screen, QStringLiteral("lavori")); };
    // A registry screen built before this ran had its commands marked unavailable for lack of
    // hooks; this updates them now, without waiting for its next show.
    if (auto *registry = qobject_cast<WorkerCardScreen *>(PickModes::screen(QStringLiteral("TfrmIstruttori"))))
        registry->updateCommands();
}
