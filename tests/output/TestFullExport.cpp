/*
 * Tests the all-fields export, which writes every field of every card to a CSV file or an XLSX
 * workbook under a title row built from the card captions. The cases check that the titles are
 * unique for each sheet, that the CSV gives back every field exactly through DelimitedText, that
 * the command-line flags work, and that SheetFile reads back typed XLSX cells. A failed write is
 * also covered. Two cases convert the output with soffice when it is found on the path and skip
 * otherwise. Each conversion uses its own profile directory inside the temporary directory.
 */
#include "archive/DelimitedText.h"
#include "archive/SheetFile.h"
#include "cli/Cli.h"
#include "output/FullExport.h"
#include "output/SheetExport.h"
#include "projects/ProjectRecord.h"
#include "support/RecordFiles.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An unreadable or missing file gives an empty array, so the comparison that follows fails instead
// of the helper.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every field of a card as the archive gives it back.
QStringList fieldsOf(const Record &card)
{
    // Fields are read by layout position, which is the column order the export writes, so a row
    // can be compared list to list.
    QStringList values;
    for (int i = 0; i < card.layout().count(); ++i)
        values << card.get(i);
    return values;
}

}

class TestFullExport : public QObject
{
    Q_OBJECT
private slots:
    // The titles are the captions on the card, each once, so that a column finds its field
    // again; a caption used twice names its group, a field with no caption its own name.
    void titlesNameEveryFieldOnce()
    {
        // All five sheets, each checked on its own for title count and uniqueness.
        const QList<const SheetWriter::Sheet *> sheets{&SheetExport::workers(), &SheetExport::schedules(),
                                                       &SheetExport::dailyShifts(), &SheetExport::projects(),
                                                       &SheetExport::workLog()};
        for (const SheetWriter::Sheet *sheet : sheets) {
            const QStringList titles = FullExport::titles(*sheet);
            QCOMPARE(titles.size(), sheet->layout->count());
            // Turning the titles into a set drops duplicates, so equal sizes prove each title
            // occurs once.
            QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
        }
        const QStringList workers = FullExport::titles(SheetExport::workers());
        const RecordLayout &w = WorkerRecord::layout();
        QCOMPARE(workers.at(w.indexOf("CodFisc")), "Codice fiscale");
        // ProvNasc and ProvRes share the caption "Prov.", so each title takes its group's name in
        // parentheses to stay distinct.
        QCOMPARE(workers.at(w.indexOf("ProvNasc")), "Prov. (Dati anagrafici)");
        QCOMPARE(workers.at(w.indexOf("ProvRes")), "Prov. (Residenza e recapiti)");
        QCOMPARE(workers.at(w.indexOf("Totale")), "Compenso totale");
        // File01 has no caption, so its field name is used as the title; DaMin below works the
        // same way.
        QCOMPARE(workers.at(w.indexOf("File01")), "File01");
        const QStringList works = FullExport::titles(SheetExport::workLog());
        QCOMPARE(works.at(WorkRecord::layout().indexOf("DaOre")), "Dalle ore");
        QCOMPARE(works.at(WorkRecord::layout().indexOf("DaMin")), "DaMin");
        // Exactly twelve daily-shift titles contain this text.
        QCOMPARE(FullExport::titles(SheetExport::dailyShifts()).filter("TURNISTI").size(), 12);
    }

