#include "settings/FolderLock.h"

#include "framework/FileOps.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

FolderLock::~FolderLock()
{
    release();
}

bool FolderLock::acquire(const QString &dataFolder, Kind kind)
{
    release();
    m_busy = false;
    m_error.clear();
    QString dir = dataFolder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QByteArray path = QFile::encodeName(dir + QLatin1String(FileName));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A folder the user may only read can still be marked as in use.
    if (fd < 0 && kind == Kind::Shared)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(dir + QLatin1String(FileName)),
                                               QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // An open-file-description lock: per open file, not per process, and gone with the last
    // descriptor, so nothing the program does elsewhere with the file can drop it by mistake.
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = kind == Kind::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    int r;
    do {
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        m_busy = e == EAGAIN || e == EACCES;
        m_error = QString::fromLocal8Bit(std::strerror(e));
        return false;
    }
    m_fd = fd;
    return true;
}

bool FolderLock::share()
{
    if (m_fd < 0)
        return false;
    // Changing the type of a lock one holds is a single step: no one can come in between.
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    int r;
    do {
        r = ::fcntl(m_fd, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

namespace {
// A byte of the mark's file no holder locks, so a check never stands in anyone's way.
constexpr off_t ProbeOffset = 4096;
}

FolderLock::Locks FolderLock::check(const QString &dataFolder)
{
    QString dir = dataFolder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QByteArray path = QFile::encodeName(dir + QLatin1String(FileName));
    // Two opens of one file: two open file descriptions, as two computers would have.
    const int one = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int two = one < 0 ? -1 : ::open(path.constData(), O_RDWR | O_CLOEXEC);
    Locks answer = Locks::Unknown;
    if (one >= 0 && two >= 0) {
        struct flock fl;
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = ProbeOffset;
        fl.l_len = 1;
        if (FileOps::setLock(one, F_OFD_SETLK, &fl) != 0) {
            // Held by another program checking at the same moment: seen, so honoured.
            answer = errno == EAGAIN || errno == EACCES ? Locks::Honoured : Locks::Ignored;
        } else {
            struct flock seen = fl;
            const bool visible = FileOps::setLock(two, F_OFD_GETLK, &seen) == 0 && seen.l_type != F_UNLCK;
            answer = visible ? Locks::Honoured : Locks::Ignored;
            fl.l_type = F_UNLCK;
            ::fcntl(one, F_OFD_SETLK, &fl);
        }
    }
    if (two >= 0)
        ::close(two);
    if (one >= 0)
        ::close(one);
    return answer;
}

QString FolderLock::ignoredText(const QString &dataFolder)
{
    return QStringLiteral("Attenzione: il disco o il server della cartella dei dati %1 non rispetta i blocchi sui "
                          "file con cui il programma impedisce che due salvataggi si sovrappongano. Due computer "
                          "non devono scrivere in questa cartella nello stesso momento: le modifiche dell'uno "
                          "potrebbero cancellare quelle dell'altro. Chiedere a chi cura la rete di attivare i "
                          "blocchi sulla cartella condivisa.")
        .arg(QDir::toNativeSeparators(dataFolder));
}

void FolderLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
