/*
 * Checks the Routines helpers for text, figures and dates. They cover digit tests, clipped left
 * and right parts, case mapping limited to A–Z, trimming and decimal rounding. They also cover the
 * comma-decimal amount rule and the reading of pasted figures that comes before it, number text
 * and parsing, and day/month/year dates. init fixes today at 15 June 2017 before each test, which
 * the date row without a year relies on. Each data-driven test pairs a _data function that adds
 * named rows with a test that fetches those columns by name.
 */
#include "framework/Routines.h"
#include "framework/Clock.h"

#include <QtTest>

using namespace Routines;

class TestRoutines : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setToday(QDate(2017, 6, 15)); }

    void digitsAndParts()
    {
        // An empty string counts as all digits; a leading blank does not.
        QVERIFY(isDigits(QString()));
        QVERIFY(isDigits("0123"));
        QVERIFY(!isDigits("12a"));
        QVERIFY(!isDigits(" 12"));
        // A count past the string's length gives the whole string.
        QCOMPARE(leftPart("abcdef", 2), QString("ab"));
        QCOMPARE(leftPart("ab", 5), QString("ab"));
        QCOMPARE(rightPart("abcdef", 2), QString("ef"));
        QCOMPARE(rightPart("ab", 5), QString("ab"));
        // Only the unaccented letters a–z and A–Z change case; accented letters and the dash stay
        // as they are.
        QCOMPARE(upperAZ("àbz-é"), QString("àBZ-é"));
        QCOMPARE(lowerAZ("ÀBZ-É"), QString("Àbz-É"));
        QCOMPARE(trimmed(QString("\t  Rossi \r\n")), QString("Rossi"));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        // Rounding works on the stored double, half away from zero. 2.345 is stored a little above
        // the half and goes up, while 1.005, 2.675 and 10.555 are stored a little below it and go
        // down. 104.125 is exact in binary and rounds up to 104.13.
        QTest::newRow("2,345") << 2.345 << 2 << 2.35;
        QTest::newRow("2,344") << 2.344 << 2 << 2.34;
        QTest::newRow("1,005 held below the half") << 1.005 << 2 << 1.00;
        QTest::newRow("2,675 held below the half") << 2.675 << 2 << 2.67;
        QTest::newRow("10,555") << 10.555 << 2 << 10.55;
        QTest::newRow("104,125") << 104.125 << 2 << 104.13;
        QTest::newRow("1,23456 to 4") << 1.23456 << 4 << 1.2346;
        // An n of zero or less rounds to a whole number, and -2.5 going to -3 shows that halves
        // move away from zero for negatives too.
        QTest::newRow("n <= 0") << 2.5 << 0 << 3.0;
        QTest::newRow("to euro") << 1234.49 << 0 << 1234.0;
        QTest::newRow("negative whole") << -1.0 << 4 << -1.0;
        QTest::newRow("negative half") << -2.5 << 0 << -3.0;
    }
    void rounding()
    {
        QFETCH(double, x);
        QFETCH(int, n);
        QFETCH(double, expected);
        // QCOMPARE on doubles uses a fuzzy comparison, so results need not be bit-identical to the
        // literal.
        QCOMPARE(roundTo(x, n), expected);
    }

    void amountRule_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("expected");
        // The rule gives the figure with a comma and at least two decimals, at most k, rounded as
        // in the rounding rows: 10,555 to two places gives 10,55. Anything it cannot read gives
        // "0,00": a point as separator, an extra comma, a comma alone, letters or blanks only.
        QTest::newRow("empty") << "" << 4 << "0,00";
        QTest::newRow("blanks") << "   " << 4 << "0,00";
        QTest::newRow("5") << "5" << 4 << "5,00";
        QTest::newRow("5,5") << "5,5" << 4 << "5,50";
        QTest::newRow(",5") << ",5" << 4 << "0,50";
        QTest::newRow("5,") << "5," << 4 << "5,00";
        QTest::newRow("1,23456") << "1,23456" << 4 << "1,2346";
        QTest::newRow("1,2,3") << "1,2,3" << 4 << "0,00";
        QTest::newRow("comma alone") << "," << 4 << "0,00";
        QTest::newRow("point is not a decimal sign") << "1.5" << 4 << "0,00";
        QTest::newRow("letters") << "abc" << 4 << "0,00";
        QTest::newRow("1200") << "1200" << 4 << "1200,00";
        QTest::newRow("75,5") << "75,5" << 4 << "75,50";
        QTest::newRow("2,345 k2") << "2,345" << 2 << "2,35";
        QTest::newRow("2,344 k2") << "2,344" << 2 << "2,34";
        QTest::newRow("10,555 k2") << "10,555" << 2 << "10,55";
        QTest::newRow("7,33 stays") << "7,33" << 2 << "7,33";
    }
    void amountRule()
    {
        QFETCH(QString, input);
        QFETCH(int, k);
        QFETCH(QString, expected);
        QCOMPARE(Routines::amountRule(input, k), expected);
    }

    // How a pasted figure is read before the amount rule: Italian thousands points go, a
    // point before one or two last digits is the comma, anything else is left for the rule.
    void amountReading_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("read");
        // A sign is kept and outer blanks go, as the negative and million rows show. "1.234.56"
        // ends in a two-digit group after other points, so it is passed on unchanged. The rule
        // then turns any text with a point into "0,00".
        QTest::newRow("a thousand") << "1.234"
                                    << "1234";
        QTest::newRow("a million") << " 1.234.567 "
                                   << "1234567";
        QTest::newRow("negative thousand") << "-12.500"
                                           << "-12500";
        QTest::newRow("points beside a comma") << "12.500,50"
                                               << "12500,50";
        QTest::newRow("point before two digits") << "1.23"
                                                 << "1,23";
        QTest::newRow("point before one digit") << "1.5"
                                                << "1,5";
        QTest::newRow("four digits before the point") << "1234.567"
                                                      << "1234.567";
        QTest::newRow("four digits after the point") << "1.2345"
                                                     << "1.2345";
        QTest::newRow("a group of two") << "1.234.56"
                                        << "1.234.56";
        QTest::newRow("nothing before the point") << ".234"
                                                  << ".234";
        QTest::newRow("plain") << "75,5"
                               << "75,5";
    }
    void amountReading()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, read);
        QCOMPARE(Routines::amountReading(pasted), read);
    }

    void numbers()
    {
        // numberText drops trailing zeros and writes a comma, and minus zero prints as 0.
        // parseNumber gives an empty optional for empty text or two commas, and ignores
        // surrounding blanks.
        QCOMPARE(numberText(8.0), QString("8"));
        QCOMPARE(numberText(104.125), QString("104,125"));
        QCOMPARE(numberText(-0.0), QString("0"));
        QVERIFY(!parseNumber(QString()));
        QVERIFY(!parseNumber("1,2,3"));
        QCOMPARE(*parseNumber(" 12,5 "), 12.5);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");   // invalid: not a date
        // A two-digit year is read in a window: 67 gives 1967 and 66 gives 2066. A missing year
        // takes the current year set through Clock, hence 2017.
        QTest::newRow("leap day") << "29/02/2016" << QDate(2016, 2, 29);
        QTest::newRow("no leap day") << "29/02/2017" << QDate();
        QTest::newRow("31 April") << "31/04/2017" << QDate();
        QTest::newRow("single digits") << "1/2/2017" << QDate(2017, 2, 1);
        QTest::newRow("two-digit year") << "01/02/17" << QDate(2017, 2, 1);
        QTest::newRow("window start") << "1/1/67" << QDate(1967, 1, 1);
        QTest::newRow("window end") << "1/1/66" << QDate(2066, 1, 1);
        QTest::newRow("no year") << "1/2" << QDate(2017, 2, 1);
        QTest::newRow("final slash and blanks") << " 1/ 2/2017/  " << QDate(2017, 2, 1);
        // A three-digit year is taken as written, but year 0 does not exist for QDate and is
        // rejected.
        QTest::newRow("three-digit year") << "1/2/999" << QDate(999, 2, 1);
        QTest::newRow("year 0") << "1/2/0000" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // Only slashes separate the parts. Beyond blanks and a final slash, nothing may follow the
        // year.
        QTest::newRow("dashes") << "01-02-2017" << QDate();
        QTest::newRow("trailing text") << "01/02/2017x" << QDate();
        QTest::newRow("month 13") << "01/13/2017" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = parseDate(text);
        QCOMPARE(d.value_or(QDate()), expected);
        // isDate must agree with parseDate: true exactly when the parse gives a valid date.
        QCOMPARE(isDate(text), expected.isValid());
    }

    void dateTextPads()
    {
        QCOMPARE(dateText(QDate(2017, 2, 1)), QString("01/02/2017"));
        // Written by hand, as Qt writes the same format.
        for (const QDate &d : {QDate(999, 12, 31), QDate(2024, 2, 29), QDate(9999, 10, 9), QDate(1, 1, 1), QDate(-5, 3, 4), QDate()})
            QCOMPARE(dateText(d), d.toString("dd/MM/yyyy"));
    }
};

// No widgets are needed, so the test runs on a core application.
QTEST_GUILESS_MAIN(TestRoutines)
#include "TestRoutines.moc"
