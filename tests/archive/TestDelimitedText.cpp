/*
 * Checks that DelimitedText::read guesses the encoding and separator of raw bytes and splits them
 * into rows of cells, driven by a table of byte strings with the expected encoding name, separator
 * and rows. Quoting, line-end styles, a byte-order mark, empty lines, an unclosed quote and empty
 * input each get a row. A separate test pins how detectSeparator chooses when rows hold different
 * separators.
 */
#include "archive/DelimitedText.h"

#include <QtTest>

using Rows = QVector<QStringList>;
// Lets Rows travel through QTest data columns.
Q_DECLARE_METATYPE(Rows)

class TestDelimitedText : public QObject
{
    Q_OBJECT

private slots:
    void readsRowsAndCells_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<Rows>("rows");

        // Input without a final line break still yields its last row.
        QTest::newRow("semicolons, CRLF, no break at the end")
            << QByteArray("Cognome;Nome\r\nRossi;Mario") << "UTF-8"
            << ";"
            << Rows{{"Cognome", "Nome"}, {"Rossi", "Mario"}};
        QTest::newRow("commas with a quoted comma, a quoted break and a doubled quote")
            << QByteArray("a,b,c\n\"Rossi, Mario\",\"due\nrighe\",\"detto \"\"Bubi\"\"\"\n")
            << "UTF-8"
            << ","
            << Rows{{"a", "b", "c"}, {"Rossi, Mario", "due\nrighe", "detto \"Bubi\""}};
        QTest::newRow("tabs, with a comma in every line that must not win")
            << QByteArray("x\ty,z\n1\t2,3\n") << "UTF-8"
            << "\t" << Rows{{"x", "y,z"}, {"1", "2,3"}};
        // The header has two semicolons and no comma, and the header row decides, as
        // unevenRowsFollowTheHeader shows.
        QTest::newRow("semicolons beat a comma that splits every line in two")
            << QByteArray("Nome;Importo;Note\nA;1,50;x\nB;2,00;y\n") << "UTF-8"
            << ";"
            << Rows{{"Nome", "Importo", "Note"}, {"A", "1,50", "x"}, {"B", "2,00", "y"}};
        // The blank line becomes a row with one empty cell rather than being dropped, so the rows
        // after it keep their position.
        QTest::newRow("an empty line keeps its row number; empty cells at the ends")
            << QByteArray(";a;\n\nb;;c\n") << "UTF-8"
            << ";" << Rows{{"", "a", ""}, {""}, {"b", "", "c"}};
        // The byte-order mark is consumed and shows up only in the encoding name, not in the first
        // cell.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFNiccol\xC3\xB2;\xE2\x82\xAC\n")
                                             << "UTF-8 (con BOM)"
                                             << ";" << Rows{{"Niccolò", "€"}};
        // These bytes do not form valid UTF-8, so the reader falls back to Windows-1252, where
        // 0xF2 is ò and 0x80 is the euro sign.
        QTest::newRow("Windows-1252: not UTF-8, every byte a character")
            << QByteArray("Niccol\xF2;\x80 5\r\n") << "Windows-1252"
            << ";" << Rows{{"Niccolò", "€ 5"}};
        QTest::newRow("old Mac line ends") << QByteArray("a;b\rc;d\r") << "UTF-8"
                                           << ";"
                                           << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("one column") << QByteArray("Rossi\nBianchi\n") << "UTF-8"
                                    << ";"
                                    << Rows{{"Rossi"}, {"Bianchi"}};
        // The quote is never closed, so the break and everything after it land in the second cell.
        QTest::newRow("an unclosed quote runs to the end") << QByteArray("a;\"b\nc") << "UTF-8"
                                                           << ";"
                                                           << Rows{{"a", "b\nc"}};
        // Empty input gives no rows and still reports UTF-8 and a semicolon.
        QTest::newRow("nothing") << QByteArray() << "UTF-8"
                                 << ";" << Rows{};
    }
    void readsRowsAndCells()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, separator);
        QFETCH(Rows, rows);
        // read returns the encoding, separator and rows together; encodingName turns the encoding
        // into the label compared here.
        const DelimitedText::Table table = DelimitedText::read(bytes);
        QCOMPARE(DelimitedText::encodingName(table.encoding), encoding);
        QCOMPARE(QString(table.separator), separator);
        QCOMPARE(table.rows, rows);
    }

    // Rows of uneven length under every separator: the one the header row holds most.
    void unevenRowsFollowTheHeader()
    {
        // The header holds two commas and the last row four semicolons, and the comma wins because
        // the header row decides.
        QCOMPARE(DelimitedText::detectSeparator(u"a,b,c\n1,2\n1;2;3;4;5\n"), QChar(u','));
    }
};

QTEST_GUILESS_MAIN(TestDelimitedText)
#include "TestDelimitedText.moc"
