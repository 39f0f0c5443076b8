/*
 * Drives fault injection through the FileOps::Test hooks: reset zeroes the call count, calls reads
 * it, failCall(k, error) makes the k-th file operation fail with that errno, and disarm turns the
 * fault off. everyCallFails first runs a writer undisturbed to learn its call count and end state.
 * It then replays the writer in fresh folders, failing each call in turn. writers() supplies each
 * writer as a Writer of three functions, and snapshot captures the files compared before and
 * after. The other tests apply the same counting to the card screen's save button, and check how
 * ArchiveFile undoes a failed rewrite and recovers its journals on opening.
 */
#include "settings/Backup.h"
#include "archive/ArchiveFile.h"
#include "catalog/SheetImport.h"
#include "framework/FileOps.h"
#include "framework/Report.h"
#include "output/SheetExport.h"
#include "projects/ProjectRtf.h"
#include "settings/PasswordFile.h"
#include "settings/ProgramFolder.h"
#include "shell/GuideWriter.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Every writer, made to fail at each of its file operations in turn: what the user had
// stays byte for byte (or absent), no temporary file is left, the failure is said in words,
// and the same operation run again without the fault succeeds.
namespace {

using Files = QMap<QString, QByteArray>;

// Writes bytes to path, creating missing parent folders first; it lays down the files a writer
// starts from.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file under dir, hidden ones included, by relative path; `keep` narrows it.
Files snapshot(const QString &dir, const std::function<bool(const QString &)> &keep)
{
    Files files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Strips the folder and its separator: for dir /tmp/x, /tmp/x/Backup/a becomes Backup/a.
        // The folder must not end with a slash, so callers pass path() and not the folder with its
        // slash added.
        const QString name = path.mid(dir.size() + 1);
        if (!keep || keep(name)) {
            QFile f(path);
            // A file that cannot be opened is recorded as a marker instead of stopping the
            // snapshot, so it still takes part in the comparison.
            files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
            // A drawing carries its own creation time: any whole one stands for the new file.
            if (files[name].startsWith("%PDF-") && files[name].trimmed().endsWith("%%EOF"))
                files[name] = "<whole pdf>";
        }
    }
    return files;
}

// Makes size bytes of fill with '#' as the last byte, so records of different fills or lengths
// differ; size must be at least 1.
QByteArray record(int size, char fill)
{
    QByteArray r(size, fill);
    r[size - 1] = '#';
    return r;
}

// The same moment is given to every backup run; restore adds one second per run to it.
const QDateTime When(QDate(2017, 6, 15), QTime(8, 30));

struct Writer {
    // Puts the files the user has before the operation into the folder (ending with '/').
    std::function<void(const QString &)> setUp;
    // The operation; false on failure, with what the user is told in *told.
    std::function<bool(const QString &, QString *)> run;
    // The files that must be as they were after a failure; all when empty.
    std::function<bool(const QString &)> watched;
};

}

class TestWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void everyCallFails_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *w : {"card append", "card rewrite", "password change", "password delivery", "export", "rtf",
                              "pdf", "guide", "backup", "restore", "import"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }

    void everyCallFails()
    {
        QFETCH(QString, writer);
        // An unknown name yields a default Writer with no run, which the check below catches.
        const Writer w = writers().value(writer);
        QVERIFY(w.run);

        // Counted once, undisturbed.
        QTemporaryDir clean;
        const QString cleanDir = clean.path() + '/';
        w.setUp(cleanDir);
        FileOps::Test::reset();
        QString told;
        QVERIFY2(w.run(cleanDir, &told), qPrintable(told));
        const int calls = FileOps::Test::calls();
        QVERIFY(calls > 0);
        // The undisturbed run's end state is what every later successful run must reproduce.
        const Files after = snapshot(clean.path(), w.watched);

        static const int errors[] = {ENOSPC, EIO, EACCES};
        int failed = 0;
        for (int k = 1; k <= calls; ++k) {
            // The errno cycles with k: call 1 gets EIO, call 2 EACCES, call 3 ENOSPC, and so on.
            const int error = errors[k % 3];
            // Each call number gets a fresh folder, so one fault cannot leave traces for the next.
            QTemporaryDir dir;
            const QString data = dir.path() + '/';
            w.setUp(data);
            const Files before = snapshot(dir.path(), w.watched);
            FileOps::Test::reset();
            FileOps::Test::failCall(k, error);
            told.clear();
            const bool ok = w.run(data, &told);
            // The fault is cleared here so that the retry below runs without it.
            FileOps::Test::disarm();
            const QByteArray where = QByteArray("call ") + QByteArray::number(k) + " of " + QByteArray::number(calls);
            // A run that reports success despite the fault must match the undisturbed result and
            // leave told empty.
            if (ok) {
                // Past the point of no return (the data already on the disk): then whole.
                QVERIFY2(snapshot(dir.path(), w.watched) == after, where.constData());
                QVERIFY2(told.isEmpty(), where.constData());
                continue;
            }
            ++failed;
            // A reported failure must leave the watched files as they were before the run, and
            // must carry a message.
            QVERIFY2(snapshot(dir.path(), w.watched) == before, where.constData());
            QVERIFY2(!told.isEmpty(), where.constData());
            told.clear();
            // The retry runs in the same folder, so whatever the failed run left there must not
            // keep it from the undisturbed end state.
            QVERIFY2(w.run(data, &told), (where + ", again: " + told.toUtf8()).constData());
            QVERIFY2(snapshot(dir.path(), w.watched) == after, (where + ", again").constData());
        }
        qInfo("%s: %d failure points tried, %d reported as failures", qPrintable(writer), calls, failed);
        // At least one call must be reported as a failure; otherwise the injection never reached
        // the writer.
        QVERIFY(failed > 0);
    }

    // On the card screen: a save failing at any call is said once, in the program's words,
    // and leaves the archive as it was; pressed again without the fault, it is saved.
    void cardScreenSaysItOnce_data()
    {
        QTest::addColumn<bool>("rewrite");
        QTest::newRow("new card") << false;
        QTest::newRow("stored card") << true;
    }

    void cardScreenSaysItOnce()
    {
        QFETCH(bool, rewrite);
        int calls = 0;
        // Pass 0 is the undisturbed one that sets calls. The k == 0 test lets the loop start
        // before calls is known, and each later pass fails call k.
        for (int k = 0; k == 0 || k <= calls; ++k) {
            // A fresh ScreenFixture per pass gives each fault its own archive and screens.
            ScreenFixture fx;
            WorkerCardScreen *screen = fx.screens->workers;
            screen->open();
            const auto text = [screen](const char *box, const QString &value) {
                ScreenFixture::child<QLineEdit>(screen, box)->setText(value);
            };
            text("txtCognome", "Rossi");
            text("txtNome", "Maria");
            // For a stored card, the first save writes the card undisturbed, and the note change
            // makes the faulted save a rewrite.
            if (rewrite) {
                ScreenFixture::click(screen, "cmdSalva");
                text("txtNote", "nota");
            }
            const QByteArray before = fx.fileBytes("Dipendenti.pro");
            Dialogs::Test::clear();
            FileOps::Test::reset();
            FileOps::Test::failCall(k, EIO);
            ScreenFixture::click(screen, "cmdSalva");
            FileOps::Test::disarm();
            if (k == 0) {   // counted, undisturbed
                calls = FileOps::Test::calls();
                continue;
            }
            const QByteArray where = "call " + QByteArray::number(k) + " of " + QByteArray::number(calls);
            // Exactly one dialog per save, whichever call failed.
            QVERIFY2(Dialogs::Test::shown().size() == 1, where.constData());
            // If the archive changed, the save got through despite the fault, so its one dialog
            // must be the information notice.
            if (fx.fileBytes("Dipendenti.pro") != before) {
                // Past the point of no return: the card is on the disk and said so.
                QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Information);
                continue;
            }
            // Otherwise the dialog shows the archive-access text, and no file ending in
            // .in-scrittura may be left in the folder.
            QVERIFY2(Dialogs::Test::last().text == Dialogs::archiveAccessText(), where.constData());
            QVERIFY(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".in-scrittura").isEmpty());
            Dialogs::Test::clear();
            // Saving again without the fault must succeed and change the archive.
            ScreenFixture::click(screen, "cmdSalva");
            QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Information);
            QVERIFY(fx.fileBytes("Dipendenti.pro") != before);
        }
        QVERIFY(calls > 0);
        qInfo("card screen, %s: %d failure points tried", rewrite ? "stored card" : "new card", calls);
    }

    // The in-place rewrite cannot lean on a rename: when the card's bytes went out but did
    // not reach the disk, the card it replaced is written back before the failure is said.
    void failedRewriteWritesTheOldCardBack()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Dipendenti.pro";
        // Two cards of 4043 bytes, matching the record length given to ArchiveFile.
        put(path, record(4043, 'a') + record(4043, 'b'));
        ArchiveFile a(path, 4043);
        QVERIFY(a.openOrCreate());
        QByteArray found;
        // The archive's sync is a rewrite's last call: counted once, then made to fail.
        FileOps::Test::reset();
        // Rewriting card 2 with its own bytes ('b' over 'b') leaves the file as it was; its call
        // count gives the number of the sync call.
        QCOMPARE(a.overwriteIfUnchanged(2, record(4043, 'b'), record(4043, 'b'), found), ArchiveFile::Overwrite::Written);
        const int sync = FileOps::Test::calls();
        FileOps::Test::reset();
        FileOps::Test::failCall(sync, EIO);
        // The 'z' rewrite fails at the sync and is reported as Failed, with the sync named in the
        // error text.
        QCOMPARE(a.overwriteIfUnchanged(2, record(4043, 'z'), record(4043, 'b'), found), ArchiveFile::Overwrite::Failed);
        FileOps::Test::disarm();
        QVERIFY2(a.errorText().contains("sync"), qPrintable(a.errorText()));
        QVERIFY(a.close());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // After closing, card 2 holds 'b' again: the old card was written back.
        QCOMPARE(f.readAll(), record(4043, 'a') + record(4043, 'b'));
    }

    // A rewrite killed half-way leaves its card in the journal: the next opening for writing
    // puts it in place whole; a journal that is not whole is dropped.
    void interruptedRewriteIsFinished()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Dipendenti.pro", journal = dir.path() + "/.Dipendenti.pro.in-scrittura";
        // The file as a rewrite of card 2 killed part-way leaves it: the first 100 bytes of the
        // card are already 'z', and the rest is still 'b'.
        const QByteArray torn = record(4043, 'a') + record(4043, 'z').left(100) + record(4043, 'b').mid(100);
        // A journal entry as the test builds it: an eight-byte tag, an eight-byte field and the
        // whole new card, 4059 bytes in all.
        QByteArray entry = QByteArray("VLTSCHD1") + QByteArray("\x02\0\0\0\0\0\0\0", 8) + record(4043, 'z');
        put(path, torn);
        put(journal, entry);
        QVERIFY(ArchiveFile(path, 4043).openOrCreate());
        QVERIFY(!QFileInfo::exists(journal));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The card from the journal replaced the torn one whole, and the journal is gone.
        QCOMPARE(f.readAll(), record(4043, 'a') + record(4043, 'z'));
        f.close();

        // A journal cut to 3000 bytes, shorter than the 4059-byte entry, is discarded, and the
        // file stays as it was repaired above.
        put(journal, entry.left(3000));
        QVERIFY(ArchiveFile(path, 4043).openOrCreate());
        QVERIFY(!QFileInfo::exists(journal));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), record(4043, 'a') + record(4043, 'z'));
    }

    // Cards appended together and cut short: the next writer to take the lock (here, an
    // opening for writing) takes the archive back to the length its journal kept.
    void interruptedAppendIsTakenBack()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/Dipendenti.pro", journal = dir.path() + "/.Dipendenti.pro.in-aggiunta";
        // The archive holds one whole card, an appended card 'n' and 900 bytes of 'm'. The journal
        // keeps the length the archive had before the append.
        put(path, record(4043, 'a') + record(4043, 'n') + record(4043, 'm').left(900));
        put(journal, QByteArray("VLTAGGI1") + QByteArray("\xCB\x0F\0\0\0\0\0\0", 8));   // 4043
        ArchiveFile a(path, 4043);
        QVERIFY(a.openOrCreate());
        QVERIFY(!QFileInfo::exists(journal));
        // After the rollback only card 'a' remains, and the new cards go right after it.
        QCOMPARE(a.recordCount(), 1);
        QCOMPARE(a.appendRecords({record(4043, 'x'), record(4043, 'y')}), 2);
        a.close();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), record(4043, 'a') + record(4043, 'x') + record(4043, 'y'));
    }

