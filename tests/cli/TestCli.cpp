/*
 * Runs veltaro-cli's commands, mostly through CliRun::cli and a few times as the built programs
 * started with QProcess. Each command is checked against the library call behind the matching
 * screen: its output must equal, line for line, what Find, WorkerFind, PaySummary, MonthlyStats or
 * ProjectFind give from the same archive. Fixtures are written with RecordFiles into temporary
 * folders, Archives builds the usual worker archive and 2017 work log, and init fixes today at
 * 15/06/2017 so date rules give fixed answers. Exit statuses are checked throughout: 0 success, 1
 * a negative answer or rejected rows, 2 a usage error, and 3 a missing archive, a busy data folder
 * or a failed write. Other tests cover options, help, shell completion, backups and restores under
 * the folder lock, import, and the desktop program's own option parsing.
 */
#include "cli/Cli.h"
#include "support/CliRun.h"
#include "support/RecordFiles.h"

#include "archive/Find.h"
#include "compensation/MonthlyStats.h"
#include "compensation/PaySummary.h"
#include "framework/Clock.h"
#include "framework/Routines.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectRtf.h"
#include "settings/Backup.h"
#include "settings/FolderLock.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkFind.h"
#include "worklog/WorkRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using CliRun::Run;
using CliRun::cli;
// Gives an empty array when the file cannot be opened, so a missing export reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends every line, the last included, with \n, as the commands print; an empty list gives an empty
// string, matching a command that prints nothing.
QString asOutput(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QLatin1Char('\n');
    return text;
}

QString asOutput(const ResultLines &lines)
{
    return asOutput(lines.toStringList());
}

using RecordFiles::Fields;

Record worker(const Fields &fields) { return RecordFiles::make(WorkerRecord::layout(), fields); }
Record card(const Fields &fields) { return RecordFiles::make(WorkRecord::layout(), fields); }

