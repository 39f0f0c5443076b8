/*
 * Tests the search path over a fixed-width worker archive: Find::Matcher filtering raw record
 * bytes, ListOrder ordering, ResultLines storage, decoding and merging, Find::columnLine building
 * display lines, and Find::search and Find::pick reading the file. Records are built through
 * Record with WorkerRecord's layout and written back to back into a temporary file, so the tests
 * work on the same bytes the program stores. search turns matching records into sorted lines
 * through a line builder, and pick goes back from a chosen line to the records that build it.
 */
#include "archive/Find.h"
#include "archive/Cp1252.h"
#include "archive/ListOrder.h"
#include "archive/ResultLines.h"
#include "workers/WorkerRecord.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
using Fields = QList<QPair<QString, QString>>;

// Starts from Record(layout) and sets only the named fields; the rest stay as the constructor made
// them.
Record worker(const Fields &fields)
{
    Record r(WorkerRecord::layout());
    for (const auto &[name, text] : fields)
        r.set(name, text);
    return r;
}

// Writes the records back to back with no header, then an optional tail of raw bytes.
void writeArchive(const QString &path, const QList<Record> &records, const QByteArray &tail = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const Record &r : records)
        f.write(r.bytes());
    f.write(tail);
}

// Name in a 10-wide column, then the job in a 6-wide one, then the notes in full.
Find::LineBuilder shortLine()
{
    // Each column gives the text written before it, the fields joined into it with a blank, and a
    // width (0 means in full), e.g. a surname and first name joined and cut to 10 as "Rossi Mari".
    return Find::columnLine(WorkerRecord::layout(), {{QString(), {"Cognome", "Nome"}, 10},
                                                     {QStringLiteral("  M. "), {"Codice"}, 6},
                                                     {QStringLiteral(" € "), {"Note"}, 0}});
}

QString build(const Find::LineBuilder &line, const Record &r)
{
    QByteArray out("old:");   // builders append
    line(r.bytes().constData(), out);
    // fromLatin1 keeps each byte as one character, so the euro sign from the prefix shows up as
    // the code-page byte 0x80 in the expected strings.
    return QString::fromLatin1(out);
}
}

class TestFind : public QObject
{
    Q_OBJECT
private slots:
    void matchRule_data()
    {
        QTest::addColumn<QStringList>("filters");   // "Field=text", text as typed
        QTest::addColumn<bool>("listed");
        QTest::newRow("no filter") << QStringList{} << true;
        QTest::newRow("empty boxes") << QStringList{"Cognome=", "Nome="} << true;
        QTest::newRow("substring anywhere") << QStringList{"Cognome=oss"} << true;
        QTest::newRow("capitals fold") << QStringList{"Cognome=rOSSI"} << true;
        QTest::newRow("longer than field text") << QStringList{"Cognome=Rossini"} << false;
        QTest::newRow("two filters, both occur") << QStringList{"Cognome=ross", "Nome=ari"} << true;
        QTest::newRow("two filters, one fails") << QStringList{"Cognome=ross", "Nome=luca"} << false;
        // The stored surname has no blank after it, so a typed trailing blank fails: filter text
        // is not trimmed.
        QTest::newRow("trailing blank as typed") << QStringList{"Cognome=rossi "} << false;
        // The note holds two blanks after "patente", so the trailing blank is found.
        QTest::newRow("trailing blank present") << QStringList{"Note=patente "} << true;
        QTest::newRow("leading blank as typed") << QStringList{"Note= B"} << true;
        // A blank-only filter on its own still lists the record, although the surname holds no
        // blanks.
        QTest::newRow("blank-only filter alone") << QStringList{"Cognome=   "} << true;
        // Not counted in N, yet it adds to M where the field holds two blanks.
        QTest::newRow("blank-only stands in for a failing filter") << QStringList{"Nome=luca", "Note=  "} << true;
        // The surname has no two blanks in a row, so the blank-only filter cannot make up for the
        // failing one.
        QTest::newRow("blank-only with no blanks in field") << QStringList{"Nome=luca", "Cognome=  "} << false;
        // Only A-Z fold: a lower-case à does not match the stored capital À.
        QTest::newRow("accented capitals do not fold") << QStringList{"Categoria=àrea"} << false;
        QTest::newRow("accented letter kept, A-Z folded") << QStringList{"Categoria=ÀREA"} << true;
        QTest::newRow("euro sign") << QStringList{"Note=€ 5"} << true;
        // A character the code page cannot hold makes the filter fail instead of being replaced.
        QTest::newRow("character outside the code page") << QStringList{"Cognome=Ross中"} << false;
        // The note ends in a question mark, so replacing the character with '?' would wrongly
        // match.
        QTest::newRow("outside the code page, not a question mark") << QStringList{"Note=中"} << false;
        QTest::newRow("digits anywhere") << QStringList{"Iva=4567"} << true;
    }
    void matchRule()
    {
        QFETCH(QStringList, filters);
        QFETCH(bool, listed);
        const Record r = worker({{"Cognome", "Rossi"},
                                 {"Nome", "Mario"},
                                 {"Categoria", "Àrea tecnica"},
                                 {"Iva", "01234567890"},
                                 {"Note", "ha la patente  B, € 5 di anticipo?"}});
        // Each filter pairs the field index of the name before '=' with the text after it, an
        // empty text included.
        QVector<Find::Filter> typed;
        for (const QString &f : filters)
            typed.append({WorkerRecord::layout().indexOf(f.section('=', 0, 0)), f.section('=', 1)});
        // The Matcher is built from the layout and filters, then applied to the record's raw
        // bytes.
        QCOMPARE(Find::Matcher(WorkerRecord::layout(), typed).matches(r.bytes().constData()), listed);
    }

