#pragma once
#include <QString>

// The mark a program leaves on the data folder it works in: a lock on a small file there,
// which every computer sharing the folder sees and the system drops when the program ends,
// however it ends. Programs hold it shared; a restore wants it alone.
class FolderLock
{
public:
    enum class Kind {
        Shared,
        Exclusive
    };
    static constexpr char FileName[] = "in-uso.lck";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock without waiting; false when another holder stands in the way (busy())
    // or the file cannot be made (errorText()).
    bool acquire(const QString &dataFolder, Kind kind);
    // Holding it alone, holds it shared instead without letting go in between.
    bool share();
    void release();
    bool held() const { return m_fd >= 0; }
    bool busy() const { return m_busy; }
    const QString &errorText() const { return m_error; }

    // Whether the folder's file system honours the locks the program relies on: a lock taken
    // through one open file is seen through another. Unknown where nothing can be written.
    enum class Locks {
        Honoured,
        Ignored,
        Unknown
    };
    static Locks check(const QString &dataFolder);
    // What the user is told, once, about a folder whose locks are ignored.
    static QString ignoredText(const QString &dataFolder);

private:
    int m_fd = -1;
    bool m_busy = false;
    QString m_error;
};
