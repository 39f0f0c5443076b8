#include "archive/ArchiveFile.h"

#include "framework/FileOps.h"
#include "framework/FileReplacement.h"
#include "framework/WritersLock.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

ArchiveFile::ArchiveFile(QString path, int recordSize)
    : m_path(std::move(path)), m_recordSize(recordSize)
{
}

ArchiveFile::~ArchiveFile()
{
    close();
}

bool ArchiveFile::fail(const char *what, int error)
{
    m_error = QStringLiteral("%1: %2 (%3)")
                  .arg(m_path, QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

bool ArchiveFile::open(bool writable)
{
    close();
    m_error.clear();
    const int mode = writable ? O_RDWR : O_RDONLY;
    m_fd = FileOps::open(m_path, mode);
    if (m_fd < 0 && errno == ENOENT) {
        // Missing: create it empty. O_EXCL so a file made meanwhile by someone else is kept.
        m_fd = FileOps::open(m_path, O_RDWR | O_CREAT | O_EXCL, 0666);
        if (m_fd < 0 && errno == EEXIST)
            m_fd = FileOps::open(m_path, mode);
    }
    if (m_fd < 0)
        return fail("open");
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        return fail("not a regular file", S_ISREG(st.st_mode) ? e : EISDIR);
    }
    if (writable) {
        finishInterruptedWrite();
    } else {
        // What a writer cut short left is finished or taken back before reading, as a writer
        // would, where this folder may be written; then the lock is held shared until the
        // file is closed.
        if (QFileInfo::exists(journalPath()) || QFileInfo::exists(appendJournalPath())) {
            ArchiveFile writer(m_path, m_recordSize);
            writer.openOrCreate();
        }
        m_reading = WritersLock::share(m_fd);
    }
    m_error.clear();
    return true;
}

bool ArchiveFile::openOrCreate()
{
    return open(true);
}

bool ArchiveFile::openForReading()
{
    return open(false);
}

qint64 ArchiveFile::recordCount()
{
    if (m_fd < 0) {
        fail("not open", EBADF);
        return -1;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        fail("stat");
        return -1;
    }
    return qint64(st.st_size) / m_recordSize;
}

bool ArchiveFile::readRecord(qint64 n, QByteArray &buffer)
{
    const qint64 count = recordCount();
    if (count < 0)
        return false;
    if (n < 1 || n > count)
        return fail("record out of range", ERANGE);
    if (m_reading)
        return readAll(n, buffer);
    const bool shared = WritersLock::share(m_fd);
    const bool ok = readAll(n, buffer);
    if (shared)
        unlock();
    return ok;
}

bool ArchiveFile::readAll(qint64 n, QByteArray &buffer)
{
    buffer.resize(m_recordSize);
    qint64 got = 0;
    while (got < m_recordSize) {
        const ssize_t r = ::pread(m_fd, buffer.data() + got, size_t(m_recordSize - got),
                                  off_t((n - 1) * m_recordSize + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return fail("read", r < 0 ? errno : EIO);
        got += r;
    }
    return true;
}

bool ArchiveFile::lock()
{
    if (!WritersLock::take(m_fd))
        return fail("lock");
    // Before anything is written after it, whatever a batch cut short added goes.
    WritersLock::undoAppend(m_fd, m_path);
    return true;
}

QString ArchiveFile::appendJournalPath() const
{
    return WritersLock::appendJournalPath(m_path);
}

void ArchiveFile::unlock()
{
    WritersLock::give(m_fd);
}

bool ArchiveFile::writeAll(qint64 offset, const QByteArray &buffer)
{
    if (FileOps::pwrite(m_fd, buffer.constData(), size_t(m_recordSize), off_t(offset)) != m_recordSize)
        return fail("write");
    if (FileOps::fsync(m_fd) != 0)
        return fail("sync");
    return true;
}

QString ArchiveFile::journalPath() const
{
    return WritersLock::journalPath(m_path);
}

bool ArchiveFile::replaceAll(qint64 n, const QByteArray &buffer, const QByteArray &previous)
{
    // A write spanning pages can be cut between them when the program is killed: the card is
    // first put whole in a journal beside the archive, which the next opening writes again.
    FileReplacement journal(journalPath());
    if (!journal.open() || !journal.write(WritersLock::journalEntry(n, buffer)) || !journal.commit()) {
        errno = journal.error();
        return fail("journal");
    }
    if (writeAll((n - 1) * m_recordSize, buffer)) {
        FileOps::unlink(journalPath());
        return true;
    }
    // Part of the card may have reached the file, or all of it without reaching the disk:
    // the card it replaced goes back, so a failed save leaves the archive as it was.
    const int e = errno;
    const QString error = m_error;
    if (writeAll((n - 1) * m_recordSize, previous))
        FileOps::unlink(journalPath());
    m_error = error;
    errno = e;
    return false;
}

void ArchiveFile::finishInterruptedWrite()
{
    // What a writer cut short leaves: a journal (its rewrite is finished), a batch of appends
    // (taken back, by lock()), or part of an appended record, which no one counts and which is
    // dropped so the file holds whole cards.
    struct stat st;
    const bool partial = ::fstat(m_fd, &st) == 0 && st.st_size % m_recordSize != 0;
    if ((!partial && !QFileInfo::exists(journalPath()) && !QFileInfo::exists(appendJournalPath())) || !lock())
        return;
    // Under the lock: a journal or a part another computer is still writing is done before the
    // lock is ours.
    WritersLock::finishJournal(m_fd, m_path, m_recordSize);
    if (::fstat(m_fd, &st) == 0 && st.st_size % m_recordSize != 0
        && FileOps::ftruncate(m_fd, st.st_size - st.st_size % m_recordSize) == 0)
        FileOps::fsync(m_fd);
    unlock();
}

bool ArchiveFile::writeRecord(qint64 n, const QByteArray &buffer)
{
    if (buffer.size() != m_recordSize)
        return fail("wrong record size", EINVAL);
    if (m_fd < 0)
        return fail("not open", EBADF);
    if (!lock())
        return false;
    const qint64 count = recordCount();
    bool ok = count >= 0;
    if (ok && (n < 1 || n > count))
        ok = fail("record out of range", ERANGE);
    QByteArray previous;
    if (ok)
        ok = readAll(n, previous) && replaceAll(n, buffer, previous);
    unlock();
    return ok;
}

ArchiveFile::Overwrite ArchiveFile::overwriteIfUnchanged(qint64 n, const QByteArray &buffer,
                                                         const QByteArray &expected, QByteArray &found)
{
    if (buffer.size() != m_recordSize) {
        fail("wrong record size", EINVAL);
        return Overwrite::Failed;
    }
    if (m_fd < 0) {
        fail("not open", EBADF);
        return Overwrite::Failed;
    }
    if (!lock())
        return Overwrite::Failed;
    // Another computer's Save holds the same lock between its comparison and its write, so
    // the record cannot change between ours.
    Overwrite outcome = Overwrite::Failed;
    const qint64 count = recordCount();
    if (count >= 0 && (n < 1 || n > count))
        fail("record out of range", ERANGE);
    else if (count >= 0 && readAll(n, found)) {
        if (found != expected)
            outcome = Overwrite::Changed;
        else if (replaceAll(n, buffer, found))
            outcome = Overwrite::Written;
    }
    unlock();
    return outcome;
}

qint64 ArchiveFile::appendRecord(const QByteArray &buffer)
{
    if (buffer.size() != m_recordSize) {
        fail("wrong record size", EINVAL);
        return 0;
    }
    if (m_fd < 0) {
        fail("not open", EBADF);
        return 0;
    }
    if (!lock())
        return 0;
    struct stat st;
    qint64 position = 0;
    if (::fstat(m_fd, &st) != 0) {
        fail("stat");
    } else {
        const qint64 count = qint64(st.st_size) / m_recordSize;
        if (writeAll(count * m_recordSize, buffer)) {
            position = count + 1;
        } else {
            // Leave the file as it was (a full disk may have taken part of the record).
            const int e = errno;
            if (FileOps::ftruncate(m_fd, st.st_size) == 0)
                FileOps::fsync(m_fd);
            errno = e;
        }
    }
    unlock();
    return position;
}

qint64 ArchiveFile::appendRecords(const std::vector<QByteArray> &records)
{
    return appendRecords(qint64(records.size()), [&records](qint64 i) { return records[size_t(i)]; });
}

qint64 ArchiveFile::appendRecords(qint64 total, const std::function<QByteArray(qint64 index)> &record)
{
    if (total < 1) {
        fail("nothing to append", EINVAL);
        return 0;
    }
    if (m_fd < 0) {
        fail("not open", EBADF);
        return 0;
    }
    if (!lock())
        return 0;
    struct stat st;
    qint64 position = 0;
    if (::fstat(m_fd, &st) != 0) {
        fail("stat");
    } else {
        const qint64 count = qint64(st.st_size) / m_recordSize;
        FileReplacement journal(appendJournalPath());
        if (!journal.open() || !journal.write(WritersLock::appendJournalEntry(st.st_size)) || !journal.commit()) {
            errno = journal.error();
            fail("journal");
            unlock();
            return 0;
        }
        // Records gathered into writes of about a chunk each.
        QByteArray chunk;
        chunk.reserve(qMax<qint64>(m_recordSize, ChunkBytes));
        qint64 offset = count * m_recordSize;
        bool ok = true;
        for (qint64 i = 0; ok && i < total; ++i) {
            const QByteArray r = record(i);
            if (r.size() != m_recordSize) {
                ok = fail("wrong record size", EINVAL);
                break;
            }
            chunk.append(r);
            if (chunk.size() >= ChunkBytes || i + 1 == total) {
                if (FileOps::pwrite(m_fd, chunk.constData(), size_t(chunk.size()), off_t(offset)) != chunk.size())
                    ok = fail("write");
                offset += chunk.size();
                chunk.clear();
            }
        }
        if (ok && FileOps::fsync(m_fd) != 0)
            ok = fail("sync");
        if (ok) {
            position = count + 1;
            FileOps::unlink(appendJournalPath());
        } else {
            // Leave the file as it was: none of the records count. Should that fail too, the
            // journal stays for the next writer.
            const int e = errno;
            if (FileOps::ftruncate(m_fd, st.st_size) == 0 && FileOps::fsync(m_fd) == 0)
                FileOps::unlink(appendJournalPath());
            errno = e;
        }
    }
    unlock();
    return position;
}

bool ArchiveFile::close()
{
    if (m_fd < 0)
        return true;
    // Closing lets go of the lock with the file.
    const int r = FileOps::close(m_fd);
    m_fd = -1;
    m_reading = false;
    return r == 0 || fail("close");
}
