/*
 * Checks how an archive file behaves when several programs share its folder. Each test builds a
 * folder in a temporary directory, fakes what another program leaves or holds, and then checks
 * ArchiveFile, Backup, LeftBehind and FolderLock against it. A held writer's lock must make
 * backups and readers wait until a card is whole. A rewrite or append journal must be completed or
 * undone before anything reads or copies the file. A sweep must remove only what writers left
 * behind. FolderLock::check must report when the file system ignores locks.
 */
#include "archive/ArchiveFile.h"
#include "framework/FileOps.h"
#include "framework/WritersLock.h"
#include "settings/Backup.h"
#include "settings/FolderLock.h"
#include "settings/LeftBehind.h"
#include "support/Numbered.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <future>
#include <unistd.h>

// A data folder several programs share: readers and backups see whole cards while others save, what
// programs cut short leave is swept by the next one alone in the folder, and a folder whose
// file system refuses locks is told.
namespace {

// Record length used by every archive here. It is odd, so the two halves differ: Size / 2 = 2021
// and Size - Size / 2 = 2022, and card 2 starts at offset 4043.
constexpr int Size = 4043;
// Fixed moment passed to Backup::run and Backup::nameFor, so the tests can rebuild the name of the
// backup folder that the run made.
const QDateTime Now(QDate(2017, 6, 15), QTime(8, 30));

// Replaces the file's contents with bytes. A failed QVERIFY or QCOMPARE here returns only from
// put, but the calling test is still marked failed.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Card 2 cut between two versions, and the journal of the rewrite that was under way.
void cutShortRewrite(const QString &archive)
{
    // Card 1 is whole. Card 2 holds its first 2021 bytes from version 2 and its last 2022 bytes
    // from version 3, so it is torn between the two.
    put(archive, Numbered::bytes(1, Size) + Numbered::bytes(2, Size).left(Size / 2) + Numbered::bytes(3, Size).mid(Size / 2));
    // Journal entry for card 2 with the full version-3 bytes. Recovery can finish the rewrite from
    // it, so the expected result is version 3.
    put(WritersLock::journalPath(archive), WritersLock::journalEntry(2, Numbered::bytes(3, Size)));
}

}

