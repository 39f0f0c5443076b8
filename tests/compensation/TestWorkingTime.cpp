#include "cli/Cli.h"
#include "compensation/WorkingTime.h"
#include "framework/Clock.h"
#include "support/CliRun.h"
#include "support/RecordFiles.h"
#include "worklog/WorkRecord.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
using CliRun::Run;
using CliRun::cli;

// One work: who, the day, and the times as the four boxes hold them.
struct Work {
    QString who;   // "A" or "B"
    QString data;
    QString from, to;   // "hh:mm"
};

Record card(const Work &w)
{
    const bool a = w.who == "A";
    return RecordFiles::make(WorkRecord::layout(),
                             {{"Cognome", a ? "Rossi" : "Verdi"},
                              {"Nome", a ? "Mario" : "Anna"},
                              {"CodFisc", a ? "rssmra80a01h501u " : "VRDANN90C43L219K"},
                              {"Data", w.data},
                              {"DaOre", w.from.section(':', 0, 0)},
                              {"DaMin", w.from.section(':', 1, 1)},
                              {"AOre", w.to.section(':', 0, 0)},
                              {"AMin", w.to.section(':', 1, 1)}});
}

bool writeWorks(const QString &path, const QList<Work> &works)
{
    QList<Record> cards;
    for (const Work &w : works)
        cards << card(w);
    return RecordFiles::write(path, cards);
}

// The line the command writes for a finding of worker A or B.
QString finding(const QString &who, const QString &date, const QString &rule, const QString &figures,
                const QString &cards)
{
    const bool a = who == "A";
    return QStringList{a ? "RSSMRA80A01H501U" : "VRDANN90C43L219K", a ? "Rossi Mario" : "Verdi Anna", date, rule,
                       figures, cards}
        .join('\t');
}

// Every day of [first, last] from `from` to `to`, for worker A.
QList<Work> daily(const QDate &first, const QDate &last, const QString &from, const QString &to, bool weekdaysOnly = false)
{
    QList<Work> works;
    for (QDate d = first; d <= last; d = d.addDays(1))
        if (!weekdaysOnly || d.dayOfWeek() <= 5)
            works << Work{"A", d.toString("dd/MM/yyyy"), from, to};
    return works;
}

// "2025.lav 1, 2, 3": cards first..last of the log.
QString numbers(int first, int last)
{
    QStringList n;
    for (int i = first; i <= last; ++i)
        n << QString::number(i);
    return "2025.lav " + n.join(", ");
}
}

