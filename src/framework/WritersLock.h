#pragma once
#include <QString>

// The writers' lock of an archive file: an exclusive lock on one byte far past any data,
// taken by every append, every rewrite and every copy of the whole file, so none of them
// sees another half done; readers hold it shared while they read, so they read together and
// wait only for a card being written. Open-file-description locks: per open file, seen by
// every computer sharing a folder whose server honours them.
namespace WritersLock {

// Waits for the lock on the open file fd (opened for writing); false with errno set.
bool take(int fd);
// Waits for the lock shared, as a reader, on fd opened for reading or writing: readers
// read together but never while a card is being written. False where the file system has
// no locks, where a reader reads without.
bool share(int fd);
// Lets go of the lock taken or shared.
void give(int fd);

// The journal a rewrite leaves beside the archive while it is under way: the card's number
// (8 bytes, least significant first) after a tag, then the whole card.
QString journalPath(const QString &archive);
QByteArray journalEntry(qint64 n, const QByteArray &card);

// Under the lock: writes again the card of a journal whose writer was cut short and removes
// the journal. recordSize 0 takes it from the journal itself. False when the card could not
// be written (the journal then stays for the next opening).
bool finishJournal(int fd, const QString &archive, int recordSize);

// The journal a batch of appends leaves while it is under way: the archive's length before
// the batch (8 bytes, least significant first) after a tag.
QString appendJournalPath(const QString &archive);
QByteArray appendJournalEntry(qint64 length);
// Under the lock: takes back what a batch cut short added and removes its journal; the
// journal stays for the next writer when the file cannot be taken back now.
void undoAppend(int fd, const QString &archive);

// Under the lock: both of the above, for whoever finds the archive first.
bool finishCutShort(int fd, const QString &archive, int recordSize);

}
