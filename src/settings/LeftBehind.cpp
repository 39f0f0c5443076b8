#include "settings/LeftBehind.h"

#include "framework/FileOps.h"
#include "framework/FileReplacement.h"
#include "framework/WritersLock.h"
#include "settings/ArchiveNames.h"
#include "settings/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace LeftBehind {

QStringList sweep(const QString &dataFolder)
{
    QString dir = dataFolder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    QStringList removed;
    // Temporary files: the target's name, the mark, then the few letters and digits a
    // replacement adds. A name of the user's does not look like that.
    static const QRegularExpression temporary(QStringLiteral("^.+") + QRegularExpression::escape(QLatin1String(FileReplacement::TemporaryMark))
                                              + QStringLiteral("[0-9a-z]{1,6}$"));
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &f : files)
        if (temporary.match(f).hasMatch() && FileOps::unlink(dir + f) == 0)
            removed << f;
    // Journals: the rewrite they hold is finished in its archive and the batch of appends
    // taken back, as the archive's next opening would.
    for (const QString &archive : files) {
        const QString journal = WritersLock::journalPath(dir + archive), batch = WritersLock::appendJournalPath(dir + archive);
        if (ArchiveNames::kindOf(archive).isEmpty() || (!QFile::exists(journal) && !QFile::exists(batch)))
            continue;
        const int fd = ::open(QFile::encodeName(dir + archive).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (WritersLock::take(fd)) {
            const bool hadJournal = QFile::exists(journal), hadBatch = QFile::exists(batch);
            if (WritersLock::finishCutShort(fd, dir + archive, 0)) {
                if (hadJournal)
                    removed << QFileInfo(journal).fileName();
                if (hadBatch && !QFile::exists(batch))
                    removed << QFileInfo(batch).fileName();
            }
            WritersLock::give(fd);
        }
        ::close(fd);
    }
    // Copies of the backup cut short: with the folder alone, none is still under way, even
    // where its process number now names another program.
    removed << Backup::dropUnfinished(dir);
    if (!removed.isEmpty())
        FileOps::syncFolder(dir);
    return removed;
}

}