    void longFieldsFoldAtEveryPosition()
    {
        // Folding works in blocks of eight bytes; a match must be found wherever it falls.
        for (int at = 0; at < 40; ++at) {
            // at from 0 to 39 moves the mixed-case text across several eight-byte blocks; the
            // capital È must match exactly while the OSS capitals fold.
            const QString note = QString(at, QLatin1Char('x')) + QString::fromUtf8("ÈrOSsI");
            const Record r = worker({{"Note", note}});
            const Find::Matcher hit(WorkerRecord::layout(), {{WorkerRecord::layout().indexOf("Note"), QString::fromUtf8("Èross")}});
            // Lower-case è misses at every position, because accented letters do not fold.
            const Find::Matcher miss(WorkerRecord::layout(), {{WorkerRecord::layout().indexOf("Note"), QString::fromUtf8("èross")}});
            QVERIFY2(hit.matches(r.bytes().constData()), qPrintable(note));
            QVERIFY2(!miss.matches(r.bytes().constData()), qPrintable(note));
        }
    }

    void order()
    {
        QStringList lines = {"b", "Ab", "_x", "a 2", "1", QString::fromUtf8("àb"), "ab", QString::fromUtf8("€"),
                             "Zeta", "A 1", "", "a"};
        ListOrder::sort(lines);
        // A-Z equal to a-z (equal lines keep their order), then character codes of the code page.
        const QStringList expected = {"", "1", "a", "A 1", "a 2", "Ab", "ab", "b", "Zeta", "_x",
                                      QString::fromUtf8("€"), QString::fromUtf8("àb")};
        QCOMPARE(lines, expected);
        // Lines that differ only in A-Z case compare equal.
        QVERIFY(ListOrder::compare(QString("ROSSI"), QString("rossi")) == 0);
        // Z (0x5A) sorts before é, whose code-page value is above 0x7F.
        QVERIFY(ListOrder::less(QString::fromUtf8("Rossi Z"), QString::fromUtf8("Rossi é")));
    }

    void linesDecodeEveryByte()
    {
        // Every byte value, shifted through the eight-byte steps of the UTF-8 writer, comes out
        // as the code page's character, as text and as UTF-8.
        ResultLines lines;
        // Prefixes of 0 to 8 bytes move the 256 byte values to every offset within an eight-byte
        // step.
        for (int shift = 0; shift < 9; ++shift) {
            QByteArray line(shift, 'x');
            for (int b = 0; b < 256; ++b)
                line += char(b);
            lines.append(line);
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Cp1252::decode gives the reference text that at() and the UTF-8 writer must agree
            // with.
            const QString text = Cp1252::decode(lines.bytes(i));
            QCOMPARE(lines.at(i), text);
            // utf8Room sizes a buffer large enough for the line; utf8 writes into it and returns
            // the end pointer, which cuts the buffer to the bytes written.
            QByteArray utf8(lines.utf8Room(i), '\0');
            utf8.truncate(lines.utf8(i, utf8.data()) - utf8.constData());
            QCOMPARE(utf8, text.toUtf8());
            // Written for output, the line breaks 0x0A..0x0D become blanks and nothing else changes.
            QString flat = text;
            for (QChar &c : flat)
                if (c.unicode() >= 0x0A && c.unicode() <= 0x0D)
                    c = QLatin1Char(' ');
            QByteArray out(lines.utf8Room(i), '\0');
            // The extra true asks for output with the line breaks flattened to blanks.
            out.truncate(lines.utf8(i, out.data(), true) - out.constData());
            QCOMPARE(out, flat.toUtf8());
        }
    }

