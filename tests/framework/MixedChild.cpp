// One program of the mixed workload: works on DATA at random, as a person at a computer
// would, until DATA/../stop appears, and writes what it did to LOG (kept outside DATA):
//   B time serial append|rewrite|import id version previous   a write begins
//   A time serial append|rewrite|import id version position   it was reported done (an
//                                                           import's position: 0, untold)
//   C time serial rewrite id version                   the save met a newer card and wrote nothing
//   T start end serial total lines                     a pay summary and its total
//   D time serial operation                            a read, a command, a backup, a restore refused
//   F time serial words...                             something was wrong
// Each line is written in one call and reaches the disk before the next operation.
// Usage: mixed_child DATA LOG CLI SEED SERIAL
#include "MixedCards.h"

#include "archive/ArchiveFile.h"
#include "settings/Backup.h"
#include "settings/FolderLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int logFd = -1;
qint64 serial = 0;

void note(const QByteArray &line, bool durable)
{
    const QByteArray l = line + '\n';
    if (::write(logFd, l.constData(), size_t(l.size())) != l.size())
        std::exit(3);
    if (durable)
        ::fdatasync(logFd);
}

QByteArray n(qint64 v)
{
    return QByteArray::number(v);
}

void failed(const QString &what)
{
    note("F " + n(MixedCards::now()) + ' ' + n(serial) + ' ' + what.toUtf8().replace('\n', ' '), true);
}

struct Run {
    int code = -1;
    QString out, err;
};

