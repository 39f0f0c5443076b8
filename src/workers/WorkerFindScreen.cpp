#include "workers/WorkerFindScreen.h"

#include "archive/CardScreen.h"
#include "archive/ResultList.h"
#include "framework/Clock.h"
#include "settings/ProgramFolder.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"

namespace {

const QString FindName = QStringLiteral("TfrmTrovaIstruttori");

QString workerArchive()
{
    return ProgramFolder::file(WorkerRecord::fileName());
}

// Loads a picked worker into the registry screen as its stored card.
PickAction loadInto(CardScreen *registry)
{
    return [registry](const Record &record, qint64 n) { registry->loadCard(n, record); };
}

}

FindDefinition WorkerFindScreen::definition()
{
    return {FindName, QStringLiteral(" Trova lavoratori in archivio"), &WorkerRecord::layout(), workerArchive,
            WorkerFind::filters(), WorkerFind::line(), WorkerFind::listTitle(), &remembered};
}

void WorkerFindScreen::open(QWidget *parent, const QString &mode, PickAction onPick)
{
    FindScreen::openModal(parent, definition(), mode, std::move(onPick));
}

SummaryDefinition WorkerFindScreen::contractsDue(CardScreen *registry)
{
    static QString remembered;
    return {QStringLiteral("TfrmDaRinnovare"), QStringLiteral(" Riepilogo contratti in scadenza o scaduti"), WorkerFind::contractTitle(), &remembered, WorkerFind::ContractColumnsInView, [] { return WorkerFind::expiring(workerArchive(), Clock::today()).listing; }, WorkerFind::unreadableNotice, [registry](const QString &line) { Pick::handOver(workerArchive(), WorkerRecord::layout(), WorkerFind::contractLine(), line, loadInto(registry)); },
            // The name, the telephone and the two amounts give up room so that the contract's type
            // shows.
            {{0, 30, 10}, {30 + 7, 12, 10}, {30 + 7 + 12 + 8 + 10 + 9, 12, 8}, {30 + 7 + 12 + 8 + 10 + 9 + 12 + 10, 12, 8}}};
}

void installWorkerFind()
{
    WorkerCardScreen::openFind = [](WorkerCardScreen *screen) {
        WorkerFindScreen::open(screen, QStringLiteral("istruttori"), loadInto(screen));
    };
    WorkerCardScreen::openExpiring = [](WorkerCardScreen *screen) {
        SummaryScreen::openModal(screen, WorkerFindScreen::contractsDue(screen));
    };
}