    void mergedListsKeepTheListOrder()
    {
        // Lines from a few bytes around the folded letters, of every length across the
        // eight-byte steps of the comparison, sorted in one to four lists and merged: the
        // order is that of sorting them all in one list, equal lines in the order added.
        const QByteArray alphabet("aAzZ`{@[ \0\x80\xe9", 12);
        // A fixed-seed linear congruential generator, so every run builds the same lines.
        quint32 seed = 7;
        // The comma operator advances the seed, then returns its bits 16 to 30.
        const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        for (int lists = 1; lists <= 4; ++lists) {
            std::vector<QByteArray> all;
            std::vector<ResultLines> sorted(static_cast<size_t>(lists));
            for (int i = 0; i < 600; ++i) {
                // Lengths 0 to 19, about one byte in three taken from the alphabet.
                QByteArray line(qsizetype(next() % 20), 'a');
                for (char &c : line)
                    c = next() % 3 == 0 ? alphabet[next() % alphabet.size()] : 'a';
                all.push_back(line);
                sorted[size_t(i * lists / 600)].append(line);
            }
            for (ResultLines &l : sorted)
                l.sort();
            ResultLines merged = ResultLines::merged(std::move(sorted));
            // The reference is a stable sort of indices with ListOrder::compare, so equal lines
            // keep the order they were added and addedAs(i) must return the original index.
            const auto check = [&] {
                std::vector<int> order(all.size());
                std::iota(order.begin(), order.end(), 0);
                std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                    return ListOrder::compare(QByteArrayView(all[size_t(a)]), QByteArrayView(all[size_t(b)])) < 0;
                });
                QCOMPARE(merged.size(), qsizetype(all.size()));
                for (qsizetype i = 0; i < merged.size(); ++i) {
                    QCOMPARE(merged.addedAs(i), qsizetype(order[size_t(i)]));
                    QCOMPARE(merged.bytes(i).toByteArray(), all[size_t(order[size_t(i)])]);
                }
            };
            check();
            // A failing QCOMPARE inside the lambda returns only from the lambda, so the failure is
            // checked here.
            if (QTest::currentTestFailed())
                return;
            // A merged list that takes more lines and is sorted again: the new lines come
            // after the equal ones it held.
            for (int i = 0; i < 50; ++i) {
                // Copies of existing lines, so the second sort meets equal lines already held.
                const QByteArray line = all[size_t(next() % all.size())];
                all.push_back(line);
                merged.append(line);
            }
            merged.sort();
            check();
            if (QTest::currentTestFailed())
                return;
        }
    }

    void longLinesOrderPastTheirFirstWords()
    {
        // Lines equal for their first 30 characters (case aside) are told apart further on.
        const QString head = "Rossi Mario                   C.F. ";
        // head alone sorts first, being shortest; head+b and the upper-case head+B compare equal,
        // so they keep their list order, b before B.
        QStringList lines = {head + "b", head + "C", head + "a", head.toUpper() + "B", head};
        ListOrder::sort(lines);
        QCOMPARE(lines, (QStringList{head, head + "a", head + "b", head.toUpper() + "B", head + "C"}));
    }

    void columnLine()
    {
        const auto line = shortLine();
        QCOMPARE(build(line, worker({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Codice", "Istruttore"}, {"Note", "ok"}})),
                 QString::fromLatin1("old:Rossi Mari  M. Istrut \x80 ok"));
        // Short texts are padded; an empty name still leaves the joining blank.
        QCOMPARE(build(line, worker({{"Cognome", "Neri"}})), QString::fromLatin1("old:Neri        M.        \x80 "));

        // Text stored with blanks around it (not by this program) is trimmed in the line.
        Record raw(WorkerRecord::layout());
        // Overwrites the first field, a length byte of 5 followed by " Ugo ", as the program reads
        // it.
        raw.bytes().replace(0, 6, QByteArray("\x05 Ugo "));
        // The surname is trimmed to "Ugo", then padded with the joining blank for the empty first
        // name to width 10.
        QCOMPARE(build(line, raw), QString::fromLatin1("old:Ugo         M.        \x80 "));
    }

    void searchListsSortedMatches()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        writeArchive(path,
                     {worker({{"Cognome", "rossi"}, {"Nome", "Anna"}}), worker({{"Cognome", "Grossi"}, {"Nome", "Ugo"}}),
                      worker({{"Cognome", "Bianchi"}, {"Nome", "Luca"}}), worker({{"Cognome", "Rossi"}, {"Nome", "Aldo"}})},
                     QByteArray(100, 'z'));   // a torn tail is not a card
        const auto line = shortLine();
        const int surname = WorkerRecord::layout().indexOf("Cognome");

        // With no filters, every card is listed in ListOrder order: folded "rossi a" ties until
        // Aldo's l beats Anna's n.
        Find::Listing all = Find::search(path, WorkerRecord::layout(), {}, line);
        QVERIFY(all.ok);
        // Four lines: the 100-byte tail is shorter than a card and is not listed.
        QCOMPARE(all.lines.size(), 4);
        QVERIFY(all.lines.at(0).startsWith("Bianchi"));
        QVERIFY(all.lines.at(1).startsWith("Grossi"));
        QVERIFY(all.lines.at(2).startsWith("Rossi Aldo"));
        QVERIFY(all.lines.at(3).startsWith("rossi Anna"));

        // ROSS folds onto three of the four surnames, Grossi included, and Grossi sorts first.
        Find::Listing some = Find::search(path, WorkerRecord::layout(), {{surname, "ROSS"}}, line);
        QCOMPARE(some.lines.size(), 3);
        QVERIFY(some.lines.at(0).startsWith("Grossi"));

        // A missing archive gives an ok, empty listing and creates the file.
        const Find::Listing missing = Find::search(dir.filePath("Nuovo.pro"), WorkerRecord::layout(), {}, line);
        QVERIFY(missing.ok);
        QVERIFY(missing.lines.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("Nuovo.pro")));

        // A directory with the archive's name makes search fail with an error message.
        QVERIFY(QDir(dir.path()).mkdir("Cartella.pro"));
        const Find::Listing failed = Find::search(dir.filePath("Cartella.pro"), WorkerRecord::layout(), {}, line);
        QVERIFY(!failed.ok);
        QVERIFY(!failed.error.isEmpty());
    }

    void pickHandsOverEveryEqualRecordInFileOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        // Records 1 and 3 give the same (cut) line; record 2 shares its cut name only.
        const Fields same = {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Codice", "Istruttore di nuoto"}};
        writeArchive(path, {worker(same + Fields{{"Email", "uno"}}), worker({{"Cognome", "Rossi"}, {"Nome", "Mariolino"}}),
                            worker(same + Fields{{"Email", "tre"}})});
        const auto line = shortLine();
        const Find::Listing all = Find::search(path, WorkerRecord::layout(), {}, line);
        QCOMPARE(all.lines.size(), 3);
        // Record 2 has no job, so its line has a blank where the others show "Istrut"; a blank
        // sorts before I, putting the twin lines of records 1 and 3 second and third.
        const QString picked = all.lines.at(2);
        QCOMPARE(picked, all.lines.at(1));
        QVERIFY(picked.contains("Istrut"));

        QList<qint64> handed;
        QStringList emails;
        // The picked line is passed with blanks around it and still matches; the callback gets
        // each matching card's number from 1 and its raw bytes, in file order.
        QVERIFY(Find::pick(path, WorkerRecord::layout(), line, "  " + picked + "  ", [&](qint64 n, const char *record) {
            handed << n;
            // Record::load reads one field's text out of the raw bytes, telling the two twin cards
            // apart.
            emails << Record::load(WorkerRecord::layout().field(WorkerRecord::layout().indexOf("Email")), record);
        }));
        QCOMPARE(handed, (QList<qint64>{1, 3}));
        QCOMPARE(emails, (QStringList{"uno", "tre"}));

        handed.clear();
        // A line with its case changed matches no card, yet pick still returns true.
        QVERIFY(Find::pick(path, WorkerRecord::layout(), line, picked.toUpper(), [&](qint64 n, const char *) { handed << n; }));
        QVERIFY(handed.isEmpty());   // exact, case-sensitive
    }
};

QTEST_GUILESS_MAIN(TestFind)
#include "TestFind.moc"