private:
    static QMap<QString, Writer> writers()
    {
        // The files most writers start from: a two-card worker archive, and 2017.lav holding one
        // 2913-byte record.
        const auto archives = [](const QString &d) {
            put(d + "Dipendenti.pro", record(4043, 'a') + record(4043, 'b'));
            put(d + "2017.lav", record(2913, 'l'));
        };
        // Leaves out everything under Backup/, where import and restore put their copies, so only
        // the files outside it must match.
        const auto archivesOnly = [](const QString &name) { return !name.startsWith("Backup/"); };
        QMap<QString, Writer> w;
        w["card append"] = {archives,
                            [](const QString &d, QString *told) {
                                ArchiveFile a(d + "Dipendenti.pro", 4043);
                                // A failure to open and a failure to append both report errorText;
                                // close runs in either case.
                                const bool ok = a.openOrCreate() && a.appendRecord(record(4043, 'n')) > 0;
                                if (!ok)
                                    *told = a.errorText();
                                a.close();
                                return ok;
                            },
                            {}};
        // Two new workers from a sheet, with the backup taken first.
        w["import"] = {[archives](const QString &d) {
                           archives(d);
                           put(d + "nuovi.csv", "Cognome;Nome;Data assunzione;Prossima scadenza;Giorni di preavviso\r\n"
                                                "Rossi;Maria;01/01/2017;31/12/2017;0\r\nVerdi;Luca;01/01/2017;31/12/2017;0\r\n");
                       },
                       [](const QString &d, QString *told) {
                           const QString archive = d + "Dipendenti.pro";
                           // preview and check stop the run on failure and write their message
                           // straight into told; write reports its error in the outcome instead.
                           const auto head = SheetImport::preview(d + "nuovi.csv", 0, 0, told);
                           if (!head)
                               return false;
                           const SheetImport::Mapping m = SheetImport::guess(ArchiveKinds::forFile(archive), head->titles);
                           const auto plan = SheetImport::check(archive, d + "nuovi.csv", 0, m, {}, {}, told);
                           if (!plan)
                               return false;
                           const SheetImport::Outcome o = SheetImport::write(*plan, {});
                           if (!o.ok)
                               *told = o.error;
                           // Success also needs both rows added and a backup made.
                           return o.ok && o.added == 2 && !o.backup.isEmpty();
                       },
                       archivesOnly};
        w["card rewrite"] = {archives,
                             [](const QString &d, QString *told) {
                                 ArchiveFile a(d + "Dipendenti.pro", 4043);
                                 QByteArray found;
                                 const bool ok = a.openOrCreate()
                                                 && a.overwriteIfUnchanged(2, record(4043, 'n'), record(4043, 'b'), found)
                                                        == ArchiveFile::Overwrite::Written;
                                 if (!ok)
                                     *told = a.errorText();
                                 a.close();
                                 return ok;
                             },
                             {}};
        w["password change"] = {[](const QString &d) {
                                    // The file starts with a comment and an [Altro] section before
                                    // the password content; the undisturbed end state includes
                                    // them, so a run that drops them would not match it.
                                    put(d + "unins000.dll", "; kept\r\n[Altro]\r\nx=1\r\n" + PasswordFile::initialContent());
                                },
                                [](const QString &d, QString *told) {
                                    const QString path = d + "unins000.dll";
                                    const PasswordFile::ChangeResult r = PasswordFile::change(path, "accesso", "NUOVA", "NUOVA");
                                    // Already changed by the run before: changed back and forth.
                                    if (r == PasswordFile::ChangeResult::OldPasswordWrong)
                                        return PasswordFile::change(path, "nuova", "ACCESSO", "ACCESSO") == PasswordFile::ChangeResult::Changed
                                               && PasswordFile::change(path, "accesso", "NUOVA", "NUOVA") == PasswordFile::ChangeResult::Changed;
                                    if (r != PasswordFile::ChangeResult::Changed)
                                        *told = PasswordFile::message(r).text;
                                    return r == PasswordFile::ChangeResult::Changed;
                                },
                                {}};
        w["password delivery"] = {[](const QString &) {},
                                  [](const QString &d, QString *told) {
                                      *told = ProgramFolder::prepare({d, ProgramFolder::Origin::Chosen}, d + "nowhere/");
                                      return told->isEmpty();
                                  },
                                  {}};
        w["export"] = {[archives](const QString &d) {
                           archives(d);
                           put(d + "Anagrafica_Lavoratori.xls", "<html>old</html>");
                       },
                       [](const QString &d, QString *told) {
                           const QString archive = d + "Dipendenti.pro";
                           const SheetWriter::Export e = SheetWriter::exportArchive(*SheetExport::forArchive(archive), archive,
                                                                                    d + "Anagrafica_Lavoratori.xls");
                           if (!e.written)
                               *told = SheetWriter::failureNotice() + e.error;
                           return e.written;
                       },
                       {}};
        w["rtf"] = {[](const QString &d) { put(d + "Progetto.rtf", "{\\rtf1 old}"); },
                    [](const QString &d, QString *told) {
                        QString error;
                        if (ProjectRtf::write(d + "Progetto.rtf", "{\\rtf1 new}", &error))
                            return true;
                        *told = ProjectRtf::failedNotice() + error;
                        return false;
                    },
                    {}};
        // The old content lacks the end marker, so snapshot keeps it as raw bytes, while any whole
        // PDF written later becomes the marker.
        w["pdf"] = {[](const QString &d) { put(d + "Scheda.pdf", "%PDF old"); },
                    [](const QString &d, QString *told) {
                        if (Report::writePdf(Report::listTemplate("Prova", {"una riga"}), d + "Scheda.pdf"))
                            return true;
                        *told = "scrittura non riuscita";
                        return false;
                    },
                    {}};
        w["guide"] = {[](const QString &d) { put(d + "Guida.pdf", "%PDF old"); },
                      [](const QString &d, QString *told) { return GuideWriter::write(d + "Guida.pdf", told); },
                      {}};
        w["backup"] = {archives,
                       [](const QString &d, QString *told) {
                           // A new backup and Unchanged both count as success; only Failed yields
                           // a message.
                           const Backup::Outcome o = Backup::run(d, When);
                           if (o.status == Backup::Outcome::Failed)
                               *told = Backup::failureText(d, o);
                           return o.status == Backup::Outcome::Made || o.status == Backup::Outcome::Unchanged;
                       },
                       {}};
        w["restore"] = {[archives](const QString &d) {
                            archives(d);
                            put(d + "Backup/2017-06-01_080000/Dipendenti.pro", record(4043, 'o'));
                            put(d + "Backup/2017-06-01_080000/2017.lav", record(2913, 'p'));
                            put(d + "Backup/2017-06-01_080000/2016.lav", record(2913, 'q'));
                        },
                        [](const QString &d, QString *told) {
                            // Every run sets aside a copy of its own.
                            static int second = 0;
                            const Backup::Restored r = Backup::restore(d, "2017-06-01_080000", When.addSecs(++second));
                            if (!r.ok)
                                *told = r.error;
                            return r.ok;
                        },
                        archivesOnly};
        return w;
    }
};

// QTEST_MAIN builds a GUI application, which the card screen test needs.
QTEST_MAIN(TestWriteFaults)
#include "TestWriteFaults.moc"