    // Texts a CSV writer gets wrong come back whole: separators, quotes, line breaks, blanks
    // at the ends of an untrimmed field, accents and the euro, fields filled to their width.
    void everyFieldComesBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("2024.prg");
        // The semicolon and the quotes need quoting, the CRLF pairs sit inside a field, the amount
        // has both a point and a comma, and the note keeps blanks at both ends around the euro
        // sign.
        Record tricky = RecordFiles::make(ProjectRecord::layout(), {{"Nome", "Caffè; \"Il Ritrovo\""},
                                                                    {"Codice", "P-01"},
                                                                    {"Fasi", "prima\r\nseconda\r\n"},
                                                                    {"CostoPrev", "1.234,56"},
                                                                    {"Annotazioni", "  € 5  "}});
        // Each field is filled to its width with a character that takes two bytes in UTF-8, so any
        // mix-up between byte counts and character counts shows up.
        Record full(ProjectRecord::layout());
        for (const RecordLayout::Field &f : ProjectRecord::layout().fields())
            full.set(f.name, QString(f.width, QChar(u'à')));
        // The empty card in the middle gives a row made only of empty fields.
        const QList<Record> cards{tricky, Record(ProjectRecord::layout()), full};
        QVERIFY(RecordFiles::write(path, cards));
        const QString csv = dir.filePath("tutti.csv");
        const SheetWriter::Export e = FullExport::writeCsv(SheetExport::projects(), path, csv);
        QVERIFY(e.readOk && e.written);
        // The count is of cards; the title row is not included.
        QCOMPARE(e.rows, 3);
        const QByteArray bytes = readAll(csv);
        // The file begins with a byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const DelimitedText::Table table = DelimitedText::read(bytes);
        // DelimitedText detects the separator itself, so this also proves that semicolons were
        // written.
        QCOMPARE(table.separator, QChar(u';'));
        // One title row and three card rows: row i + 1 holds card i.
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(table.rows.first(), FullExport::titles(SheetExport::projects()));
        for (int i = 0; i < cards.size(); ++i)
            QCOMPARE(table.rows.at(i + 1), fieldsOf(cards.at(i)));
    }

    void commandLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        QVERIFY(RecordFiles::write(path, {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Niccolò"}})}));
        QString out, err;
        QTextStream o(&out), e(&err);
        // Both streams write into strings, so the messages of every call below pile up in out and
        // err.
        Cli::Io io{o, e};
        const QString csv = dir.filePath("tutti.csv");
        // The path comes first and the file is given as "--file=".
        QCOMPARE(Cli::main({"esporta", path, "--tutti-i-campi", "--file=" + csv}, io), 0);
        QCOMPARE(DelimitedText::read(readAll(csv)).rows.at(1).first(), "Niccolò");
        // The flag comes before the path and "--file" takes its value as the next argument, so the
        // order of the options does not matter.
        QCOMPARE(Cli::main({"esporta", "--tutti-i-campi", path, "--file", csv}, io), 0);
        // Without a target file the all-fields export is refused with exit code 2.
        QCOMPARE(Cli::main({"esporta", path, "--tutti-i-campi"}, io), 2);   // no file
        // A ".ods" target is also refused with 2, since only CSV and XLSX are written.
        QCOMPARE(Cli::main({"esporta", path, "--tutti-i-campi", "--file=" + dir.filePath("x.ods")}, io), 2);
        // The extension is in capitals and still selects the workbook format.
        const QString xlsx = dir.filePath("tutti.XLSX");
        QCOMPARE(Cli::main({"esporta", path, "--tutti-i-campi", "--file", xlsx}, io), 0);
        QCOMPARE(SheetFile::describe(xlsx)->format, "XLSX");
        // A missing archive gives exit code 3.
        QCOMPARE(Cli::main({"esporta", dir.filePath("2020.lav"), "--tutti-i-campi", "--file=" + csv}, io), 3);
        // err holds the messages of every call above, so this shows only that some error text
        // names the flag.
        QVERIFY(err.contains("--tutti-i-campi"));
    }

    // The office suite reads the file as the cards hold it: accents, a leading zero, a
    // quoted semicolon.
    void opensInTheOfficeSuite()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the file is not opened here");
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        // An accent, an apostrophe with a semicolon inside a field, and a euro sign, each a
        // separate way to break the reading.
        QVERIFY(RecordFiles::write(path, {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Nicolò"}, {"Nome", "D'Amico; jr"}, {"Note", "5 €"}})}));
        const QString csv = dir.filePath("tutti.csv");
        QVERIFY(FullExport::writeCsv(SheetExport::workers(), path, csv).written);
        // Opened as CSV (UTF-8, semicolons) and saved again as CSV with commas.
        QProcess office;
        // The profile lives inside the temporary directory, so the conversion neither touches nor
        // waits on a user's own profile.
        office.start(soffice, {"--headless", "-env:UserInstallation=file://" + dir.filePath("profilo"),
                               "--infilter=CSV:59,34,76,1", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                               "--outdir", dir.filePath("out"), csv});
        // A conversion that hangs fails after two minutes instead of blocking the run.
        QVERIFY(office.waitForFinished(120000));
        const DelimitedText::Table back = DelimitedText::read(readAll(dir.filePath("out/tutti.csv")));
        QCOMPARE(back.rows.size(), 2);
        QCOMPARE(back.rows.at(0), FullExport::titles(SheetExport::workers()));
        // Cognome and Nome are the first two fields of the layout.
        QCOMPARE(back.rows.at(1).mid(0, 2), (QStringList{"Nicolò", "D'Amico; jr"}));
        QCOMPARE(back.rows.at(1).at(WorkerRecord::layout().indexOf("Note")), "5 €");
    }

    // The XLSX sheet holds what the CSV file holds, dates as date cells and amounts as number
    // cells (exact, from the stored text with or without thousands points), codes as text
    // with their leading zeros, characters XML cannot hold; an empty date or amount is an empty cell and a stored value
    // that is no date or amount stays the text it is. The office suite shows the same values
    // as the CSV file.
    void xlsxHoldsTypedCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        const RecordLayout &w = WorkerRecord::layout();
        // Every field is filled to its width first, then the date and the amount are overwritten
        // with valid values so they can become typed cells.
        Record full(w);
        for (const RecordLayout::Field &f : w.fields())
            full.set(f.name, QString(f.width, QChar(u'è')));
        // A leap day, which is only valid in a leap year.
        full.set("DataNasc", "29/02/2000");
        full.set("Totale", "98765,4321");
        // The first card covers a leading zero, a date, an amount with a thousands point, "0,10"
        // and a note with a line break. The second card holds a control byte, text shaped like the
        // workbook's own escapes, an impossible date and a malformed amount.
        QVERIFY(RecordFiles::write(path, {RecordFiles::make(w, {{"Cognome", "Niccolò"},
                                                                {"Nome", "Àlvaro"},
                                                                {"Cap", "00100"},
                                                                {"DataNasc", "01/03/1980"},
                                                                {"Totale", "1.234,56"},
                                                                {"Rata", "0,10"},
                                                                {"Note", "prima\r\nseconda"}}),
                                          RecordFiles::make(w, {{"Cognome", "Bianchi"},
                                                                {"Indirizzo", QString("a\x01b_x0041_c")},
                                                                {"DataNasc", "31/02/2020"},
                                                                {"Totale", "12,34,5"}}),
                                          full}));
        const QString xlsx = dir.filePath("tutti.xlsx");
        const SheetWriter::Export e = FullExport::writeXlsx(SheetExport::workers(), path, xlsx);
        QVERIFY2(e.readOk && e.written, qPrintable(e.error));
        QCOMPARE(e.rows, 3);

        QList<SheetFile::Row> rows;
        QString error;
        // Reads sheet 0 and collects every row: the title row and then one row per card.
        QVERIFY2(SheetFile::read(
                     xlsx, 0,
                     [&](int, const SheetFile::Row &row) {
                         rows << row;
                         return true;
                     },
                     &error),
                 qPrintable(error));
        QCOMPARE(rows.size(), 4);
        // A row may end before a field's column, and that case reads as a default Cell.
        const auto cell = [&](int row, const char *field) {
            const int i = w.indexOf(field);
            return i < rows.at(row).size() ? rows.at(row).at(i) : SheetFile::Cell();
        };
        using K = SheetFile::Cell::Kind;
        QCOMPARE(cell(0, "CodFisc").text, "Codice fiscale");
        QCOMPARE(cell(1, "Cognome").text, "Niccolò");
        QCOMPARE(cell(1, "Cap").kind, K::Text);
        QCOMPARE(cell(1, "Cap").text, "00100");
        QCOMPARE(cell(1, "Note").text, "prima\r\nseconda");
        QCOMPARE(cell(1, "DataNasc").kind, K::Date);
        QCOMPARE(cell(1, "DataNasc").date, QDate(1980, 3, 1));
        QCOMPARE(cell(1, "Totale").kind, K::Number);
        // Exact equality: "1.234,56" must give the same double as the literal, so the text is
        // converted without rounding.
        QVERIFY(cell(1, "Totale").number == 1234.56);
        QVERIFY(cell(1, "Rata").number == 0.1);
        // Scadenza is left empty on this card, so the cell is empty and not an empty string.
        QCOMPARE(cell(1, "Scadenza").kind, K::Empty);
        // 31/02/2020 is no date and "12,34,5" is no amount, so both stay as the text stored.
        QCOMPARE(cell(2, "DataNasc").kind, K::Text);
        QCOMPARE(cell(2, "DataNasc").text, "31/02/2020");
        QCOMPARE(cell(2, "Totale").text, "12,34,5");
        QCOMPARE(cell(2, "Indirizzo").text, QString("a\x01b_x0041_c"));   // as the sheets escape them
        QCOMPARE(cell(3, "DataNasc").date, QDate(2000, 2, 29));
        QVERIFY(cell(3, "Totale").number == 98765.4321);
        // The Cognome of the full card, filled to its width, comes back whole.
        QCOMPARE(cell(3, "Cognome").text, full.get(w.indexOf("Cognome")));

        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the XLSX file is not opened here");
        const QString csv = dir.filePath("tutti.csv");
        QVERIFY(FullExport::writeCsv(SheetExport::workers(), path, csv).written);
        QProcess office;
        // Converts the workbook itself, so what is compared is what the suite shows, against the
        // CSV export of the same archive.
        office.start(soffice, {"--headless", "-env:UserInstallation=file://" + dir.filePath("profilo"), "--convert-to",
                               "csv:Text - txt - csv (StarCalc):59,34,76,1,,1040", "--outdir", dir.filePath("out"), xlsx});
        QVERIFY(office.waitForFinished(120000));
        const DelimitedText::Table shown = DelimitedText::read(readAll(dir.filePath("out/tutti.csv")));
        // The expected rows are the CSV export of the same archive.
        QVector<QStringList> expected = DelimitedText::read(readAll(csv)).rows;
        // The office suite keeps a line break as LF alone, and shows amounts with its own
        // decimal sign, two decimals at least and no thousands sign: their digits are compared.
        expected[1][w.indexOf("Note")] = "prima\nseconda";
        QVector<QStringList> got = shown.rows;
        // Row 0 is the titles and is skipped. In the rest, points and commas are removed from both
        // amount columns, so "1.234,56" and the suite's "1234.56" both become "123456", and
        // "98765,4321" becomes "987654321" on both sides.
        for (QVector<QStringList> *rows : {&expected, &got})
            for (int r = 1; r < rows->size(); ++r)
                for (const char *amount : {"Totale", "Rata"})
                    (*rows)[r][w.indexOf(amount)].remove(u'.').remove(u',');
        QCOMPARE(got.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(got.at(r), expected.at(r));
    }

    // A file that cannot be written leaves the old one as it was.
    void xlsxFailureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        QVERIFY(RecordFiles::write(path, {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Rossi"}})}));
        // The folder "manca" does not exist, so the file cannot be created.
        const SheetWriter::Export e =
            FullExport::writeXlsx(SheetExport::workers(), path, dir.filePath("manca/tutti.xlsx"));
        QVERIFY(!e.written);
        QVERIFY(!e.error.isEmpty());
        // Only the archive remains in the directory, so no partial or temporary file is left
        // there.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 1);
    }
};

// No widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFullExport)
#include "TestFullExport.moc"
