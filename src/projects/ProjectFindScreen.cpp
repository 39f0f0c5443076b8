#include "projects/ProjectFindScreen.h"

#include "archive/ArchiveFile.h"
#include "archive/CardScreen.h"
#include "archive/ResultList.h"
#include "framework/Clock.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectImportScreen.h"
#include "projects/ProjectRecord.h"
#include "worklog/WorkCardScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The screens read an archive the card screen may not have written yet: it starts empty.
void createIfMissing(const QString &path, int recordSize)
{
    ArchiveFile archive(path, recordSize);
    if (archive.openOrCreate())
        archive.close();
}

const QString FindName = QStringLiteral("TfrmTrovaProgetti");

// Loads a picked project into the project screen as its stored card.
PickAction loadInto(CardScreen *card)
{
    return [card](const Record &record, qint64 n) { card->loadCard(n, record); };
}

}

FindDefinition ProjectFindScreen::definition()
{
    // No archive of its own: the opener gives the year open on its screen.
    return {FindName, QStringLiteral(" Trova progetti in archivio"), &ProjectRecord::layout(), nullptr,
            ProjectFind::filters(), ProjectFind::line(), ProjectFind::listTitle(), &remembered};
}

void ProjectFindScreen::open(CardScreen *card)
{
    createIfMissing(card->archivePath(), ProjectRecord::layout().size());
    FindScreen::openModal(card, definition(), QStringLiteral("referti"), loadInto(card), card->archivePath());
}

SummaryDefinition ProjectFindScreen::expired(CardScreen *card)
{
    const QString archive = card->archivePath();
    static QString remembered;
    // The due date is why a project is listed: it stays in view on a common screen, with the
    // person in charge after it; the name and the code give up room for them.
    return {QStringLiteral("TfrmProgettiScaduti"), QStringLiteral(" Riepilogo progetti scaduti non ultimati"), ProjectFind::expiredTitle(), &remembered, ProjectFind::DueDateColumnEnd + 2 + 24, [archive] {
                createIfMissing(archive, ProjectRecord::layout().size());
                return ProjectFind::expired(archive, Clock::today()).listing; }, ProjectFind::unreadableNotice, [archive, card](const QString &line) { Pick::handOver(archive, ProjectRecord::layout(), ProjectFind::line(), line, loadInto(card)); }, {{0, 40, 16}, {40 + 7, 26, 12}}};
}

void installProjectFind()
{
    WorkCardScreen::openProjectImport = [](WorkCardScreen *card) { ProjectImportScreen::open(card); };
}