// The working-time check, through the command line: each rule just met and just broken, with
// the lines it must write worked out here from the works written.
class TestWorkingTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Clock::setToday(QDate(2025, 6, 1)); }

    void rulesJustMetAndJustBroken_data()
    {
        QTest::addColumn<QList<Work>>("works");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("daily rest 10 h 59")
            << QList<Work>{{"A", "02/01/2025", "08:00", "17:00"}, {"A", "03/01/2025", "03:59", "12:00"}} << QStringList{}
            << QStringList{finding("A", "03/01/2025", "riposo giornaliero", "10,98 ore di riposo", "2025.lav 1, 2")};
        QTest::newRow("daily rest 11 h 00")
            << QList<Work>{{"A", "02/01/2025", "08:00", "17:00"}, {"A", "03/01/2025", "04:00", "12:00"}} << QStringList{}
            << QStringList{};
        // The lunch break of a split shift is no missed rest when the night is long enough.
        QTest::newRow("split shift")
            << QList<Work>{{"A", "07/01/2025", "08:00", "12:00"}, {"A", "07/01/2025", "14:00", "18:00"}, {"A", "08/01/2025", "08:00", "12:00"}}
            << QStringList{} << QStringList{};
        // Fourteen and a half hours from the first start leave only 9 h 30 free in those 24
        // hours, though the night that follows is long: the day is dated, by its first work.
        QTest::newRow("day too long")
            << QList<Work>{{"A", "20/01/2025", "06:00", "12:00"}, {"A", "20/01/2025", "12:30", "20:30"}, {"A", "21/01/2025", "10:00", "12:00"}}
            << QStringList{}
            << QStringList{finding("A", "20/01/2025", "riposo giornaliero", "9,50 ore di riposo", "2025.lav 1, 2")};
        // 22:00 to 06:00 ends on the next day: an hour booked twice, then 7 hours of rest.
        QTest::newRow("night shift")
            << QList<Work>{{"A", "11/01/2025", "14:00", "22:00"}, {"A", "10/01/2025", "22:00", "06:00"}, {"A", "11/01/2025", "05:00", "07:00"}}
            << QStringList{}
            << QStringList{finding("A", "11/01/2025", "sovrapposizione", "1,00 ore sovrapposte", "2025.lav 2, 3"),
                           finding("A", "11/01/2025", "riposo giornaliero", "7,00 ore di riposo", "2025.lav 3, 1")};
        QTest::newRow("one worker booked twice, two workers at once")
            << QList<Work>{{"A", "15/01/2025", "09:00", "12:00"}, {"B", "15/01/2025", "11:00", "13:00"}, {"A", "15/01/2025", "11:30", "13:00"}}
            << QStringList{}
            << QStringList{finding("A", "15/01/2025", "sovrapposizione", "0,50 ore sovrapposte", "2025.lav 1, 3")};

        QList<Work> week = daily(QDate(2025, 1, 6), QDate(2025, 1, 11), "08:00", "16:00");
        QTest::newRow("48 hours in a week") << week << QStringList{} << QStringList{};
        week[5].to = "16:15";
        QTest::newRow("48 hours 15 in a week")
            << week << QStringList{} << QStringList{finding("A", "06/01/2025", "ore settimanali", "48,25 ore", numbers(1, 6))};

        // Twelve hours every day from Monday 3 to Monday 10 February: the 7 days from the 3rd
        // and from the 4th have no 24 hours free, one finding; the week from the 3rd has 84
        // hours.
        const QList<Work> everyDay = daily(QDate(2025, 2, 3), QDate(2025, 2, 10), "08:00", "20:00");
        const QStringList month{"--dal=01/02/2025", "--al=31/03/2025"};
        QTest::newRow("weekly rest")
            << everyDay << month
            << QStringList{finding("A", "03/02/2025", "riposo settimanale", "12,00 ore di riposo", numbers(1, 7)),
                           finding("A", "03/02/2025", "ore settimanali", "84,00 ore", numbers(1, 7))};
        QTest::newRow("weekly rest threshold met")
            << everyDay << QStringList(month) + QStringList{"--riposo-settimanale=12", "--ore-settimanali=84"}
            << QStringList{};

        // Ten hours on every weekday of February: 50 hours a week, and as much on average
        // over a reference period of one month.
        QStringList heavy;
        for (int w = 0; w < 4; ++w)
            heavy << finding("A", QDate(2025, 2, 3 + 7 * w).toString("dd/MM/yyyy"), "ore settimanali", "50,00 ore",
                             numbers(1 + 5 * w, 5 + 5 * w));
        heavy.insert(0, finding("A", "01/02/2025", "ore settimanali", "50,00 ore in media fino al 28/02/2025", ""));
        QTest::newRow("average over the reference period")
            << daily(QDate(2025, 2, 1), QDate(2025, 2, 28), "08:00", "18:00", true)
            << QStringList{"--dal=01/02/2025", "--al=28/02/2025", "--periodo=1"} << heavy;
        QTest::newRow("average within the limit")
            << daily(QDate(2025, 2, 1), QDate(2025, 2, 28), "08:00", "18:00", true)
            << QStringList{"--dal=01/02/2025", "--al=28/02/2025", "--periodo=1", "--ore-settimanali=50"} << QStringList{};
    }
    void rulesJustMetAndJustBroken()
    {
        QFETCH(QList<Work>, works);
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString log = dir.filePath("2025.lav");
        QVERIFY(writeWorks(log, works));
        const Run r = cli(QStringList{"orari", log} + options);
        QCOMPARE(r.out, expected.isEmpty() ? QString() : expected.join('\n') + '\n');
        // The screen, the export and the print take the same fields as the command's lines.
        WorkingTime::Request request{{log}, QDate(2025, 1, 1), QDate(2025, 12, 31), QString(), {}};
        if (options.contains("--dal=01/02/2025"))
            request = {{log}, QDate(2025, 2, 1), QDate(2025, 2, 28), QString(), {48 * 60, 24 * 60, 48 * 60, 1}};
        const WorkingTime::Result result = WorkingTime::check(request);
        const ResultLines lines = WorkingTime::tabbedLines(result);
        QCOMPARE(lines.size(), qsizetype(result.findings.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), WorkingTime::fields(result.findings[size_t(i)], result).join('\t'));
        QCOMPARE(r.code, expected.isEmpty() ? 0 : 1);
        QCOMPARE(r.err, QString());
    }

    // Works before the period are read to judge a rest that crosses its first day, whether
    // they sit in the same log or in the previous year's, given or lying beside it.
    void restAcrossThePeriodsFirstDay()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("2025.lav");
        QVERIFY(writeWorks(log, {{"A", "27/02/2025", "14:00", "22:00"},
                                 {"A", "28/02/2025", "06:00", "22:00"},
                                 {"A", "01/03/2025", "06:00", "14:00"}}));
        const Run r = cli({"orari", log, "--dal=01/03/2025", "--al=31/03/2025"});
        // The short rest of the 28th lies before the period: not a finding.
        QCOMPARE(r.out, finding("A", "01/03/2025", "riposo giornaliero", "8,00 ore di riposo", "2025.lav 2, 3") + '\n');
        QCOMPARE(r.code, 1);

        const QString before = dir.filePath("2024.lav");
        QVERIFY(writeWorks(before, {{"A", "31/12/2024", "14:00", "23:00"}, {"B", "30/12/2024", "08:00", "12:00"}}));
        QVERIFY(writeWorks(log, {{"B", "02/01/2025", "08:00", "12:00"}, {"A", "01/01/2025", "07:00", "15:00"}}));
        const QString expected =
            finding("A", "01/01/2025", "riposo giornaliero", "8,00 ore di riposo", "2024.lav 1; 2025.lav 2") + '\n';
        QCOMPARE(cli({"orari", log, "--dal=01/01/2025", "--al=31/01/2025"}).out, expected);
        QCOMPARE(cli({"orari", log}).out, expected);   // the whole year of the log
        // Both logs given: both years are the period, and the 2024 cards count as works too.
        const Run both = cli({"orari", before, log});
        QCOMPARE(both.out, expected);
        // A log named twice is read once: its works are not booked twice.
        QCOMPARE(cli({"orari", log, dir.filePath("./2025.lav")}).out, expected);
        QVERIFY(QFile::remove(before));
        QCOMPARE(cli({"orari", log}).code, 0);
    }

    void workerFilterAndCardsLeftOut()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("2025.lav");
        QList<Record> cards;
        for (const Work &w : QList<Work>{{"A", "05/05/2025", "09:00", "12:00"},
                                         {"A", "05/05/2025", "10:00", "11:00"},
                                         {"B", "05/05/2025", "09:00", "12:00"},
                                         {"B", "05/05/2025", "10:00", "11:00"},
                                         {"A", "06/05/2025", "25:00", "11:00"},
                                         {"A", "06/05/2025", "10:00", "10:00"},
                                         {"A", "31/02/2025", "10:00", "11:00"}})
            cards << card(w);
        QVERIFY(RecordFiles::write(log, cards));
        const Run r = cli({"orari", log, "--cf=h501"});
        QCOMPARE(r.out, finding("A", "05/05/2025", "sovrapposizione", "1,00 ore sovrapposte", "2025.lav 1, 2") + '\n');
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("3 schede dell'archivio non sono state considerate"), qPrintable(r.err));
        QVERIFY(r.err.contains("Data della prestazione non valida: 2025.lav scheda n. 7."));
        QVERIFY(r.err.contains("o inizio uguale alla fine: 2025.lav schede n. 5, 6."));
    }

    void usageAndFileErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no log") << QStringList{} << 2 << "indicare almeno un registro";
        QTest::newRow("not a log") << QStringList{"Dipendenti.pro"} << 2 << "non è un registro";
        QTest::newRow("year from no name") << QStringList{"lavori.lav"} << 2 << "il nome del file non indica l'anno";
        QTest::newRow("half a period") << QStringList{"2025.lav", "--dal=01/01/2025"} << 2 << "--al=";
        QTest::newRow("end before start") << QStringList{"2025.lav", "--dal=02/01/2025", "--al=01/01/2025"} << 2
                                          << "non può essere anteriore";
        QTest::newRow("hours") << QStringList{"2025.lav", "--riposo-giornaliero=undici"} << 2 << "ore non valide";
        QTest::newRow("too many hours") << QStringList{"2025.lav", "--ore-settimanali=169"} << 2 << "ore non valide";
        QTest::newRow("months") << QStringList{"2025.lav", "--periodo=13"} << 2 << "mesi non validi";
        QTest::newRow("missing log") << QStringList{"2025.lav"} << 3 << "archivio non trovato";
    }
    void usageAndFileErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        for (QString &a : args)
            if (!a.startsWith("--"))
                a = dir.filePath(a);
        const Run r = cli(QStringList{"orari"} + args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void thresholdsAndFigures()
    {
        QCOMPARE(WorkingTime::hoursOption("10,5", 168), std::optional<int>(630));
        QCOMPARE(WorkingTime::hoursOption(" 11 ", 168), std::optional<int>(660));
        QCOMPARE(WorkingTime::hoursOption("7.25", 168), std::optional<int>(435));
        QCOMPARE(WorkingTime::hoursOption("-1", 168), std::nullopt);
        QCOMPARE(WorkingTime::hoursOption("", 168), std::nullopt);
        QCOMPARE(WorkingTime::monthsOption("4"), std::optional<int>(4));
        QCOMPARE(WorkingTime::monthsOption("0"), std::nullopt);
        QCOMPARE(WorkingTime::hoursText(659), QString("10,98"));
        QCOMPARE(WorkingTime::hoursText(570), QString("9,50"));
        QCOMPARE(WorkingTime::limitsText({}), QString("Soglie: riposo giornaliero 11,00 ore, riposo settimanale 24,00 "
                                                      "ore, ore settimanali 48,00, media su 4 mesi"));
    }
};

QTEST_GUILESS_MAIN(TestWorkingTime)
#include "TestWorkingTime.moc"
