/*
 * Runs each writer kind in a child process, kills it with SIGKILL after a random delay, and judges
 * the folder it leaves against the last version the child printed. killedAnywhere_data gives one
 * row per kind. killedAnywhere picks a setUp lambda that seeds a fresh temporary folder and a
 * check lambda that judges it. It then repeats setUp, runAndKill and check trials() times,
 * stopping at the first failed trial. Most checks accept the last reported state or the one after
 * it, since a kill can land after a write finished but before it was reported.
 */
#include "settings/Backup.h"
#include "archive/ArchiveFile.h"
#include "archive/Record.h"
#include "worklog/WorkRecord.h"
#include "output/SheetExport.h"
#include "settings/PasswordFile.h"
#include "support/Numbered.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <functional>

// Each writer, run over and over by a child process, killed at random moments: what it
// leaves is the old version or the new one, whole, never a mix, and nothing it had reported
// done is lost. VELTARO_KILL_TRIALS sets the trials per writer (a longer run: 1000, with
// QTEST_FUNCTION_TIMEOUT raised to match).
namespace {

// The parent folders are made first so nested paths such as "uno/Dipendenti.pro" can be written. A
// failed QVERIFY here returns only from put; the failure is still recorded and caught by the
// currentTestFailed check after the trial.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The backup check expects the copy for reported operation i to be named after Base plus i
// seconds, so a folder at version v maps to Base plus v-1 seconds.
const QDateTime Base(QDate(2017, 6, 15), QTime(8, 0));
// This text is placed ahead of the password content; the check requires the file to still start
// with it after any number of writes.
const QString Kept = QStringLiteral("; kept\n[Altro]\nx=1\n");

int trials()
{
    // Unset, zero, negative or non-numeric values fall back to 40 trials.
    const int n = qEnvironmentVariableIntValue("VELTARO_KILL_TRIALS");
    return n > 0 ? n : 40;
}

// Both archives of a folder at one version, whole; -1 otherwise.
int folderVersion(const QString &dir)
{
    // Returns the shared version only when both archives agree, e.g. 100 and 100 give 100, while
    // 100 and 200 give -1.
    const int a = Numbered::version(Numbered::read(dir + "Dipendenti.pro"));
    const int b = Numbered::version(Numbered::read(dir + "2017.lav"));
    return a == b ? a : -1;
}

}

class TestKillWriters : public QObject
{
    Q_OBJECT

