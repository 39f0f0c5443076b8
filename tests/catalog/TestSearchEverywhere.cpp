/*
 * Tests the search across every archive of a data folder, both through the "cerca" command and
 * through the core search. initTestCase fills a temporary folder once, with one archive of each
 * kind, a damaged worker card, weekly cards whose only text sits in the reserved area, and decoys
 * that must not be searched: a text file, a .lav not named by a year, and a backup copy. The slots
 * then check the hit lines against each file's own find, the damaged-card warning, the agreement
 * of the folded substring search with a plain one, and refused arguments with their exit codes.
 */
#include "catalog/SearchEverywhere.h"
#include "cli/Cli.h"
#include "framework/Clock.h"
#include "projects/ProjectRecord.h"
#include "schedules/ScheduleRecord.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/WeeklyShiftRecord.h"
#include "support/CliRun.h"
#include "support/RecordFiles.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using CliRun::Run;
using CliRun::cli;
}

// One search over every archive of the data folder, from the command line.
class TestSearchEverywhere : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        Clock::setToday(QDate(2024, 6, 1));
        using RecordFiles::make;
        // The damaged bytes are placed in a Record so they can be listed with the valid cards;
        // they become card 3, the one the warning names.
        QByteArray damaged = make(WorkerRecord::layout(), {{"Cognome", "Rossi"}}).bytes();
        damaged[0] = char(60);   // a surname longer than its 50 characters
        Record broken(WorkerRecord::layout());
        broken.bytes() = damaged;
        // Card 1 matches on its surname, card 2 only through an upper-case note, card 3 is damaged
        // and card 4 matches nothing.
        QVERIFY(RecordFiles::write(dir.filePath("Dipendenti.pro"),
                                   {make(WorkerRecord::layout(), {{"Cognome", "Rossi"}, {"Nome", "Mario"}}),
                                    make(WorkerRecord::layout(), {{"Cognome", "Bianchi"}, {"Note", "amico di ROSSI"}}),
                                    broken, make(WorkerRecord::layout(), {{"Cognome", "Verdi"}})}));
        QVERIFY(RecordFiles::write(dir.filePath("Orari.pro"), {make(ScheduleRecord::layout(), {{"Nome", "Turno Rossi"}})}));
        // The surname sits after a comma inside a list of workers.
        QVERIFY(RecordFiles::write(dir.filePath("2024.ore"),
                                   {make(DailyShiftRecord::layout(), {{"Nome", "Lunedì"}, {"Lavoratore01", "Neri, Rossi Mario"}})}));
        // The reserved area no screen shows: neither its text nor its length counts.
        Record reservedText = make(WeeklyShiftRecord::layout(), {{"Nome", "Terza"}, {"Riservato", "Rossi"}});
        // Neither reserved-area card may give a hit: only card 2 of 2024.set appears in the
        // expected lines.
        Record reservedNoise = make(WeeklyShiftRecord::layout(), {{"Nome", "Quarta"}, {"Riservato", "Rossi"}});
        reservedNoise.bytes()[WeeklyShiftRecord::layout().field(WeeklyShiftRecord::layout().indexOf("Riservato")).offset] = char(200);
        QVERIFY(RecordFiles::write(dir.filePath("2024.set"),
                                   {make(WeeklyShiftRecord::layout(), {{"Nome", "Settimana"}}),
                                    make(WeeklyShiftRecord::layout(), {{"Nome", "Altra"}, {"Lun01", "Rossi M."}}),
                                    reservedText, reservedNoise}));
        // A lower-case surname must still match the mixed-case needle.
        QVERIFY(RecordFiles::write(dir.filePath("2024.prg"), {make(ProjectRecord::layout(), {{"Nome", "Sito"}, {"Responsabile", "rossi"}})}));
        QVERIFY(RecordFiles::write(dir.filePath("2023.lav"), {make(WorkRecord::layout(), {{"Cognome", "Verdi"}})}));
        // Card 2 matches in both Cognome and Note, yet yields a single line, which names Cognome;
        // 2023.lav matches nothing.
        QVERIFY(RecordFiles::write(dir.filePath("2024.lav"),
                                   {make(WorkRecord::layout(), {{"Cognome", "Verdi"}}),
                                    make(WorkRecord::layout(), {{"Cognome", "Rossi"}, {"Note", "Rossi"}})}));
        // Not archives: another file, a year log not named by a year, the backups.
        QFile other(dir.filePath("rossi.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("rossi") == 5);
        // vecchio.lav and the backup are exact copies of 2024.lav, so any line from them would
        // repeat its hit.
        QVERIFY(QFile::copy(dir.filePath("2024.lav"), dir.filePath("vecchio.lav")));
        QVERIFY(QDir(dir.path()).mkpath("Backup/2024-01-01_000000"));
        QVERIFY(QFile::copy(dir.filePath("2024.lav"), dir.filePath("Backup/2024-01-01_000000/2024.lav")));
    }

    void findsInEveryArchive()
    {
        // The needle's mixed case checks that A-Z are compared without regard to case.
        const Run r = cli({"cerca", "rOSs", "--cartella", dir.path()});
        QCOMPARE(r.code, 0);
        QStringList where;
        // Fields 0 to 2 are file, card and field; the rest of each line is checked against the
        // file's own find below.
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts))
            where << line.section('\t', 0, 2);
        // The expected lines are compared in the order printed, with no sort in the test, and that
        // order is by file name.
        QCOMPARE(where, (QStringList{"2024.lav\t2\tCognome", "2024.ore\t1\tLavoratore01", "2024.prg\t1\tResponsabile",
                                     "2024.set\t2\tLun01", "Dipendenti.pro\t1\tCognome", "Dipendenti.pro\t2\tNote",
                                     "Orari.pro\t1\tNome"}));
        // Each line is the card's line in its own find.
        for (const QString &line : r.out.split('\n', Qt::SkipEmptyParts)) {
            const QString file = line.section('\t', 0, 0);
            // The line's text from its fourth field on must equal a whole line printed by "trova"
            // for that one file.
            const Run listed = cli({"trova", dir.filePath(file)});
            QVERIFY2(listed.out.split('\n').contains(line.section('\t', 3)), qPrintable(line));
        }
        // The warning counts only card 3 of the worker archive, and the decoys add nothing.
        QCOMPARE(r.err, QString("Attenzione: 1 scheda danneggiata non è stata considerata nella ricerca (Dipendenti.pro: 3).\n"));
        // The same from the core, with the archives in words.
        const SearchEverywhere::Result found = SearchEverywhere::search(dir.path(), "rOSs");
        // The same seven hits as the command lines, the first in the 2024 work log and the last in
        // the schedules.
        QCOMPARE(found.hits.size(), 7);
        QCOMPARE(found.archives.at(found.hits.first().archive).title, QString("Registro lavori 2024"));
        QCOMPARE(found.archives.at(found.hits.last().archive).title, QString("Orari"));
    }

    // The quick search over many starting places at once finds what a plain search finds:
    // random texts of a few letters in either case, needles taken from them or not, every
    // length across the sixteen-byte steps.
    void foldedSearchAgreesWithAPlainOne()
    {
        // The fixed seed makes every run check the same 4000 cases.
        quint32 seed = 11;
        const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        const QByteArray letters("aAbB rR\xe9\xc9");
        for (int round = 0; round < 4000; ++round) {
            // Text lengths run from 0 to 69, which takes in the empty text and several
            // sixteen-byte steps.
            QByteArray text(qsizetype(next() % 70), ' ');
            for (char &c : text)
                c = letters[next() % letters.size()];
            QByteArray needle;
            // Needles are 1 to 5 bytes long. Half the time one is cut from the text, when the text
            // is long enough, so a hit is certain; otherwise it is random.
            const qsizetype length = 1 + next() % 5;
            if (next() % 2 == 0 && text.size() >= length)
                needle = text.mid(next() % (text.size() - length + 1), length);
            else
                for (qsizetype i = 0; i < length; ++i)
                    needle += letters[next() % letters.size()];
            // Only the needle is folded beforehand: containsFolded gets the raw text, while the
            // reference folds a copy and uses a plain contains.
            SearchEverywhere::foldAZ(needle);
            QByteArray folded = text;
            SearchEverywhere::foldAZ(folded);
            QCOMPARE(SearchEverywhere::containsFolded(text.constData(), int(text.size()), needle),
                     folded.contains(needle));
        }
    }

    void refusalsAndNothingFound_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("nothing matches") << QStringList{"Gialli"} << 0 << QString();
        // A needle with a character outside the code page finds nothing and exits 0 rather than
        // being refused.
        QTest::newRow("not in the code page") << QStringList{"R\u2713"} << 0 << QString();
        // A single character is refused with exit code 2, like a missing text or an unknown
        // option.
        QTest::newRow("one character") << QStringList{"R"} << 2 << QString();
        QTest::newRow("no text") << QStringList{} << 2 << QString();
        QTest::newRow("unknown option") << QStringList{"Rossi", "--anno=2024"} << 2 << QString();
        // A missing folder gives exit code 3, apart from the argument errors.
        QTest::newRow("no such folder") << QStringList{"Rossi", "--cartella=/nessuna/cartella"} << 3 << QString();
    }
    void refusalsAndNothingFound()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        // Searching the joined arguments catches the "--cartella=..." form too, so a folder given
        // by the row is not overridden.
        if (!args.join(' ').contains("--cartella"))
            args << "--cartella" << dir.path();
        const Run r = cli(QStringList{"cerca"} + args);
        QCOMPARE(r.code, code);
        // Standard output must be empty in every row, refusals included.
        QCOMPARE(r.out, out);
        if (code != 0)
            QVERIFY(r.err.startsWith("veltaro-cli cerca: "));
    }
};

QTEST_GUILESS_MAIN(TestSearchEverywhere)
#include "TestSearchEverywhere.moc"
