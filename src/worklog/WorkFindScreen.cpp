/*
 * Builds the work find and the incomplete-works summary over the year log open on a
 * WorkCardScreen, and installs the card screen's hooks that open them. Both screens take the
 * card's archive path and make sure that file exists before reading it. A pick goes back through
 * loadInto, so the chosen record becomes the stored card on the screen. installWorkFind has to run
 * before the card's find, incomplete-works or worker-import commands are used, because until then
 * those std::function hooks are empty.
 */
#include "worklog/WorkFindScreen.h"

#include "archive/ArchiveFile.h"
#include "archive/ResultPanel.h"
#include "framework/BoxBehaviour.h"
#include "framework/BusyCursor.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "settings/ProgramFolder.h"
#include "workers/WorkerFindScreen.h"
#include "worklog/WorkCardScreen.h"
#include "worklog/WorkFind.h"
#include "worklog/WorkRecord.h"
#include "archive/WidgetText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The screens read an archive the card screen may not have written yet: it starts empty.
void createIfMissing(const QString &path, int recordSize)
{
    // openOrCreate makes an empty file when none exists; the archive is closed straight away so
    // that the screen can open the file on its own.
    ArchiveFile archive(path, recordSize);
    if (archive.openOrCreate())
        archive.close();
}

const QString FindName = QStringLiteral("TfrmTrovaLavori");

// Loads a picked work into the work screen as its stored card.
PickAction loadInto(WorkCardScreen *card)
{
    // n, the picked record's number, is passed to loadCard together with the record.
    return [card](const Record &record, qint64 n) { card->loadCard(n, record); };
}

}

FindDefinition WorkFindScreen::definition()
{
    // No archive of its own: the opener gives the year open on its screen.
    return {FindName, QStringLiteral(" Trova prestazioni lavorative in archivio"), &WorkRecord::layout(), nullptr,
            WorkFind::filters(), WorkFind::line(), WorkFind::listTitle(), &remembered};
}

void WorkFindScreen::open(WorkCardScreen *card)
{
    // The layout's size is passed so that a new file is made with the record size the find reads.
    createIfMissing(card->archivePath(), WorkRecord::layout().size());
    FindScreen::openModal(card, definition(), QStringLiteral("lavori"), loadInto(card), card->archivePath());
}

SummaryDefinition WorkFindScreen::incomplete(WorkCardScreen *card)
{
    static QString remembered;
    const QString log = card->archivePath();
    // The summary keeps its own remembered text, apart from the find's, and its listing copies the
    // log path when the definition is built. Each run creates the file again if it is missing.
    return {QStringLiteral("TfrmLavIncompleti"), QStringLiteral(" Riepilogo lavori incompleti"), WorkFind::incompleteTitle(), &remembered, 0, [log] {
                createIfMissing(log, WorkRecord::layout().size());
                // A pick arrives as the text of a list line; handOver gets the same log, layout
                // and line builder the listing used, and loads the card through loadInto.
                return WorkFind::incomplete(log); }, nullptr, [log, card](const QString &line) { Pick::handOver(log, WorkRecord::layout(), WorkFind::line(), line, loadInto(card)); }, {}};
}

void installWorkFind()
{
    WorkCardScreen::openFind = [](WorkCardScreen *screen) { WorkFindScreen::open(screen); };
    WorkCardScreen::openIncomplete = [](WorkCardScreen *screen) {
        SummaryScreen::openModal(screen, WorkFindScreen::incomplete(screen));
    };
    WorkCardScreen::openWorkerFind = [](WorkCardScreen *screen) {
        WorkerFindScreen::open(screen, QStringLiteral("lavori"), [screen](const Record &worker, qint64) { screen->takeWorker(worker); });
    };
}