// Workers in an order unlike the list order, with the cases the match rule tells apart.
QList<Record> workers()
{
    // Èrcoli's 31/02/2017 expiry and Della Valle's empty notice cannot be read, so the expiry list
    // leaves both out; the two multi-word surnames hold the blanks that a blank filter finds.
    return {
        worker({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Codice", "Istruttore"}, {"Categoria", "B1"}, {"Iva", "12345678903"}, {"Familiari", "Lun-Ven mattina"}, {"Prodotti", "Divisa"}, {"Acquisto", "Tempo determinato"}, {"Note", "Patente C"}, {"Recapito", "333 1234567"}, {"Scadenza", "10/06/2017"}, {"Preavviso", "10"}, {"Totale", "1200,00"}, {"Rata", "100,00"}}),
        worker({{"Cognome", "Grossi"}, {"Nome", "Mario Luigi"}, {"Codice", "Segretario"}, {"Categoria", "C2"}, {"Scadenza", "01/01/2015"}, {"Preavviso", "0"}}),
        worker({{"Cognome", "bianco"}, {"Nome", "anna"}, {"Note", "turni di notte"}, {"Scadenza", "10/06/2017"}, {"Preavviso", "9"}}),
        worker({{"Cognome", QString::fromUtf8("Èrcoli")}, {"Nome", "Sara"}, {"Scadenza", "31/02/2017"}, {"Preavviso", "0"}}),
        worker({{"Cognome", "Della Valle Giovanbattista"}, {"Nome", "Maria"}, {"Acquisto", "Tempo indeterminato"}, {"Scadenza", "31/05/2017"}, {"Preavviso", ""}}),
        worker({{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"Scadenza", "31/05/2017"}, {"Preavviso", "0"}}),
    };
}

// Cards of 2017 with a card of 2016, a date in a short form, one date and one total that
// do not convert.
QList<Record> workLog()
{
    // Cards 5 and 6 (31/02/2017 and an empty total) are the ones riepilogo reports as skipped, and
    // Rossi's card of 2016 enters only an interval that reaches back into that year.
    const Fields rossi = {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Recapito", "333 1234567"}};
    const Fields bianchi = {{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"CodFisc", "BNCLCU75B02F205K"}};
    return {
        card(rossi + Fields{{"Data", "01/03/2017"}, {"TotDovuto", "10,50"}, {"Attivita", "Pulizia uffici"}}),
        card(rossi + Fields{{"Data", "15/03/2017"}, {"TotDovuto", "4,25"}, {"Attivita", QString::fromUtf8("Attività di controllo")}}),
        card(bianchi + Fields{{"Data", "31/03/2017"}, {"TotDovuto", "7"}, {"Attivita", "Accoglienza"}}),
        card(bianchi + Fields{{"Data", "01/04/2017"}, {"TotDovuto", "100,00"}, {"Attivita", "Pulizia uffici"}}),
        card(bianchi + Fields{{"Data", "31/02/2017"}, {"TotDovuto", "5,00"}, {"Attivita", "Data sbagliata"}}),
        card(bianchi + Fields{{"Data", "10/03/2017"}, {"TotDovuto", ""}, {"Attivita", "Senza totale"}}),
        card(rossi + Fields{{"Data", "20/12/2016"}, {"TotDovuto", "1,00"}, {"Attivita", "Anno prima"}}),
        card(rossi + Fields{{"Data", "5/3/17"}, {"TotDovuto", "2,00"}, {"Attivita", "Data breve"}}),
        card(rossi + Fields{{"Data", "02/05/2017"}, {"TotDovuto", "10,40"}, {"Attivita", "Maggio uno"}}),
        card(bianchi + Fields{{"Data", "30/05/2017"}, {"TotDovuto", "10,20"}, {"Attivita", "Maggio due"}}),
        card(bianchi + Fields{{"Data", "12/06/2017"}, {"TotDovuto", "99,49"}, {"Attivita", "Giugno"}}),
    };
}

// A folder with Dipendenti.pro and 2017.lav.
struct Archives {
    // dir must stay declared first: the two paths below are built from it in member order.
    QTemporaryDir dir;
    QString workersPath = dir.filePath("Dipendenti.pro");
    QString logPath = dir.filePath("2017.lav");
    Archives()
    {
        // qFatal ends the whole run, since no test using Archives can go on without both files.
        if (!RecordFiles::write(workersPath, workers()) || !RecordFiles::write(logPath, workLog()))
            qFatal("cannot write the fixtures");
    }
};
}

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    // The date rule reads short years and dates without a year against today.
    void init() { Clock::setToday(QDate(2017, 6, 15)); }
    // A null date after each test drops the day fixed by init, which the next test sets again
    // before it runs.
    void cleanup() { Clock::setToday(QDate()); }

    void verificaTellsSoundFromDamaged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        // Two records of 4043 bytes, all zeros, read as two whole cards with exit code 0.
        QByteArray two(2 * 4043, '\0');
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(two);
        f.close();
        // The archive type is taken from the name Dipendenti.pro, which fixes the layout used to
        // cut the bytes into cards.
        Run r = cli({"verifica", path});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("schede: 2\n"));

        // Writing 9 at offset 119 of the second record gives Sesso a length past its width of 1,
        // and ten extra bytes leave a partial record at the end; either damage turns the exit code
        // to 1, and both are reported.
        two[4043 + 119] = char(9);   // Sesso is text[1]
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(two + QByteArray(10, 'x'));
        f.close();
        r = cli({"verifica", path});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.contains("scheda 2: campo Sesso lunghezza 9 oltre la larghezza 1\n"));
        QVERIFY(r.out.contains("byte di scheda incompleta in coda: 10\n"));

        // A year's work log is checked with its own layout.
        const QString log = dir.filePath("2017.lav");
        QFile l(log);
        QVERIFY(l.open(QIODevice::WriteOnly));
        // Sized by WorkRecord's layout: the .lav name selects that layout, so three of its records
        // read as three cards.
        l.write(QByteArray(3 * WorkRecord::layout().size(), '\0'));
        l.close();
        r = cli({"verifica", log});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("schede: 3\n"));

        // A project field filled to its last byte, with no zero, is whole, not damaged.
        const QString projects = dir.filePath("2017.prg");
        QFile p(projects);
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(QByteArray(ProjectRecord::layout().size(), 'x'));
        p.close();
        r = cli({"verifica", projects});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("schede: 1\n"));
    }

    void controllaAnswersAsTheScreens_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("cf") << QStringList{"cf", "rssmra85t10a562s"} << 0 << "Il codice fiscale digitato è VALIDO.\n";
        // The iva answer has no office name, hence "di ."; the command separates sentences with
        // \n\n where the screens use \r\n\r\n.
        QTest::newRow("iva") << QStringList{"iva", "12345678903"} << 0
                             << "Il numero di partita IVA digitato risulta VALIDO.\n\nE' stato rilasciato dall'Ufficio IVA del Comune di .\n";
        // A wrong IBAN exits 1, and the negative answer still goes to standard output.
        QTest::newRow("iban") << QStringList{"iban", "IT60X0542811101000000123457"} << 1 << "Attenzione: l'IBAN digitato è ERRATO!\n";
        QTest::newRow("carta") << QStringList{"carta", "5555555555554444"} << 0
                               << "Il numero di carta di credito 5555555555554444 risulta valido.\n\nLa carta di credito è del tipo MasterCard.\n";
    }
    void controllaAnswersAsTheScreens()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        const Run r = cli(QStringList{"controlla"} + args);
        QCOMPARE(r.out, out);
        QCOMPARE(r.code, code);
    }

    void usageAndFileErrors()
    {
        QTemporaryDir dir;
        // No command, an unknown one, verifica with no archive and an unknown check kind are all
        // usage errors.
        QCOMPARE(cli({}).code, 2);
        QCOMPARE(cli({"boh"}).code, 2);
        QCOMPARE(cli({"verifica"}).code, 2);
        QCOMPARE(cli({"controlla", "pin", "1"}).code, 2);
        // note.txt does not exist either, yet it gives 2, not 3: the type of a name is judged
        // before the file is opened, and only a recognised but missing name is a file error.
        const Run unknown = cli({"verifica", dir.filePath("note.txt")});
        QCOMPARE(unknown.code, 2);
        QVERIFY(unknown.err.contains("non riconosciuto"));
        QCOMPARE(cli({"verifica", dir.filePath("2017.prg")}).code, 3);   // missing: a file error
        QCOMPARE(cli({"verifica", "--bogus"}).code, 2);
        const Run help = cli({"verifica", "--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.startsWith("Uso: veltaro-cli verifica ARCHIVIO"));
    }

    void versionHelpAndCompletion()
    {
        const Run version = cli({"--version"});
        QCOMPARE(version.code, 0);
        // VELTARO_VERSION is pasted into the literal at build time, and only the first line of the
        // output is compared.
        QCOMPARE(version.out.section('\n', 0, 0), QString("veltaro-cli " VELTARO_VERSION));
        QVERIFY(version.out.contains("GPL-3.0-or-later"));
        // Every help names the exit statuses.
        QVERIFY(cli({"--help"}).out.contains("Stato d'uscita:\n  0  riuscito\n"));
        // Each command's own help also lists statuses 2 and 3.
        for (const Cli::Command &c : Cli::commands()) {
            const Run help = cli({c.name, "--help"});
            QCOMPARE(help.code, 0);
            QVERIFY2(help.out.contains("  2  errore d'uso") && help.out.contains("  3  un archivio"), c.name);
        }

        // The completion answers from the same tables.
        QTemporaryDir dir;
        for (const char *name : {"2017.lav", "Dipendenti.pro", "note.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString folder = dir.path() + "/";
        // Each case gives the words typed so far, the last one being completed, and the full
        // expected list. File completion offers only archive names, so note.txt never appears, and
        // an empty expected list means nothing is offered.
        const QList<QPair<QStringList, QStringList>> cases = {
            {{"tr"}, {"trova"}},
            {{"--v"}, {"--version"}},
            {{"controlla", ""}, {"cf", "iva", "iban", "carta"}},
            {{"controlla", "cf", ""}, {}},
            {{"trova", "--Cog"}, {"--Cognome"}},
            {{"riepilogo", "L", "--d"}, {"--dal"}},
            {{"trova", folder}, {folder + "2017.lav", folder + "Dipendenti.pro"}},
            {{"esporta", folder + "20"}, {folder + "2017.lav"}},
            // A command that reads several logs takes one after another; the others one alone.
            {{"orari", folder + "2017.lav", folder + "20"}, {folder + "2017.lav"}},
            {{"riepilogo", folder + "2017.lav", folder + "20"}, {}},
        };
        for (const auto &[words, expected] : cases)
            QCOMPARE(Cli::completions(words), expected);
        // --completa runs the same completion from the command line and prints one candidate per
        // line.
        QCOMPARE(cli({"--completa", "ripristina", "--c"}).out, QString("--cartella\n"));
    }

    void trovaListsAsTheFindScreen_data()
    {
        QTest::addColumn<QStringList>("filters");   // "Field=text", given to the command as "--Field=text"
        QTest::addColumn<int>("count");
        // The archive holds six workers, and each count is the number of lines both the command
        // and Find::search must return.
        QTest::newRow("no filter: every card") << QStringList{} << 6;
        QTest::newRow("substring anywhere") << QStringList{"Cognome=ross"} << 2;
        QTest::newRow("A-Z folded") << QStringList{"Cognome=ROSS"} << 2;
        QTest::newRow("option name in any case") << QStringList{"cognome=ross"} << 2;
        QTest::newRow("both filters must occur") << QStringList{"Cognome=ross", "Nome=luigi"} << 1;
        // The blank is kept as typed, so "mario " misses "Mario" at the end of a name and matches
        // only "Mario Luigi".
        QTest::newRow("trailing blank as typed") << QStringList{"Nome=mario "} << 1;
        QTest::newRow("blanks alone count for nothing") << QStringList{"Cognome=  "} << 6;
        // N is 1 (luigi); the blank occurs in the two surnames made of more words.
        QTest::newRow("a blank filter still adds to M") << QStringList{"Cognome= ", "Nome=luigi"} << 2;
        QTest::newRow("accented capital is not folded") << QStringList{QString::fromUtf8("Cognome=èrc")} << 0;
        QTest::newRow("accented capital as stored") << QStringList{QString::fromUtf8("Cognome=Èrc")} << 1;
        QTest::newRow("Codice is the job") << QStringList{"Codice=istrutt"} << 1;
        QTest::newRow("digits of the VAT number") << QStringList{"Iva=4567"} << 1;
        // Rossi's "Tempo determinato" and Della Valle's "Tempo indeterminato" both contain
        // "tempo".
        QTest::newRow("contract type") << QStringList{"Acquisto=tempo"} << 2;
        QTest::newRow("availability, equipment, notes, category, code")
            << QStringList{"Familiari=ven", "Prodotti=divisa", "Note=patente", "Categoria=b1", "CodFisc=h501"} << 1;
        QTest::newRow("nothing found") << QStringList{"Note=ferie"} << 0;
    }
    void trovaListsAsTheFindScreen()
    {
        QFETCH(QStringList, filters);
        QFETCH(int, count);
        Archives a;
        QStringList args{"trova", a.workersPath};
        QVector<Find::Filter> screen;
        // Each filter goes to the command as --Field=text and is also turned into the Find::Filter
        // the screen would build, matching the box by field name in any case; a name with no box
        // adds no screen filter.
        for (const QString &f : filters) {
            args << "--" + f;
            const QString name = f.section('=', 0, 0), text = f.section('=', 1);
            for (const Find::FilterBox &box : WorkerFind::filters())
                if (box.field.compare(name, Qt::CaseInsensitive) == 0)
                    screen.append({WorkerRecord::layout().indexOf(box.field), text});
        }
        // The expected listing comes from the screen's own search, so the count checks the fixture
        // and the output check ties the command to the screen.
        const Find::Listing expected = Find::search(a.workersPath, WorkerRecord::layout(), screen, WorkerFind::line());
        QVERIFY(expected.ok);
        QCOMPARE(expected.lines.size(), count);

        const Run r = cli(args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(expected.lines));
        QCOMPARE(r.err, QString());
    }

    void trovaKeepsOneResultPerLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        // The note's \r\n stays inside one output line, each of its two characters written as a
        // blank, hence two blanks between the words.
        QVERIFY(RecordFiles::write(path, {worker({{"Cognome", "Neri"}, {"Note", "prima riga\r\nseconda riga"}})}));
        const Run r = cli({"trova", path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.count('\n'), 1);
        QVERIFY(r.out.endsWith("Note: prima riga  seconda riga\n"));
    }

    // A tab or a line break stored inside a field is written as a blank, so that every line
    // of the tab-separated commands keeps its count of fields.
    void tabbedLinesKeepTheirFields()
    {
        QTemporaryDir dir;
        QVERIFY(RecordFiles::write(dir.filePath("2017.lav"),
                                   {card({{"Cognome", "Ros\tsi"}, {"Nome", "Ma\r\nrio"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Data", "01/03/2017"}, {"TotOre", "2,00"}, {"TotDovuto", "10,00"}, {"CodiceProg", "P1"}})}));
        const Run found = cli({"cerca", "ros", "--cartella", dir.path()});
        QCOMPARE(found.code, 0);
        const QStringList lines = found.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        // Four tab-separated fields: the tab stored inside Cognome must not add a fifth.
        QCOMPARE(lines[0].split('\t').size(), 4);
        QVERIFY2(lines[0].section('\t', 3).contains("Ros si"), qPrintable(lines[0]));

        const Run report = cli({"rendiconto", dir.filePath("2017.lav"), "--codice=P1"});
        QCOMPARE(report.code, 0);
        // The report's name column shows the tab as one blank and the \r\n as two.
        QVERIFY2(report.out.contains("\nLAVORATORE\tRSSMRA80A01H501U\tRos si Ma  rio\t1\t2,00\t10,00\n"),
                 qPrintable(report.out));
    }

    void scadenzeListsTheDueContracts_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("surnames");   // in list order
        // On 31/05 Bianchi expires that day with no notice, Grossi expired in 2015, and Rossi's
        // 10/06 expiry falls within its 10 days of notice. Bianco's 10/06 with 9 days of notice
        // comes due only from 01/06, which is the next row.
        QTest::newRow("notice reached and long expired") << QStringList{"--oggi=31/05/2017"} << QDate(2017, 5, 31)
                                                         << QStringList{"Bianchi", "Grossi", "Rossi"};
        QTest::newRow("one day later, short year") << QStringList{"--oggi=1/6/17"} << QDate(2017, 6, 1)
                                                   << QStringList{"Bianchi", "bianco", "Grossi", "Rossi"};
        // With no --oggi the command uses Clock's today, fixed at 15/06/2017 by init.
        QTest::newRow("today by default") << QStringList{} << QDate(2017, 6, 15)
                                          << QStringList{"Bianchi", "bianco", "Grossi", "Rossi"};
    }
    void scadenzeListsTheDueContracts()
    {
        QFETCH(QStringList, options);
        QFETCH(QDate, today);
        QFETCH(QStringList, surnames);
        Archives a;
        // The screen's expiry search gives both the expected lines and the count of unreadable
        // cards; only each line's first word, the surname, is compared to the row.
        const WorkerFind::Expiring expected = WorkerFind::expiring(a.workersPath, today);
        QStringList found;
        for (const QString &l : expected.listing.lines.toStringList())
            found << l.section(' ', 0, 0);
        QCOMPARE(found, surnames);

        const Run r = cli(QStringList{"scadenze", a.workersPath} + options);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(expected.listing.lines));
        // Èrcoli's expiry and Della Valle's notice do not convert.
        QCOMPARE(expected.unreadable, 2);
        // The unreadable count goes to standard error, apart from the listing.
        QCOMPARE(r.err, WorkerFind::unreadableNotice(2) + "\n");
    }

    void riepilogoPrintsTheSummaryAndItsClosingLines_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("box");   // what the screen's code box would hold
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        // March: 10,50 + 4,25 + 7 + 2,00 (the short date 5/3/17) = 23,75 over 4 cards; card 5
        // (31/02) and card 6 (no total) are left out.
        QTest::newRow("March, every worker") << QStringList{"--dal=01/03/2017", "--al=31/03/2017"} << ""
                                             << QDate(2017, 3, 1) << QDate(2017, 3, 31) << 4 << "23,75";
        QTest::newRow("short forms of the date rule") << QStringList{"--dal=1/3/17", "--al=31/3"} << ""
                                                      << QDate(2017, 3, 1) << QDate(2017, 3, 31) << 4 << "23,75";
        // The command's " rssmra " must act as the box holding RSSMRA, leaving Rossi's 10,50 +
        // 4,25 + 2,00 = 16,75 over 3 cards.
        QTest::newRow("part of a code, lower case, blanks around")
            << QStringList{"--dal=01/03/2017", "--al=31/03/2017", "--cf= rssmra "} << "RSSMRA"
            << QDate(2017, 3, 1) << QDate(2017, 3, 31) << 3 << "16,75";
        QTest::newRow("one day, both ends included") << QStringList{"--dal=31/03/2017", "--al=31/03/2017"} << ""
                                                     << QDate(2017, 3, 31) << QDate(2017, 3, 31) << 1 << "7,00";
        // From 01/12/2016 every card with a readable date and total counts, the 1,00 of 2016
        // included: nine cards summing to 244,84.
        QTest::newRow("across the new year") << QStringList{"--dal=01/12/2016", "--al=31/12/2017"} << ""
                                             << QDate(2016, 12, 1) << QDate(2017, 12, 31) << 9 << "244,84";
        QTest::newRow("nobody") << QStringList{"--dal=01/03/2017", "--al=31/03/2017", "--cf=ZZZ"} << "ZZZ"
                                << QDate(2017, 3, 1) << QDate(2017, 3, 31) << 0 << "0,00";
    }
    void riepilogoPrintsTheSummaryAndItsClosingLines()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, box);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, count);
        QFETCH(QString, total);
        Archives a;
        // PaySummary::build is the screen's computation; the command must print its body with the
        // same lines, interval and total.
        const PaySummary::Summary expected = PaySummary::build(a.logPath, {box, start, end});
        QCOMPARE(expected.lines.size(), count);
        QCOMPARE(expected.totalText, total);
        const QString interval = PaySummary::intervalText(Routines::dateText(start), Routines::dateText(end));

        const Run r = cli(QStringList{"riepilogo", a.logPath} + options);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(PaySummary::printBody(expected.lines.toStringList(), interval, expected.totalText)));
        QVERIFY(r.out.endsWith(QString::fromUtf8("TOTALE COMPENSI:           € ") + total + "\n"));
        // Card 5 is Bianchi's, so its bad date is reported only when the filter lets his cards in.
        if (box.isEmpty() || box == "BNCLCU") {
            QVERIFY(r.err.contains("Data della prestazione non valida: scheda n. 5."));
            // Messages on standard error carry plain \n, with no \r.
            QVERIFY(!r.err.contains('\r'));
        }
    }

    void riepilogoReportsTheSkippedCards()
    {
        Archives a;
        // Skipped cards are named by their position in the archive, counting from 1, so 5 and 6
        // are the 31/02 date and the empty total.
        const Run r = cli({"riepilogo", a.logPath, "--dal=01/03/2017", "--al=31/03/2017"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString::fromUtf8("Attenzione: 2 schede dell'archivio non sono state considerate nel riepilogo.\n\n"
                                          "Data della prestazione non valida: scheda n. 5.\n"
                                          "Totale dovuto non valido: scheda n. 6.\n\n"
                                          "Correggere le schede indicate nella schermata di registrazione dei lavori.\n"));
    }

    void statisticheGivesTwelveMonths_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QStringList>("months");   // the months that are not 0
        // Month and year are cut from the date text, so 31/02/2017 counts in February.
        QTest::newRow("year from the file name") << QStringList{} << "2017"
                                                 << QStringList{"Febbraio\t5", "Marzo\t22", "Aprile\t100", "Maggio\t21", "Giugno\t99"};
        QTest::newRow("another year of the same log") << QStringList{"--anno=2016"} << "2016"
                                                      << QStringList{"Dicembre\t1"};
    }
    void statisticheGivesTwelveMonths()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, anno);
        QFETCH(QStringList, months);
        Archives a;
        // With no --anno the command takes 2017 from the name 2017.lav, so both runs must agree
        // with compute for the row's year.
        const MonthlyStats::Stats expected = MonthlyStats::compute(a.logPath, anno);
        QStringList lines, notZero;
        // Rebuilds the twelve lines, label, tab, value, that the command must print; the row lists
        // only the non-zero ones. In 2017 Marzo's 10,50 + 4,25 + 7 = 21,75 shows as 22, Maggio's
        // 10,40 + 10,20 = 20,60 as 21 and Giugno's 99,49 as 99.
        for (int m = 0; m < 12; ++m) {
            const auto label = MonthlyStats::Points[size_t(m)].label;
            lines << QString::fromLatin1(label.data(), qsizetype(label.size())) + '\t' + expected.labels[size_t(m)];
            if (expected.labels[size_t(m)] != "0")
                notZero << lines.last();
        }
        QCOMPARE(notZero, months);

        const Run r = cli(QStringList{"statistiche", a.logPath} + options);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(lines));
        // Only the card of March 2017 without a total is left out: 5/3/17 has no two-digit
        // month, so it is passed over before its total is read.
        QCOMPARE(r.err.isEmpty(), anno != "2017");
        if (anno == "2017")
            QVERIFY(r.err.contains("Totale dovuto non valido: scheda n. 6."));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");   // W: Dipendenti.pro, L: 2017.lav, other names in the same folder
        QTest::addColumn<QString>("message");
        QTest::newRow("trova: field not searched") << QStringList{"trova", "W", "--Sesso=M"} << "campo sconosciuto: --Sesso";
        QTest::newRow("trova: no text") << QStringList{"trova", "W", "--Cognome"} << "indicare il testo da cercare: --Cognome=testo";
        QTest::newRow("trova: field twice") << QStringList{"trova", "W", "--Cognome=a", "--cognome=b"} << "campo ripetuto: --Cognome";
        QTest::newRow("trova: two archives") << QStringList{"trova", "W", "W"} << "indicare un solo archivio";
        QTest::newRow("trova: schedules missing") << QStringList{"trova", "Orari.pro"} << "archivio non trovato";
        QTest::newRow("trova: daily shifts, unknown field") << QStringList{"trova", "2017.ore", "--Lavoratore06=x"}
                                                            << "campo sconosciuto: --Lavoratore06";
        QTest::newRow("trova: weekly shifts, times not searched") << QStringList{"trova", "2017.set", "--Inizio01=08"}
                                                                  << "campo sconosciuto: --Inizio01";
        QTest::newRow("trova: projects, phases not searched") << QStringList{"trova", "2017.prg", "--Fasi=x"}
                                                              << "campo sconosciuto: --Fasi";
        QTest::newRow("trova: work log, total not searched") << QStringList{"trova", "L", "--TotDovuto=1"}
                                                             << "campo sconosciuto: --TotDovuto";
        QTest::newRow("scaduti: work log") << QStringList{"scaduti", "L"} << "non è un archivio dei progetti";
        QTest::newRow("scaduti: missing") << QStringList{"scaduti", "2017.prg"} << "archivio non trovato";
        QTest::newRow("incompleti: workers") << QStringList{"incompleti", "W"} << "non è un registro dei lavori";
        QTest::newRow("rtf: card zero") << QStringList{"rtf", "2017.prg", "0", "x.rtf"} << "numero di scheda non valido";
        QTest::newRow("trova: not an archive") << QStringList{"trova", "note.txt"} << "tipo di archivio non riconosciuto";
        QTest::newRow("trova: missing") << QStringList{"trova", "sub/Dipendenti.pro"} << "archivio non trovato";
        QTest::newRow("scadenze: work log") << QStringList{"scadenze", "L"} << "non è un archivio dei lavoratori";
        // Impossible days such as 31/02 and 31/04 are refused as dates, and the message quotes the
        // text given.
        QTest::newRow("scadenze: 31 February") << QStringList{"scadenze", "W", "--oggi=31/02/2017"}
                                               << "data non valida in --oggi: \"31/02/2017\"";
        QTest::newRow("scadenze: words") << QStringList{"scadenze", "W", "--oggi=domani"} << "data non valida in --oggi";
        QTest::newRow("cerca: folder without its name") << QStringList{"cerca", "ro", "--cartella"} << "indicare il valore: --cartella=...";
        QTest::newRow("scadenze: no value") << QStringList{"scadenze", "W", "--oggi"} << "indicare il valore: --oggi=...";
        QTest::newRow("scadenze: unknown option") << QStringList{"scadenze", "W", "--dal=01/01/2017"} << "opzione sconosciuta: --dal";
        QTest::newRow("scadenze: missing") << QStringList{"scadenze", "sub/Dipendenti.pro"} << "archivio non trovato";
        // An interval needs both ends, and an end before its start is refused with both dates in
        // the message.
        QTest::newRow("riepilogo: no end") << QStringList{"riepilogo", "L", "--dal=01/03/2017"} << "indicare l'intervallo";
        QTest::newRow("riepilogo: 31 April") << QStringList{"riepilogo", "L", "--dal=31/04/2017", "--al=30/04/2017"}
                                             << "data non valida in --dal: \"31/04/2017\"";
        QTest::newRow("riepilogo: empty end") << QStringList{"riepilogo", "L", "--dal=01/04/2017", "--al="}
                                              << "data non valida in --al: \"\"";
        QTest::newRow("riepilogo: end first") << QStringList{"riepilogo", "L", "--dal=02/03/2017", "--al=01/03/2017"}
                                              << QString::fromUtf8("la data di fine intervallo (01/03/2017) non può essere "
                                                                   "anteriore a quella di inizio intervallo (02/03/2017)");
        QTest::newRow("riepilogo: start twice") << QStringList{"riepilogo", "L", "--dal=01/03/2017", "--dal=02/03/2017", "--al=31/03/2017"}
                                                << "opzione ripetuta: --dal";
        QTest::newRow("riepilogo: code too long") << QStringList{"riepilogo", "L", "--dal=01/03/2017", "--al=31/03/2017", "--cf=RSSMRA80A01H501UX"}
                                                  << "al massimo 16 caratteri";
        QTest::newRow("riepilogo: worker archive") << QStringList{"riepilogo", "W", "--dal=01/03/2017", "--al=31/03/2017"}
                                                   << "non è un registro dei lavori";
        QTest::newRow("riepilogo: missing") << QStringList{"riepilogo", "2018.lav", "--dal=01/03/2018", "--al=31/03/2018"}
                                            << "archivio non trovato";
        QTest::newRow("statistiche: two digits") << QStringList{"statistiche", "L", "--anno=17"} << "anno non valido: \"17\"";
        QTest::newRow("statistiche: not digits") << QStringList{"statistiche", "L", "--anno=20a7"} << "anno non valido";
        // A name with no year and no --anno is a usage error even though registro.lav does not
        // exist, so the year is asked for before the file is looked at.
        QTest::newRow("statistiche: no year in the name") << QStringList{"statistiche", "registro.lav"} << "--anno=AAAA";
        QTest::newRow("statistiche: missing") << QStringList{"statistiche", "2018.lav"} << "archivio non trovato";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Archives a;
        // Every word after the command that is not an option becomes a path: W and L the two
        // archives, any other name a file in the temporary folder, so missing archives are looked
        // for there.
        for (QString &arg : args)
            if (!arg.startsWith("--") && arg != args.first())
                arg = arg == "W" ? a.workersPath : arg == "L" ? a.logPath
                                                              : a.dir.filePath(arg);
        // The folder's listing before the run; compared after it, it shows nothing was created.
        const QStringList before = QDir(a.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Run r = cli(args);
        // A missing archive is a file error, the rest are usage errors.
        QCOMPARE(r.code, message == "archivio non trovato" ? 3 : 2);
        QCOMPARE(r.out, QString());
        // Every refusal begins with the program and command name and prints nothing on standard
        // output.
        QVERIFY2(r.err.startsWith("veltaro-cli " + args.first() + ": "), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Only reading: a refused or missing archive is never created.
        QCOMPARE(QDir(a.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // Every option takes its value after "=" or as the next word, as command lines here do;
    // an option a command does not know is refused by its name.
    void optionsTakeTheirValueEitherWay_data()
    {
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("apart");
        QTest::newRow("trova") << QStringList{"trova", "W", "--Cognome=ross"} << QStringList{"trova", "W", "--Cognome", "ross"};
        QTest::newRow("riepilogo") << QStringList{"riepilogo", "L", "--dal=01/03/2017", "--al=31/03/2017"}
                                   << QStringList{"riepilogo", "L", "--dal", "01/03/2017", "--al", "31/03/2017"};
        QTest::newRow("esporta") << QStringList{"esporta", "W", "--file=E/uno.xls"} << QStringList{"esporta", "--file", "E/uno.xls", "W"};
        QTest::newRow("ripristina") << QStringList{"ripristina", "--cartella=D"} << QStringList{"ripristina", "--cartella", "D"};
    }
    void optionsTakeTheirValueEitherWay()
    {
        QFETCH(QStringList, joined);
        QFETCH(QStringList, apart);
        Archives a;
        QVERIFY(QDir(a.dir.path()).mkpath("E"));
        // Rewrites the row's words: W and L into the archives, E/ into the subfolder made above
        // and D into the temporary folder itself, both as a whole word and after =.
        const auto place = [&](QStringList args) {
            for (QString &arg : args) {
                if (arg == "W" || arg == "L")
                    arg = arg == "W" ? a.workersPath : a.logPath;
                arg.replace("=E/", "=" + a.dir.path() + "/E/").replace(QRegularExpression("^E/"), a.dir.path() + "/E/");
                arg.replace(QRegularExpression("^D$"), a.dir.path()).replace("=D", "=" + a.dir.path());
            }
            return args;
        };
        const Run one = cli(place(joined));
        // The export written by the first run is kept and then removed, so the second run must
        // write it again and the two files' bytes are compared.
        const QByteArray first = QFile(a.dir.path() + "/E/uno.xls").exists() ? readAll(a.dir.path() + "/E/uno.xls") : QByteArray();
        QFile::remove(a.dir.path() + "/E/uno.xls");
        const Run two = cli(place(apart));
        QCOMPARE(two.code, 0);
        QCOMPARE(two.err, one.err);
        QCOMPARE(two.out, one.out);
        QCOMPARE(one.code, 0);
        if (joined.first() == "esporta")
            QCOMPARE(readAll(a.dir.path() + "/E/uno.xls"), first);
    }

    void unknownOptionsAreNamed_data()
    {
        QTest::addColumn<QStringList>("args");
        // --forza is refused wherever a command does not take it, with a value, without one, or
        // followed by a word.
        QTest::newRow("verifica") << QStringList{"verifica", "W", "--forza"};
        QTest::newRow("controlla") << QStringList{"controlla", "cf", "RSSMRA80A01H501U", "--forza=1"};
        QTest::newRow("rtf") << QStringList{"rtf", "2017.prg", "1", "x.rtf", "--forza"};
        QTest::newRow("scadenze") << QStringList{"scadenze", "W", "--forza", "sì"};
    }
    void unknownOptionsAreNamed()
    {
        QFETCH(QStringList, args);
        Archives a;
        if (args.at(1) == "W")
            args[1] = a.workersPath;
        const Run r = cli(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("opzione sconosciuta: --forza"), qPrintable(r.err));
    }

    // The desktop program reads its options as the command line does: an unknown one, or one
    // without its value, is a usage error before any window opens.
    void programRefusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus=1"} << "opzione sconosciuta: --bogus=1";
        QTest::newRow("guide without its file") << QStringList{"--scrivi-guida"} << "indicare il file: --scrivi-guida FILE";
        QTest::newRow("folder without its value") << QStringList{"--cartella"} << "indicare la cartella: --cartella DIR";
        QTest::newRow("folder followed by an option") << QStringList{"--cartella", "--misura-avvio"}
                                                      << "indicare la cartella: --cartella DIR";
    }
    void programRefusesBadOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the desktop program start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(VELTARO_PATH, args);
        // The program gets 15 seconds to refuse; one still running after that has opened, and is
        // killed so the test cannot hang.
        const bool ended = program.waitForFinished(15000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program opened instead of refusing");
        QCOMPARE(program.exitCode(), 2);
        // After whatever Qt itself may have had to say.
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // Qt may write its own lines first, so the message must either end standard error after a
        // line break or be all of it.
        QVERIFY2(err.endsWith("\nveltaro: " + message + "\nveltaro --help descrive le opzioni.\n")
                     || err == "veltaro: " + message + "\nveltaro --help descrive le opzioni.\n",
                 qPrintable(err));
        // Nothing made in the folder it was started from.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void projectsAndWorksAsTheScreens()
    {
        QTemporaryDir dir;
        const QString prg = dir.filePath("2017.prg"), lav = dir.filePath("2017.lav");
        const auto project = [](const Fields &f) { return RecordFiles::make(ProjectRecord::layout(), f); };
        // Zeta's 14/06 and Beta's 01/01 are past on 15/06 and Alfa's 31/02 cannot be read; "rossi"
        // matches both Rossi and ROSSINI.
        const QList<Record> projects = {
            project({{"Nome", "Zeta {x}"}, {"DataScade", "14/06/2017"}, {"Terminato", "No"}, {"Responsabile", "Rossi"}, {"Fasi", "a\r\nb"}}),
            project({{"Nome", "Alfa"}, {"DataScade", "31/02/2017"}, {"Terminato", "No"}, {"Responsabile", "ROSSINI"}}),
            project({{"Nome", "Beta"}, {"DataScade", "01/01/2017"}, {"Terminato", "No"}, {"Responsabile", "Bianchi"}}),
        };
        QVERIFY(RecordFiles::write(prg, projects));
        // Only the first card is marked incomplete, and only Rossi's is in March; Grossi also
        // contains "ros" but is dated in April.
        QVERIFY(RecordFiles::write(lav, {card({{"Attivita", "Pulizia"}, {"Cognome", "Rossi"}, {"Data", "02/03/2017"}, {"Incompleto", "S\u00ec"}}),
                                         card({{"Attivita", "Custodia"}, {"Cognome", "Grossi"}, {"Data", "02/04/2017"}, {"Incompleto", "No"}})}));
        const auto search = [](const QString &path, const RecordLayout &layout, const QVector<Find::Filter> &f,
                               const Find::LineBuilder &line) { return asOutput(Find::search(path, layout, f, line).lines); };

        Run r = cli({"trova", prg, "--Responsabile=rossi"});
        QCOMPARE(r.out, search(prg, ProjectRecord::layout(), {{ProjectRecord::layout().indexOf("Responsabile"), "rossi"}},
                               ProjectFind::line()));
        QCOMPARE(r.out.count('\n'), 2);
        r = cli({"trova", lav, "--Cognome=ros", "--Data=/03/"});
        QCOMPARE(r.out, search(lav, WorkRecord::layout(),
                               {{WorkRecord::layout().indexOf("Cognome"), "ros"}, {WorkRecord::layout().indexOf("Data"), "/03/"}},
                               WorkFind::line()));
        QCOMPARE(r.out.count('\n'), 1);

        r = cli({"scaduti", prg, "--oggi=15/06/2017"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(ProjectFind::expired(prg, QDate(2017, 6, 15)).listing.lines));
        QCOMPARE(r.out.count('\n'), 2);
        // Alfa's unreadable date is reported on standard error, not counted among the two expired
        // projects.
        QVERIFY(r.err.contains("1 scheda non è stata inclusa"));

        r = cli({"incompleti", lav});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, asOutput(WorkFind::incomplete(lav).lines));
        QVERIFY(r.out.startsWith("Pulizia "));
        QCOMPARE(r.out.count('\n'), 1);

        const QString rtf = dir.filePath("scheda.rtf");
        // Card numbers count from 1: card 1 is the first project, and the file must equal
        // ProjectRtf::document of it byte for byte, while card 4 of three is a usage error.
        r = cli({"rtf", prg, "1", rtf});
        QCOMPARE(r.code, 0);
        QFile written(rtf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), ProjectRtf::document(projects.first()));
        r = cli({"rtf", prg, "4", rtf});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("la scheda 4 non esiste"));
    }

    void ripristinaListsAndRestores()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + '/';
        QVERIFY(RecordFiles::write(data + "Dipendenti.pro", {worker({{"Cognome", "Rossi"}})}));
        // Two backups a day apart, the second taken after a second worker was added.
        const QDateTime start(QDate(2017, 6, 15), QTime(8, 30));
        QVERIFY(Backup::run(data, start).status == Backup::Outcome::Made);
        QVERIFY(RecordFiles::write(data + "Dipendenti.pro", {worker({{"Cognome", "Rossi"}}), worker({{"Cognome", "Verdi"}})}));
        QVERIFY(Backup::run(data, start.addDays(1)).status == Backup::Outcome::Made);
        const QString folder = "--cartella=" + dir.path();

        Run r = cli({"ripristina", folder});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Cartella dei dati: " + data), qPrintable(r.out));
        // Newest first: number 1 is the copy of the 16th with two records (8086 bytes), number 2
        // the copy of the 15th with one (4043 bytes).
        QVERIFY2(r.out.contains("  1  2017-06-16_083000  Dipendenti.pro (8086 byte)\n"
                                "  2  2017-06-15_083000  Dipendenti.pro (4043 byte)\n"),
                 qPrintable(r.out));

        r = cli({"ripristina", "2", folder});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Ripristinato: Dipendenti.pro"), qPrintable(r.out));
        QCOMPARE(QFileInfo(data + "Dipendenti.pro").size(), 4043);
        // Restoring sets the current archives aside as a third copy before copy 2 is put back.
        QCOMPARE(Backup::list(data).size(), 3);   // the archives found before, kept aside

        r = cli({"ripristina", "7", folder});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains("non c'è la copia numero 7 (copie: 3)"));
        // A copy named by its time stamp that does not exist is a file error, and the archive
        // keeps its restored size.
        r = cli({"ripristina", "2017-01-01_000000", folder});
        QCOMPARE(r.code, 3);   // as a missing archive
        QVERIFY(r.err.contains("copia di sicurezza non trovata: 2017-01-01_000000"));
        QCOMPARE(QFileInfo(data + "Dipendenti.pro").size(), 4043);
        r = cli({"ripristina", "--cartella=" + dir.path() + "/none"});
        QCOMPARE(r.code, 3);
        QVERIFY(r.err.contains("cartella dei dati non trovata"));
    }

    // The open program marks its data folder; a restore refuses while the mark is held, on
    // any computer, unless forced, and the mark goes with the program however it ends.
    void ripristinaWaitsForTheProgramToClose()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + '/';
        QVERIFY(RecordFiles::write(data + "Dipendenti.pro", {worker({{"Cognome", "Rossi"}})}));
        QVERIFY(Backup::run(data, QDateTime(QDate(2017, 6, 15), QTime(8, 30))).status == Backup::Outcome::Made);
        const QString folder = "--cartella=" + dir.path();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(VELTARO_PATH, {"--cartella", dir.path()});
        QVERIFY(program.waitForStarted());
        // Asked without holding on between the questions, so the program is never kept out.
        const auto marked = [&] {
            FolderLock probe;
            return !probe.acquire(data, FolderLock::Kind::Exclusive) && probe.busy();
        };
        // Waits up to 20 seconds for the started program to place its mark.
        QTRY_VERIFY_WITH_TIMEOUT(marked(), 20000);

        Run r = cli({"ripristina", "1", folder});
        QCOMPARE(r.code, 3);   // the archives cannot be written now
        QVERIFY2(r.err.contains("la cartella dei dati è in uso") && r.err.contains("--forza"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(Backup::list(data).size(), 1);   // nothing set aside, nothing restored
        // Listing reads only: it is never refused.
        QCOMPARE(cli({"ripristina", folder}).code, 0);

        // --forza goes ahead while the program still holds the mark; the next two runs place the
        // flag after the number and at the end.
        r = cli({"ripristina", "--forza", "1", folder});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Ripristinato: Dipendenti.pro"), qPrintable(r.out));
        // The flag needs no value, wherever it stands.
        QTest::qWait(1100);
        r = cli({"ripristina", "1", "--forza", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QTest::qWait(1100);
        r = cli({"ripristina", "1", folder, "--forza"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        ::kill(pid_t(program.processId()), SIGKILL);
        // SIGKILL leaves the program no chance to remove its mark itself, so the restore without
        // --forza that follows shows the mark does not outlive the process.
        QVERIFY(program.waitForFinished());
        QTest::qWait(1100);   // the copy set aside is named by the second
        r = cli({"ripristina", "1", folder});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // The built program imports a sheet into the registry: the report, the notice naming the
    // backup to put back, and that backup holding the registry as it was.
    void importaWritesAfterItsBackup()
    {
        Archives a;
        const QByteArray before = readAll(a.workersPath);
        const QString sheet = a.dir.filePath("nuovi.csv");
        QFile f(sheet);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Row 2 is acceptable and row 3 (Neri) is rejected over its expiry date.
        f.write("Cognome e nome;Data assunzione;Prossima scadenza;Giorni di preavviso;Compenso totale\r\n"
                "De Luca Anna;01/01/2017;31/12/2017;10;1.200,50\r\n"
                "Neri Ugo;01/01/2017;31/12/2016;10;0\r\n");
        f.close();
        QProcess p;
        p.start(VELTARO_CLI_PATH, {"importa", a.workersPath, sheet});
        QVERIFY(p.waitForFinished());
        // Without --parziale one bad row rejects the whole sheet: exit 1, and the registry is byte
        // for byte as before.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardOutput().contains("Riga 3, \xC2\xABProssima scadenza\xC2\xBB: la data di scadenza"));
        QCOMPARE(readAll(a.workersPath), before);

        // With --parziale the good row is written and the bad one reported, still with exit 1; a
        // backup is made before the write and the output names the restore command for it.
        p.start(VELTARO_CLI_PATH, {"importa", a.workersPath, sheet, "--parziale"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 1);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains("Schede aggiunte: 1, aggiornate: 0, già presenti e lasciate come erano: 0, righe rifiutate: 1."), qPrintable(out));
        const QList<Backup::Entry> copies = Backup::list(a.dir.path() + '/');
        QCOMPARE(copies.size(), 1);
        QVERIFY(out.contains("veltaro-cli ripristina " + copies.first().name));
        QCOMPARE(readAll(a.dir.filePath("Backup/" + copies.first().name + "/Dipendenti.pro")), before);
        // The added card is the bytes past the old file's end, so the new record must be appended
        // after the existing ones.
        const Record added = [&] {
            Record r(WorkerRecord::layout());
            r.bytes() = readAll(a.workersPath).mid(before.size());
            return r;
        }();
        QCOMPARE(added.get("Cognome"), "De");   // the surname is the first word unless the screen moves the split
        QCOMPARE(added.get("Nome"), "Luca Anna");
        // The sheet's 1.200,50 is stored as 1200,50, without the thousands separator.
        QCOMPARE(added.get("Totale"), "1200,50");
    }

    void everyCommandHasItsHelp_data()
    {
        QTest::addColumn<QString>("name");
        // One row per command, so any command in Cli::commands is checked with no change here.
        for (const Cli::Command &c : Cli::commands())
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }
    void everyCommandHasItsHelp()
    {
        QFETCH(QString, name);
        const Run r = cli({name, "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("Uso: veltaro-cli " + name + " "));
        // The general help must list the command on its own line, indented two spaces.
        QVERIFY(cli({"--help"}).out.contains("\n  " + name + " "));
    }

    // The program itself: UTF-8 on its standard output, every line across many buffer fills,
    // and a write that fails is an error.
    void programWritesUtf8AndNoticesFailedWrites()
    {
        Archives a;
        QProcess p;
        p.start(VELTARO_CLI_PATH, {"riepilogo", a.logPath, "--dal=01/03/2017", "--al=31/03/2017"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        // The bytes are searched raw, so the test fails if the output is in any encoding other
        // than UTF-8.
        QVERIFY(out.contains("Attivit\xC3\xA0 di controllo"));
        QVERIFY(out.contains("Tot. \xE2\x82\xAC 10,50"));
        const PaySummary::Summary march = PaySummary::build(a.logPath, {"", QDate(2017, 3, 1), QDate(2017, 3, 31)});
        // The whole output must equal the summary body built from the same data with the March
        // interval text.
        QCOMPARE(QString::fromUtf8(out), asOutput(PaySummary::printBody(march.lines.toStringList(),
                                                                        "Dal   01/03/2017   al   31/03/2017", march.totalText)));

        QTemporaryDir dir;
        const QString many = dir.filePath("Dipendenti.pro");
        QList<Record> cards;
        // 8000 cards with 120-character notes make more than 1 << 20 = 1048576 characters of
        // output, so the listing spans many pipe buffer fills and no line may be lost.
        for (int i = 0; i < 8000; ++i)
            cards << worker({{"Cognome", QString::fromUtf8("Città%1").arg(i % 97)}, {"Nome", QString::number(i)}, {"Note", QString(120, QLatin1Char('n'))}});
        QVERIFY(RecordFiles::write(many, cards));
        p.start(VELTARO_CLI_PATH, {"trova", many});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QString listed = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(listed.size() > 1 << 20);
        QCOMPARE(listed, asOutput(Find::search(many, WorkerRecord::layout(), {}, WorkerFind::line()).lines));

        // Writes to /dev/full fail on Linux, so the listing cannot be written and the command must
        // exit 3 and say so.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        p.setStandardOutputFile("/dev/full");
        p.start(VELTARO_CLI_PATH, {"trova", many});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 3);
        QVERIFY(p.readAllStandardError().contains("scrittura dei risultati non riuscita"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