    // Starts the writer on dir, kills it after up to maxMs and returns the last version it
    // reported done (-1 for none).
    static int runAndKill(const QString &kind, const QString &dir, int maxMs)
    {
        QProcess child;
        child.start(WRITER_CHILD_PATH, {kind, dir});
        // -2 makes the caller's QVERIFY(last >= -1) fail, so a child that never started is not
        // mistaken for one killed before reporting.
        if (!child.waitForStarted())
            return -2;
        // The delay is in microseconds, from 1 ms up to just under maxMs ms; with 120 that is 1 to
        // 120 ms.
        QThread::usleep(QRandomGenerator::global()->bounded(1000, maxMs * 1000));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        // Output is read only after the child is gone. Only the final line counts, and an empty
        // output fails toInt, which gives -1.
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        bool ok = false;
        const int last = lines.last().toInt(&ok);
        return ok ? last : -1;
    }

private slots:
    void killedAnywhere_data()
    {
        QTest::addColumn<QString>("kind");
        // Each row name is also the first argument passed to the child.
        for (const char *k : {"append", "rewrite", "password", "export", "rtf", "backup", "restore", "import"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void killedAnywhere()
    {
        QFETCH(QString, kind);
        std::function<void(const QString &)> setUp;
        std::function<void(const QString &, int)> check;   // the folder, the last version reported
        QTemporaryDir expectedDir;
        QByteArray exported[2];
        int halfDone = 0;   // restores killed among their renames

        if (kind == "append") {
            setUp = [](const QString &) {};
            check = [](const QString &d, int last) {
                const QByteArray all = Numbered::read(d + "Dipendenti.pro");
                const qsizetype count = all.size() / 4043;   // a trailing part is not a card
                // Reporting version L means at least L+1 cards. Each card n must carry version n,
                // so cards stay in order with no gap or repeat.
                QVERIFY2(count >= last + 1, qPrintable(QString("%1 cards, %2 reported").arg(count).arg(last + 1)));
                for (qsizetype n = 0; n < count; ++n)
                    QCOMPARE(Numbered::version(all.mid(n * 4043, 4043)), int(n));
            };
        } else if (kind == "rewrite") {
            // The first card, 999, must survive untouched; only the second, starting at 0, is
            // rewritten.
            setUp = [](const QString &d) { put(d + "Dipendenti.pro", Numbered::bytes(999, 4043) + Numbered::bytes(0, 4043)); };
            check = [](const QString &d, int last) {
                // A rewrite cut short is finished by the next opening for writing.
                QVERIFY(ArchiveFile(d + "Dipendenti.pro", 4043).openOrCreate());
                QVERIFY(!QFileInfo::exists(d + ".Dipendenti.pro.in-scrittura"));
                const QByteArray all = Numbered::read(d + "Dipendenti.pro");
                QCOMPARE(all.size(), 2 * 4043);
                QCOMPARE(Numbered::version(all.left(4043)), 999);
                const int v = Numbered::version(all.mid(4043));
                // With last = -1 the card may hold 1; the +2 case is a rewrite that finished after
                // the last report but before the kill.
                QVERIFY2(v == last + 1 || v == last + 2, qPrintable(QString("card %1, reported %2").arg(v).arg(last)));
            };
        } else if (kind == "password") {
            setUp = [](const QString &d) { put(d + "unins000.dll", Kept.toUtf8() + PasswordFile::initialContent()); };
            check = [](const QString &d, int last) {
                const PasswordFile::Stored s = PasswordFile::read(d + "unins000.dll");
                QCOMPARE(int(s.status), int(PasswordFile::ReadStatus::Ok));
                // With nothing reported the initial password is still valid; after report L it is
                // P(L+1), or P(L+2) if one more finished unreported.
                const QString was = last < 0 ? QString(PasswordFile::InitialPassword) : "P" + QString::number(last + 1);
                QVERIFY2(s.password == was || s.password == "P" + QString::number(last + 2), qPrintable(s.password));
                QVERIFY(Numbered::read(d + "unins000.dll").startsWith(Kept.toUtf8()));
            };
        } else if (kind == "export") {
            const auto sources = [](const QString &d) {
                QByteArray uno, due;
                for (int i = 0; i < 300; ++i)
                    uno += Numbered::bytes(i, 4043);
                for (int i = 0; i < 500; ++i)
                    due += Numbered::bytes(i + 1000, 4043);
                put(d + "uno/Dipendenti.pro", uno);
                put(d + "due/Dipendenti.pro", due);
                put(d + "Anagrafica_Lavoratori.xls", "<html>old</html>");
            };
            // The expected bytes come from running the same exporter in-process on each source in
            // a separate folder. i = 0 exports "due" and i = 1 exports "uno".
            const QString e = expectedDir.path() + '/';
            sources(e);
            for (int i = 0; i < 2; ++i) {
                const QString from = e + (i ? "uno/" : "due/") + "Dipendenti.pro";
                QVERIFY(SheetWriter::exportArchive(*SheetExport::forArchive(from), from, e + "x.xls").written);
                exported[i] = Numbered::read(e + "x.xls");
            }
            setUp = sources;
            check = [&exported](const QString &d, int last) {
                const QByteArray now = Numbered::read(d + "Anagrafica_Lavoratori.xls");
                // The old sheet is accepted only when no export was reported.
                QVERIFY(now == exported[0] || now == exported[1] || (last < 0 && now == "<html>old</html>"));
            };
        } else if (kind == "rtf") {
            setUp = [](const QString &d) { put(d + "Progetto.rtf", Numbered::bytes(0, 300000)); };
            check = [](const QString &d, int last) {
                const int v = Numbered::version(Numbered::read(d + "Progetto.rtf"));
                QVERIFY2(v == last + 1 || v == last + 2, qPrintable(QString::number(v)));
            };
        } else if (kind == "backup") {
            setUp = [](const QString &d) {
                put(d + "Dipendenti.pro", Numbered::bytes(0, Numbered::WorkersSize));
                put(d + "2017.lav", Numbered::bytes(0, Numbered::LogSize));
            };
            check = [](const QString &d, int last) {
                const QString base = Backup::folder(d);
                // Dated backup folders are picked out by their leading "2".
                const QStringList dated = QDir(base).entryList({"2*"}, QDir::Dirs);
                for (const QString &name : dated) {
                    const int v = folderVersion(base + name + '/');
                    // Each dated folder must hold both archives whole at one version v > 0, named
                    // for the second that version maps to.
                    QVERIFY2(v > 0 && name == Backup::nameFor(Base.addSecs(v - 1)), qPrintable(name));
                }
                // The copy after the last one reported may be made, and the oldest rolled away.
                for (int i = qMax(0, last - Backup::Kept + 2); i <= last; ++i)
                    QVERIFY2(dated.contains(Backup::nameFor(Base.addSecs(i))), qPrintable(QString::number(i)));
            };
        } else if (kind == "import") {
            setUp = [](const QString &) {};
            check = [](const QString &d, int last) {
                // Taken back to whole imports by the next writer; the archives copied first.
                ArchiveFile a(d + "2017.lav", WorkRecord::Size);
                QVERIFY(a.openOrCreate());
                a.close();
                QVERIFY(!QFileInfo::exists(d + ".2017.lav.in-aggiunta"));
                const QByteArray all = Numbered::read(d + "2017.lav");
                QCOMPARE(all.size() % WorkRecord::Size, 0);
                const qsizetype count = all.size() / WorkRecord::Size;
                // Each import adds 20 cards, so L reported gives 20(L+1) cards, or 20(L+2) if one
                // more completed unreported.
                QVERIFY2(count == 20 * (last + 1) || count == 20 * (last + 2), qPrintable(QString("%1 cards, %2 imports reported").arg(count).arg(last + 1)));
                const RecordLayout::Field &activity = WorkRecord::layout().field(WorkRecord::layout().indexOf("Attivita"));
                for (qsizetype n = 0; n < count; ++n)
                    QCOMPARE(Record::load(activity, all.constData() + n * WorkRecord::Size), QString("%1/%2").arg(n / 20).arg(n % 20));
                // Once a second import has begun, a backup copy must already exist.
                if (count > 20)
                    QVERIFY(!QDir(d + "Backup").entryList({"2*"}, QDir::Dirs).isEmpty());
            };
        } else if (kind == "restore") {
            setUp = [](const QString &d) {
                // The live folder starts at version 0, with two backups at 100 and 200 to restore
                // from.
                for (const auto &[where, v] : {std::pair{QString(), 0}, {"Backup/2017-06-01_080000/", 100}, {"Backup/2017-06-02_080000/", 200}}) {
                    put(d + where + "Dipendenti.pro", Numbered::bytes(v, Numbered::WorkersSize));
                    put(d + where + "2017.lav", Numbered::bytes(v, Numbered::LogSize));
                }
            };
            check = [&halfDone](const QString &d, int last) {
                // A restore cut short is finished (or undone) when the folder is next opened.
                halfDone += QFileInfo::exists(d + ".ripristino-in-corso");
                QCOMPARE(Backup::finishInterrupted(d), QString());
                // No restore reported leaves 0. Report 0 leaves 200, report 1 leaves 100, and so
                // on alternately.
                const auto after = [](int i) { return i < 0 ? 0 : i % 2 ? 100
                                                                        : 200; };
                const int v = folderVersion(d);
                QVERIFY2(v == after(last) || v == after(last + 1), qPrintable(QString("%1 after %2").arg(v).arg(last)));
                QVERIFY(QDir(d).entryList(QDir::Files | QDir::Hidden).filter(".ripristino").isEmpty());
                const QString base = Backup::folder(d);
                // Folders set aside during a restore must still hold a whole copy at one version.
                for (const QString &aside : QDir(base).entryList({"*" + QString(Backup::AsideSuffix)}, QDir::Dirs))
                    QVERIFY2(folderVersion(base + aside + '/') >= 0, qPrintable(aside));
            };
        }

        int reported = 0;
        for (int t = 0; t < trials(); ++t) {
            QTemporaryDir dir;
            const QString d = dir.path() + '/';
            setUp(d);
            const int last = runAndKill(kind, dir.path(), 120);
            QVERIFY(last >= -1);
            // last + 1 is the number of operations this trial reported, summed only for the
            // closing log line.
            reported += last + 1;
            check(d, last);
            // Stopping here keeps the warning tied to the trial that failed instead of later ones
            // overwriting the record.
            if (QTest::currentTestFailed()) {
                qWarning("trial %d of %s, last reported %d", t, qPrintable(kind), last);
                return;
            }
        }
        qInfo("%s: %d kills, %d operations reported done before them", qPrintable(kind), trials(), reported);
        if (kind == "restore")
            qInfo("restore: %d kills fell among the renames and were finished at the next opening", halfDone);
    }
};

QTEST_MAIN(TestKillWriters)
#include "TestKillWriters.moc"