class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    // Simulates another program mid-save by taking WritersLock on a raw descriptor and writing
    // card 2 in two halves, with a backup started in between.
    void backupWaitsForSaveUnderWay()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + '/', archive = d + "Dipendenti.pro";
        put(archive, Numbered::bytes(1, Size) + Numbered::bytes(2, Size));
        // Another program in the middle of a save: the lock held, card 2 half written.
        const int fd = ::open(QFile::encodeName(archive).constData(), O_RDWR);
        // Holds the writers' lock for the whole two-part write; the backup is expected to block on
        // it.
        QVERIFY(WritersLock::take(fd));
        // First half of version 5 at offset Size, which is where card 2 starts.
        QCOMPARE(::pwrite(fd, Numbered::bytes(5, Size).constData(), Size / 2, Size), ssize_t(Size / 2));
        // Runs the backup on another thread so this thread can finish the write. The lambda
        // captures d by reference, which is fine because get() is called before d goes out of
        // scope.
        auto backup = std::async(std::launch::async, [&] { return Backup::run(d, Now); });
        // A backup still running after 300 ms is taken as waiting on the lock, not copying a
        // half-written card.
        QCOMPARE(backup.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        // Writes the remaining 2022 bytes at offset 4043 + 2021 = 6064, completing card 2.
        QCOMPARE(::pwrite(fd, Numbered::bytes(5, Size).constData() + Size / 2, Size - Size / 2, Size + Size / 2),
                 ssize_t(Size - Size / 2));
        // Releasing the lock is what lets the waiting backup go on.
        WritersLock::give(fd);
        ::close(fd);
        QCOMPARE(backup.get().status, Backup::Outcome::Made);
        const QByteArray copy = Numbered::read(Backup::folder(d) + Backup::nameFor(Now) + "/Dipendenti.pro");
        // mid(Size) is card 2. Version 5 shows the copy was taken only after both halves were
        // written.
        QCOMPARE(Numbered::version(copy.mid(Size)), 5);
    }

    // A torn card with its journal is completed in the archive itself, not just in the copy, and
    // the journal is deleted.
    void cutShortRewriteFinishedBeforeCopy()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + '/', archive = d + "Dipendenti.pro";
        cutShortRewrite(archive);
        QCOMPARE(Backup::run(d, Now).status, Backup::Outcome::Made);
        for (const QString &file : {archive, Backup::folder(d) + Backup::nameFor(Now) + "/Dipendenti.pro"})
            QCOMPARE(Numbered::version(Numbered::read(file).mid(Size)), 3);
        QVERIFY(!QFile::exists(WritersLock::journalPath(archive)));
    }

    // Readers wait for a card being written and never see half of it.
    void readersWaitForCardBeingWritten_data()
    {
        // One row for each read path: a plain reader, a read through a writer's open, and a full
        // scan.
        QTest::addColumn<QString>("how");
        for (const char *how : {"reader", "writer's read", "scan"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void readersWaitForCardBeingWritten()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString archive = dir.path() + "/Dipendenti.pro";
        put(archive, Numbered::bytes(1, Size) + Numbered::bytes(2, Size));
        const int fd = ::open(QFile::encodeName(archive).constData(), O_RDWR);
        QVERIFY(WritersLock::take(fd));
        QCOMPARE(::pwrite(fd, Numbered::bytes(7, Size).constData(), Size / 2, Size), ssize_t(Size / 2));
        // The read runs on its own thread so this thread can finish the card while it waits.
        auto read = std::async(std::launch::async, [&] {
            ArchiveFile a(archive, Size);
            QByteArray card;
            // scan calls back with each card's number and bytes; only card 2 is kept. The callback
            // returns true for every card.
            if (how == "scan")
                a.scan([&](qint64 n, const char *bytes) {
                    if (n == 2)
                        card = QByteArray(bytes, Size);
                    return true;
                });
            else if ((how == "reader" ? a.openForReading() : a.openOrCreate()))
                a.readRecord(2, card);
            return Numbered::version(card);
        });
        // The reader must still be blocked while only half of version 7 is on disk.
        QCOMPARE(read.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        QCOMPARE(::pwrite(fd, Numbered::bytes(7, Size).constData() + Size / 2, Size - Size / 2, Size + Size / 2),
                 ssize_t(Size - Size / 2));
        // Releasing the lock lets the waiting read go on.
        WritersLock::give(fd);
        ::close(fd);
        // Version 7 means the read saw the whole new card, never a mix of old and new halves.
        QCOMPARE(read.get(), 7);
    }

    // Opening for reading alone is enough to finish the rewrite from the journal: card 2 reads as
    // version 3 and the journal is gone.
    void readerFinishesCutShortRewrite()
    {
        QTemporaryDir dir;
        const QString archive = dir.path() + "/Dipendenti.pro";
        cutShortRewrite(archive);
        ArchiveFile reader(archive, Size);
        QVERIFY(reader.openForReading());
        QByteArray card;
        QVERIFY(reader.readRecord(2, card));
        QCOMPARE(Numbered::version(card), 3);
        QVERIFY(!QFile::exists(WritersLock::journalPath(archive)));
    }

    // An append journal holding length Size means the archive returns to its first card. The 3 ×
    // 4043 = 12129 bytes are cut back to 4043 in both the archive and the backup copy.
    void cutShortBatchTakenBackBeforeCopy()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + '/', archive = d + "Dipendenti.pro";
        put(archive, Numbered::bytes(1, Size) + Numbered::bytes(2, Size) + Numbered::bytes(3, Size));
        put(WritersLock::appendJournalPath(archive), WritersLock::appendJournalEntry(Size));
        QCOMPARE(Backup::run(d, Now).status, Backup::Outcome::Made);
        for (const QString &file : {archive, Backup::folder(d) + Backup::nameFor(Now) + "/Dipendenti.pro"})
            QCOMPARE(Numbered::read(file), Numbered::bytes(1, Size));
        QVERIFY(!QFile::exists(WritersLock::appendJournalPath(archive)));
    }

    // A partial card 3 (100 bytes) left by an append: reading ignores it, and opening for writing
    // cuts it off.
    void openingForWritingDropsPartOfAnAppend()
    {
        QTemporaryDir dir;
        const QString archive = dir.path() + "/Dipendenti.pro";
        const QByteArray whole = Numbered::bytes(1, Size) + Numbered::bytes(2, Size);
        put(archive, whole + Numbered::bytes(3, Size).left(100));
        {
            ArchiveFile reader(archive, Size);
            QVERIFY(reader.openForReading());
            // Only whole cards count: 8186 bytes make 2 cards of 4043.
            QCOMPARE(reader.recordCount(), 2);
        }
        // Opening for reading left the file untouched at 8086 + 100 bytes.
        QCOMPARE(QFileInfo(archive).size(), whole.size() + 100);
        ArchiveFile writer(archive, Size);
        QVERIFY(writer.openOrCreate());
        // openOrCreate trimmed the file back to the 8086 bytes of the two whole cards.
        QCOMPARE(Numbered::read(archive), whole);
    }

    // One folder holds a torn rewrite, a pending append, names a writer leaves behind, user files
    // with lookalike names, and an unfinished backup folder. Only the writers' leftovers may go.
    void sweepRemovesOnlyWhatWritersLeft()
    {
        QTemporaryDir dir;
        const QString d = dir.path() + '/';
        cutShortRewrite(d + "Dipendenti.pro");
        // Second archive with a 2913-byte record, so the append rollback is checked with a size
        // other than Size.
        put(d + "2017.lav", Numbered::bytes(1, 2913) + Numbered::bytes(2, 2913));
        put(WritersLock::appendJournalPath(d + "2017.lav"), WritersLock::appendJournalEntry(2913));
        // Names the sweep must remove.
        const QStringList left{"2017.lav.~a1b2", ".Dipendenti.pro.in-scrittura.~x", "lavori.csv.~zz9", "unins000.dll.~0"};
        // User files whose names look close to the leftovers but must survive the sweep.
        const QStringList users{"note.txt", "foto.jpg.bak1", "bozza.~", "a.~ABC", "copia.~1234567", "lavori.csv"};
        for (const QString &f : left + users)
            put(d + f, "x");
        // An unfinished backup folder inside Backup, which the sweep must delete along with its
        // contents.
        const QString part = ".2017-06-15_083000.part-pc-" + QString(32, 'a') + '-' + QString(32, 'b') + "-1";
        QVERIFY(QDir().mkpath(Backup::folder(d) + part));
        put(Backup::folder(d) + part + "/Dipendenti.pro", "x");
        // The sweep returns the names it removed, relative to the data folder; it also reports the
        // two journals it dealt with.
        QStringList removed = LeftBehind::sweep(d);
        // The order of removal is not fixed, so both lists are sorted before they are compared.
        removed.sort();
        QStringList expected = left + QStringList{".Dipendenti.pro.in-scrittura", ".2017.lav.in-aggiunta", "Backup/" + part};
        expected.sort();
        QCOMPARE(removed, expected);
        for (const QString &f : users)
            QVERIFY2(QFile::exists(d + f), qPrintable(f));
        // Sweeping also finishes the torn rewrite, so card 2 is version 3.
        QCOMPARE(Numbered::version(Numbered::read(d + "Dipendenti.pro").mid(Size)), 3);
        // The pending append is undone, leaving the first 2913-byte card.
        QCOMPARE(Numbered::read(d + "2017.lav"), Numbered::bytes(1, 2913));
    }

    void lockCheck_data()
    {
        // failing is which lock call (first or second) is forced to fail with error; expected is
        // what FolderLock::check must answer.
        QTest::addColumn<int>("failing");   // the lock call made to fail, 0 for none
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("expected");
        QTest::newRow("honoured") << 0 << 0 << int(FolderLock::Locks::Honoured);
        // ENOLCK or EOPNOTSUPP on the first call means the file system has no locks.
        QTest::newRow("no locks") << 1 << ENOLCK << int(FolderLock::Locks::Ignored);
        QTest::newRow("not supported") << 1 << EOPNOTSUPP << int(FolderLock::Locks::Ignored);
        // A second call failing with EINVAL is the case where the lock was not seen; it also
        // counts as ignored.
        QTest::newRow("lock not seen") << 2 << EINVAL << int(FolderLock::Locks::Ignored);
        // EAGAIN means another program holds the lock, which shows that locks work.
        QTest::newRow("another program checking") << 1 << EAGAIN << int(FolderLock::Locks::Honoured);
    }

    void lockCheck()
    {
        QFETCH(int, failing);
        QFETCH(int, error);
        QFETCH(int, expected);
        QTemporaryDir dir;
        // Resets before and after so an injected failure cannot reach any other call, including
        // the second check below.
        FileOps::Test::reset();
        if (failing)
            FileOps::Test::failCall(failing, error);
        const FolderLock::Locks got = FolderLock::check(dir.path());
        FileOps::Test::reset();
        QCOMPARE(int(got), expected);
        // A folder that does not exist gives Unknown, not Honoured or Ignored.
        QCOMPARE(int(FolderLock::check(dir.path() + "/missing")), int(FolderLock::Locks::Unknown));
    }

    // An exclusive holder blocks shared entry and reports busy. After share(), others may join
    // shared, but a new exclusive holder is still refused.
    void aloneThenShared()
    {
        QTemporaryDir dir;
        FolderLock first, other;
        QVERIFY(first.acquire(dir.path(), FolderLock::Kind::Exclusive));
        QVERIFY(!other.acquire(dir.path(), FolderLock::Kind::Shared) && other.busy());
        QVERIFY(first.share());
        QVERIFY(other.acquire(dir.path(), FolderLock::Kind::Shared));
        FolderLock restore;
        QVERIFY(!restore.acquire(dir.path(), FolderLock::Kind::Exclusive) && restore.busy());
    }

    // A real file system without locks, where the machine lets a test mount one.
    void folderWithoutLocksIsTold()
    {
#ifndef LOCKLESS_FOLDER_PATH
        // The lockless file system helper was not built, so there is nothing to mount.
        QSKIP("the FUSE library (libfuse3-dev) was missing at build time");
#else
        // Mounting through FUSE needs a writable /dev/fuse.
        if (!QFileInfo(QStringLiteral("/dev/fuse")).isWritable())
            QSKIP("no /dev/fuse on this machine");
        QTemporaryDir backing, mount;
        put(backing.path() + "/Dipendenti.pro", Numbered::bytes(1, Size));
        // Empty lock file already in the backing folder, so the check on the mount finds it there.
        put(backing.path() + '/' + FolderLock::FileName, QByteArray());   // opened before by the program
        QProcess fs;
        // -f keeps the file system in the foreground, so QProcess owns it and can kill it.
        fs.start(LOCKLESS_FOLDER_PATH, {backing.path(), mount.path(), "-f"});
        QVERIFY(fs.waitForStarted());
        // Waits up to 50 × 100 ms = 5 s for the archive to show through the mount.
        for (int i = 0; i < 50 && !QFile::exists(mount.path() + "/Dipendenti.pro"); ++i)
            QThread::msleep(100);
        if (!QFile::exists(mount.path() + "/Dipendenti.pro")) {
            fs.kill();
            fs.waitForFinished();
            QSKIP("the FUSE file system could not be mounted here");
        }
        // Unmounts on every way out of the test, including a failed QCOMPARE, so the mount point
        // can be removed.
        const auto unmount = qScopeGuard([&] {
            QProcess::execute("fusermount3", {"-u", mount.path()});
            fs.waitForFinished();
        });
        // The same files behave differently: locks are ignored through the mount but honoured in
        // the backing folder.
        QCOMPARE(int(FolderLock::check(mount.path())), int(FolderLock::Locks::Ignored));
        QCOMPARE(int(FolderLock::check(backing.path())), int(FolderLock::Locks::Honoured));
        QProcess cli;
        // Runs the command-line program on the mounted archive and captures its standard error.
        cli.start(VELTARO_CLI_PATH, {"trova", mount.path() + "/Dipendenti.pro"});
        QVERIFY(cli.waitForFinished());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // The warning about two computers writing at once must appear exactly once.
        QCOMPARE(err.count(QStringLiteral("Due computer non devono scrivere in questa cartella nello stesso momento")), 1);
#endif
    }
};

// Creates the application object the tests need and runs each private slot.
QTEST_MAIN(TestSharedFolder)
#include "TestSharedFolder.moc"
