/*
 * Checks how CommandLine splits a list of words into positional words, options and a help request,
 * and how it reports faults against a set of declared option names. The two written() helpers turn
 * the parsed result back into plain strings, so each expected column is a string list compared in
 * order. The first test covers reading the words, the second covers faults against valued options
 * and flags, and the last covers which value counts when an option repeats.
 */
#include "framework/CommandLine.h"

#include <QtTest>

namespace {
// An option as "name=value", or "name" when it has no value.
QStringList written(const CommandLine &line)
{
    // Kept in the order CommandLine holds them, so each comparison also checks the order in which
    // the options were read.
    QStringList options;
    for (const CommandLine::Option &o : line.options)
        options << (o.hasValue ? o.name + '=' + o.value : o.name);
    return options;
}

QStringList written(const QList<CommandLine::Fault> &faults)
{
    // Indexed by the numeric value of Fault::problem, so these texts must stay in that enum's
    // order, one per kind.
    static const char *const kinds[] = {"sconosciuta", "senza valore", "ripetuta"};
    QStringList out;
    for (const CommandLine::Fault &f : faults)
        out << QString::fromLatin1(kinds[int(f.problem)]) + ' ' + f.name + ' ' + f.word;
    return out;
}
}

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void readsTheWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("positional");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("help");
        // A and B are collected as positional wherever they stand; --al takes the next word,
        // 2/1/17, as its value.
        QTest::newRow("joined and apart") << QStringList{"A", "--dal=1/1/17", "--al", "2/1/17", "B"} << QStringList{"A", "B"}
                                          << QStringList{"dal=1/1/17", "al=2/1/17"} << false;
        QTest::newRow("an empty value is a value") << QStringList{"--al="} << QStringList{} << QStringList{"al="} << false;
        // --dal gets no value because the next word starts with --, and --cf gets none because no
        // word follows.
        QTest::newRow("a value apart never starts with --")
            << QStringList{"--dal", "--al=x", "--cf"} << QStringList{} << QStringList{"dal", "al=x", "cf"} << false;
        // Options are read without knowing the declared names, so any option takes a following
        // word; faults() judges the names later.
        QTest::newRow("an unknown option takes its value too") << QStringList{"W", "--forza", "sì"} << QStringList{"W"}
                                                               << QStringList{"forza=sì"} << false;
        QTest::newRow("single dashes are words") << QStringList{"-ro", "-", "-1"} << QStringList{"-ro", "-", "-1"}
                                                 << QStringList{} << false;
        // A bare -- yields an option with an empty name that takes x as its value, so it prints
        // "=x".
        QTest::newRow("a lone -- is an option without a name") << QStringList{"--", "x"} << QStringList{}
                                                               << QStringList{"=x"} << false;
        // --help is not taken as cartella's value: it sets help and leaves cartella without a
        // value.
        QTest::newRow("help after an option wanting a value") << QStringList{"--cartella", "--help"} << QStringList{}
                                                              << QStringList{"cartella"} << true;
        // Only a leading -- keeps a word from being a value, so -h becomes Cognome's value and
        // help stays false.
        QTest::newRow("-h taken for a value") << QStringList{"--Cognome", "-h"} << QStringList{}
                                              << QStringList{"Cognome=-h"} << false;
    }
    void readsTheWords()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, positional);
        QFETCH(QStringList, options);
        QFETCH(bool, help);
        const CommandLine line(words);
        QCOMPARE(line.positional, positional);
        QCOMPARE(written(line), options);
        QCOMPARE(line.help, help);
    }

    void namesTheFaultsInOrder_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<QStringList>("faults");   // declared: --dal, --al with a value, --forza a flag
        // --forza is declared as a flag, so having no value is no fault.
        QTest::newRow("all well") << QStringList{"--dal=1", "--al", "2", "--forza"} << false << QStringList{};
        // Trace: --al is followed by --bogus=1, so al has no value; bogus is undeclared; the
        // second --dal repeats the first. The row expects no repeat for --al=3, since al already
        // has its fault.
        QTest::newRow("each fault once, in order")
            << QStringList{"--al", "--bogus=1", "--dal=1", "--dal", "2", "--al=3"} << false
            << QStringList{"senza valore al --al", "sconosciuta bogus --bogus=1", "ripetuta dal --dal"};
        // The parser gives forza the value 1, and faults() lets a flag carry a value without
        // complaint.
        QTest::newRow("a flag needs no value, and lets one go") << QStringList{"--forza", "1"} << false << QStringList{};
        QTest::newRow("names are exact") << QStringList{"--DAL=1"} << false << QStringList{"sconosciuta DAL --DAL=1"};
        // With Qt::CaseInsensitive, faults name the declared spelling (al, dal). --DAL=1 and
        // --dAl=2 count as one option, so the second is a repeat.
        QTest::newRow("or in any case, named as declared") << QStringList{"--DAL=1", "--Al", "--dAl=2"} << true
                                                           << QStringList{"senza valore al --Al", "ripetuta dal --dAl=2"};
    }
    void namesTheFaultsInOrder()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, anyCase);
        QFETCH(QStringList, faults);
        const CommandLine line(words);
        // faults() takes the valued names, then the flag names, then the case rule.
        QCOMPARE(written(line.faults({"dal", "al"}, {"forza"}, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive)), faults);
    }

    // Given twice, the first value counts.
    void firstValueCounts()
    {
        const CommandLine line({"--cartella", "A", "--cartella=B"});
        QVERIFY(line.has("cartella"));
        QCOMPARE(line.value("cartella"), QString("A"));
        // has() compares names case-sensitively here, so "Cartella" is not found.
        QVERIFY(!line.has("Cartella"));
    }
};

// Runs under QCoreApplication, with no widgets or display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