Run cli(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every line naming a card names one, whole.
void checkLines(const QString &what, const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QSet<QString> tags = MixedCards::tagsIn(line);
        if (tags.size() > 1)
            failed(what + QStringLiteral(": line of two cards: ") + line);
    }
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    ::setpgid(0, 0);   // killed with everything it started
    // A test that dies (a crash, a timeout) takes its programs with it, so none is left
    // writing to its folder or holding the output the test runner waits on.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        return 1;
    const QString data = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString cliPath = QString::fromLocal8Bit(argv[3]);
    const QString archive = data + QLatin1String(MixedCards::Archive);
    const QString stop = data + QStringLiteral("../stop");
    serial = QByteArray(argv[5]).toLongLong();
    QRandomGenerator random(quint32(QByteArray(argv[4]).toUInt() * 7919u + quint32(serial)));
    logFd = ::open(argv[2], O_WRONLY | O_APPEND | O_CLOEXEC);
    if (logFd < 0)
        return 2;
    // Open on the folder as the desktop program is.
    FolderLock mark;
    if (!mark.acquire(data, FolderLock::Kind::Shared)) {
        failed(QStringLiteral("folder lock: ") + mark.errorText());
        return 1;
    }
    qint64 counter = 0;
    while (!QFile::exists(stop)) {
        const int pick = int(random.bounded(100));
        ++counter;
        if (pick < 25) {
            const qint64 id = serial * 1000000 + counter;
            note("B " + n(MixedCards::now()) + ' ' + n(serial) + " append " + n(id) + " 0 0", true);
            ArchiveFile a(archive, MixedCards::Size);
            const qint64 at = a.openOrCreate() ? a.appendRecord(MixedCards::card(id, 0)) : 0;
            if (at == 0 || !a.close()) {
                failed(QStringLiteral("append: ") + a.errorText());
                continue;
            }
            note("A " + n(MixedCards::now()) + ' ' + n(serial) + " append " + n(id) + " 0 " + n(at), true);
        } else if (pick < 50) {
            // The card workflow's save: the card as loaded, then written only if unchanged.
            ArchiveFile a(archive, MixedCards::Size);
            const qint64 count = a.openOrCreate() ? a.recordCount() : -1;
            if (count < 0) {
                failed(QStringLiteral("open: ") + a.errorText());
                continue;
            }
            if (count == 0)
                continue;
            const qint64 at = 1 + qint64(random.bounded(quint32(count)));
            QByteArray loaded, found;
            if (!a.readRecord(at, loaded)) {
                failed(QStringLiteral("read: ") + a.errorText());
                continue;
            }
            const MixedCards::Seen was = MixedCards::read(loaded);
            if (!was.whole) {
                failed(QStringLiteral("loaded a torn card at %1").arg(at));
                continue;
            }
            const qint64 version = serial * 1000000 + counter;
            note("B " + n(MixedCards::now()) + ' ' + n(serial) + " rewrite " + n(was.id) + ' ' + n(version) + ' '
                     + n(was.version),
                 true);
            switch (a.overwriteIfUnchanged(at, MixedCards::card(was.id, version), loaded, found)) {
            case ArchiveFile::Overwrite::Written:
                note("A " + n(MixedCards::now()) + ' ' + n(serial) + " rewrite " + n(was.id) + ' ' + n(version) + ' '
                         + n(at),
                     true);
                break;
            case ArchiveFile::Overwrite::Changed:
                if (!MixedCards::read(found).whole || MixedCards::read(found).id != was.id)
                    failed(QStringLiteral("conflict showed another card at %1").arg(at));
                note("C " + n(MixedCards::now()) + ' ' + n(serial) + " rewrite " + n(was.id) + ' ' + n(version), true);
                break;
            case ArchiveFile::Overwrite::Failed: failed(QStringLiteral("rewrite: ") + a.errorText()); break;
            }
        } else if (pick < 65) {
            ArchiveFile a(archive, MixedCards::Size);
            const qint64 count = a.openForReading() ? a.recordCount() : -1;
            if (count > 0) {
                QByteArray bytes;
                const qint64 at = 1 + qint64(random.bounded(quint32(count)));
                if (!a.readRecord(at, bytes) || !MixedCards::read(bytes).whole)
                    failed(QStringLiteral("read a torn card at %1").arg(at));
            }
            note("D " + n(MixedCards::now()) + ' ' + n(serial) + " read", false);
        } else if (pick < 73) {
            const qint64 start = MixedCards::now();
            const Run r = cli(cliPath, {QStringLiteral("riepilogo"), archive, QStringLiteral("--dal=01/01/2017"),
                                        QStringLiteral("--al=31/12/2017")});
            const qint64 end = MixedCards::now();
            if (r.code != 0) {
                failed(QStringLiteral("riepilogo %1: %2").arg(r.code).arg(r.err));
                continue;
            }
            checkLines(QStringLiteral("riepilogo"), r.out);
            qint64 lines = 0;
            for (const QString &line : r.out.split(QLatin1Char('\n')))
                lines += MixedCards::tagsIn(line).size() == 1;
            // The total closes the summary: the amount with its decimals on the last line.
            static const QRegularExpression total(QStringLiteral("([0-9.]+),(\\d+)\\s*$"));
            const QRegularExpressionMatch m = total.match(r.out.trimmed());
            if (!m.hasMatch()) {
                failed(QStringLiteral("riepilogo without a total: ") + r.out.right(200));
                continue;
            }
            const qint64 euros = m.captured(1).remove(QLatin1Char('.')).toLongLong();
            note("T " + n(start) + ' ' + n(end) + ' ' + n(serial) + ' ' + n(euros) + ' ' + n(lines), true);
        } else if (pick < 79) {
            const Run r = cli(cliPath, {QStringLiteral("trova"), archive});
            if (r.code != 0)
                failed(QStringLiteral("trova %1: %2").arg(r.code).arg(r.err));
            checkLines(QStringLiteral("trova"), r.out);
            note("D " + n(MixedCards::now()) + ' ' + n(serial) + " trova", false);
        } else if (pick < 85) {
            const QString target = data + QStringLiteral("lavori.csv");
            const Run r = cli(cliPath, {QStringLiteral("esporta"), archive, QStringLiteral("--tutti-i-campi"),
                                        QStringLiteral("--file=") + target});
            if (r.code != 0)
                failed(QStringLiteral("esporta %1: %2").arg(r.code).arg(r.err));
            QFile f(target);
            if (f.open(QIODevice::ReadOnly))
                checkLines(QStringLiteral("esporta"), QString::fromUtf8(f.readAll()));
            note("D " + n(MixedCards::now()) + ' ' + n(serial) + " esporta", false);
        } else if (pick < 92) {
            const Backup::Outcome o = Backup::run(data, QDateTime::currentDateTime());
            if (o.status == Backup::Outcome::Failed || !o.notCopied.isEmpty())
                failed(QStringLiteral("backup: ") + o.error);
            note("D " + n(MixedCards::now()) + ' ' + n(serial) + " backup", false);
        } else if (pick < 96) {
            // Refused while this program and the others have the folder open.
            const QVector<Backup::Entry> backups = Backup::list(data);
            if (backups.isEmpty())
                continue;
            const Run r = cli(cliPath, {QStringLiteral("ripristina"), QStringLiteral("--cartella=") + data,
                                        backups.last().name});
            if (r.code != 3 || !r.err.contains(QStringLiteral("in uso")))
                failed(QStringLiteral("restore not refused: %1 %2 %3").arg(r.code).arg(r.out, r.err));
            note("D " + n(MixedCards::now()) + ' ' + n(serial) + " ripristina", false);
        } else {
            // A small spreadsheet imported: a few new cards at once, all or none.
            const QString sheet = data + QStringLiteral("../import-%1.csv").arg(serial);
            QByteArray text = MixedCards::sheetHead() + '\n';
            std::vector<qint64> ids;
            for (int k = 0, rows = 1 + int(random.bounded(3)); k < rows; ++k) {
                ids.push_back(serial * 1000000 + 500000 + counter * 4 + k);   // apart from appended ones
                text += MixedCards::sheetRow(ids.back()) + '\n';
            }
            QFile out(sheet);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush()) {
                failed(QStringLiteral("sheet not written"));
                continue;
            }
            out.close();
            for (const qint64 id : ids)
                note("B " + n(MixedCards::now()) + ' ' + n(serial) + " import " + n(id) + " 0 0", false);
            ::fdatasync(logFd);
            const Run r = cli(cliPath, {QStringLiteral("importa"), archive, sheet});
            if (r.code != 0) {
                failed(QStringLiteral("importa %1: %2 %3").arg(r.code).arg(r.out, r.err));
                continue;
            }
            for (const qint64 id : ids)
                note("A " + n(MixedCards::now()) + ' ' + n(serial) + " import " + n(id) + " 0 0", false);
            ::fdatasync(logFd);
        }
    }
    return 0;
}
