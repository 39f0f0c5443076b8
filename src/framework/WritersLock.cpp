/*
 * The writers' lock of an archive is an open-file-description lock on a single byte, exclusive for
 * writers and shared for readers. Two journals sit beside the archive so a cut-short writer can be
 * recovered. A rewrite journal holds a tag, the card number and the whole card; finishJournal
 * writes that card again. An append journal holds a tag and the archive length before the batch;
 * undoAppend truncates back to it. finishCutShort runs both, appends first. Writes, syncs, unlinks
 * and take go through FileOps; share and give call fcntl directly.
 */
#include "framework/WritersLock.h"

#include "framework/FileOps.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WritersLock {

namespace {
// The lock byte: far past any data, so locking never touches what readers read.
constexpr off_t LockOffset = off_t(1) << 30;
// The tag that must open a rewrite journal; an entry without it is thrown away.
constexpr char JournalMagic[8] = {'V', 'L', 'T', 'S', 'C', 'H', 'D', '1'};
// Header size of a rewrite journal: the 8-byte tag, then the 8-byte card number; the card follows.
constexpr int JournalHead = 16;
constexpr char AppendMagic[8] = {'V', 'L', 'T', 'A', 'G', 'G', 'I', '1'};

// One byte at LockOffset from the file start; memset zeroes the other fields, l_pid included,
// which open-file-description locks require to be zero.
struct flock lockByte(short type)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockOffset;
    fl.l_len = 1;
    return fl;
}
}

bool take(int fd)
{
    struct flock fl = lockByte(F_WRLCK);
    // F_OFD_SETLKW blocks until every other holder lets go.
    return FileOps::setLock(fd, F_OFD_SETLKW, &fl) == 0;
}

bool share(int fd)
{
    // Not through the test seam: a reader goes on without the lock where it cannot be had.
    struct flock fl = lockByte(F_RDLCK);
    int r;
    // A signal interrupting the wait retries it; any other error returns false.
    do {
        r = ::fcntl(fd, F_OFD_SETLKW, &fl);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

void give(int fd)
{
    struct flock fl = lockByte(F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

QString journalPath(const QString &archive)
{
    const QFileInfo info(archive);
    // A hidden file in the archive's folder: /d/x.dat gives /d/.x.dat.in-scrittura.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".in-scrittura");
}

QByteArray journalEntry(qint64 n, const QByteArray &card)
{
    QByteArray entry(JournalMagic, sizeof JournalMagic);
    for (int i = 0; i < 8; ++i)
        entry += char(quint64(n) >> (8 * i));
    return entry + card;
}

bool finishJournal(int fd, const QString &archive, int recordSize)
{
    const QString journal = journalPath(archive);
    QFile in(journal);
    // No journal means no rewrite was cut short, which counts as success.
    if (!in.open(QIODevice::ReadOnly))
        return true;
    const QByteArray entry = in.readAll();
    in.close();
    if (recordSize <= 0)
        recordSize = int(entry.size()) - JournalHead;
    qint64 n = 0;
    // The number is read only from a complete header; otherwise n stays 0 and the check below
    // discards the journal.
    for (int i = 0; i < 8 && entry.size() >= JournalHead; ++i)
        n |= qint64(quint8(entry.at(8 + i))) << (8 * i);
    struct stat st;
    // The cards the archive holds now; a journal's card number must fall within 1..count.
    const qint64 count = recordSize > 0 && ::fstat(fd, &st) == 0 ? qint64(st.st_size) / recordSize : 0;
    // A journal not whole, or not for a card of this file, was cut short before the archive
    // was touched.
    if (recordSize <= 0 || entry.size() != JournalHead + recordSize
        || !entry.startsWith(QByteArray(JournalMagic, sizeof JournalMagic)) || n < 1 || n > count) {
        FileOps::unlink(journal);
        return true;
    }
    // Cards are numbered from 1: card 3 of 120 bytes starts at byte 240.
    const off_t at = off_t((n - 1) * recordSize);
    if (FileOps::pwrite(fd, entry.constData() + JournalHead, size_t(recordSize), at) != recordSize
        || FileOps::fsync(fd) != 0)
        return false;
    // Removed only after the sync; writing the same card twice gives the same file, so a replay
    // after a crash here does no harm.
    FileOps::unlink(journal);
    return true;
}

QString appendJournalPath(const QString &archive)
{
    const QFileInfo info(archive);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".in-aggiunta");
}

QByteArray appendJournalEntry(qint64 length)
{
    QByteArray entry(AppendMagic, sizeof AppendMagic);
    for (int i = 0; i < 8; ++i)
        entry += char(quint64(length) >> (8 * i));
    return entry;
}

void undoAppend(int fd, const QString &archive)
{
    const QString journal = appendJournalPath(archive);
    QFile in(journal);
    if (!in.open(QIODevice::ReadOnly))
        return;
    // Only the tag and the 8-byte length are read.
    const QByteArray entry = in.read(16);
    in.close();
    qint64 length = 0;
    for (int i = 0; i < 8 && entry.size() == 16; ++i)
        length |= qint64(quint8(entry.at(8 + i))) << (8 * i);
    struct stat st;
    if (entry.size() == 16 && entry.startsWith(QByteArray(AppendMagic, sizeof AppendMagic)) && ::fstat(fd, &st) == 0
        && length <= qint64(st.st_size)) {
        // If the file cannot be cut back, the journal stays for the next writer.
        if (FileOps::ftruncate(fd, off_t(length)) != 0 || FileOps::fsync(fd) != 0)
            return;
    }
    FileOps::unlink(journal);
}

bool finishCutShort(int fd, const QString &archive, int recordSize)
{
    // Appends are undone first, so finishJournal checks the card number against the archive
    // without the cut-short batch.
    undoAppend(fd, archive);
    return finishJournal(fd, archive, recordSize);
}

}
