/*
 * Checks how SheetFile describes and reads spreadsheets, both the office suite's own files and the
 * program's own worksheet export. When soffice is on the path, initTestCase writes FlatSheet as a
 * flat OpenDocument file and converts it once into XLSX and ODS, kept in the shared m_dir for
 * every slot. readSheet gathers what SheetFile::read hands its callback, and shown turns each row
 * into a compact string, so whole sheets compare as string lists. Without soffice, the two slots
 * that need converted files skip, while the worksheet export test still runs.
 */
#include "archive/SheetFile.h"
#include "output/SheetExport.h"
#include "support/RecordFiles.h"
#include "workers/WorkerRecord.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A sheet as the office suite keeps it, written by hand: two sheets, the first with every
// kind of cell an import meets.
const char *const FlatSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="D"><number:day number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
  <style:style style:name="cd" style:family="table-cell" style:data-style-name="D"/>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Lavoratori">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Cognome e nome</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Importo</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Compenso</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Data</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell office:value-type="string"><text:p>Note</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Codice</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Niccolò <text:span text:style-name="T1">D'Àlvarez</text:span></text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>1234,56</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="1234.56"><text:p>1234,56</text:p></table:table-cell>
    <table:table-cell table:style-name="cd" office:value-type="date" office:date-value="2024-03-01"><text:p>01/03/2024</text:p></table:table-cell>
    <table:table-cell/>
    <table:table-cell office:value-type="string"><text:p>riga uno</text:p><text:p>riga  <text:s/>due € </text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>007</text:p></table:table-cell>
   </table:table-row>
   <table:table-row><table:table-cell table:number-columns-repeated="7"/></table:table-row>
   <table:table-row>
    <table:table-cell table:number-columns-repeated="2"/>
    <table:table-cell office:value-type="float" office:value="0.1"><text:p>0,1</text:p></table:table-cell>
    <table:table-cell table:style-name="cd" office:value-type="date" office:date-value="1999-12-31T18:30:00"><text:p>31/12/1999</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Secondo foglio">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>solo qui</text:p></table:table-cell>
    <table:table-cell office:value-type="float" office:value="-19.99"><text:p>-19,99</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

// A row in short: T:text, N:number text, D:date, "_" an empty cell.
QString shown(const SheetFile::Row &row)
{
    // Each cell becomes one token, so a row compares as a single string in which an empty cell
    // still holds its place.
    QStringList cells;
    for (const SheetFile::Cell &c : row) {
        switch (c.kind) {
        case SheetFile::Cell::Kind::Empty:
            cells << "_";
            break;
        case SheetFile::Cell::Kind::Text:
            cells << "T:" + c.text;
            break;
        case SheetFile::Cell::Kind::Number:
            // FloatingPointShortest prints the shortest form that reads back as the same double,
            // so 1234.56 shows as "1234.56" and 0.1 as "0.1", with no trailing noise digits.
            cells << "N:" + QString::number(c.number, 'g', QLocale::FloatingPointShortest);
            break;
        case SheetFile::Cell::Kind::Date:
            // The expected rows show a cell holding a date and a time printing only its day:
            // 1999-12-31T18:30:00 becomes "D:1999-12-31".
            cells << "D:" + c.date.toString(Qt::ISODate);
            break;
        }
    }
    // Joined with '|' so that spaces and line breaks inside a text stay visible in the comparison.
    return cells.join(u'|');
}

// rows and cells are filled in step, so rows.at(i) and cells.at(i) describe the same sheet row; ok
// and error come straight from SheetFile::read.
struct Read {
    bool ok = false;
    QString error;
    // The number is the one SheetFile passes to the callback, so a left-out empty row shows as a
    // gap in the numbering.
    QStringList rows;   // "number: cells"
    QList<SheetFile::Row> cells;
};

// A negative stopAfter reads the whole sheet; otherwise the read stops once that many rows are
// collected.
Read readSheet(const QString &path, int sheet, int stopAfter = -1)
{
    Read r;
    r.ok = SheetFile::read(
        path, sheet,
        [&](int number, const SheetFile::Row &row) {
            r.rows << QString::number(number) + ": " + shown(row);
            r.cells << row;
            // Returning false asks SheetFile to stop: with stopAfter 1 the first row makes size 1,
            // 1 < 1 is false, and no second row is read.
            return stopAfter < 0 || r.rows.size() < stopAfter;
        },
        &r.error);
    return r;
}

// The office suite converts `source` into `format` in `dir`; the converted file's path.
QString convert(const QString &soffice, QTemporaryDir &dir, const QString &source, const QString &format)
{
    // A profile inside the temporary directory gives the conversion its own settings, and each
    // format gets its own output directory, dir/xlsx or dir/ods.
    QProcess office;
    office.start(soffice, {"--headless", "-env:UserInstallation=file://" + dir.filePath("profilo"), "--convert-to",
                           format, "--outdir", dir.filePath(format), source});
    // After three minutes without finishing, an empty path is returned, which the exists checks in
    // initTestCase then reject; the exit code is not looked at.
    if (!office.waitForFinished(180000))
        return {};
    // The office suite names its output after the source's base name, so fogli.fods becomes
    // <dir>/xlsx/fogli.xlsx.
    return dir.filePath(format + "/" + QFileInfo(source).completeBaseName() + "." + format);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure; empty bytes succeed, since 0 bytes written equals size 0,
    // which the "empty" damaged case needs.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

// m_xlsx and m_ods stay empty when soffice is missing, and the office tests test m_xlsx alone to
// decide whether to skip.
class TestSheetFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_xlsx, m_ods;

private slots:
    void initTestCase()
    {
        // Returning early is not a failure: the paths stay empty and the dependent slots skip
        // themselves.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            return;
        const QString source = m_dir.filePath("fogli.fods");
        // The const char* converts to QByteArray, so the file holds FlatSheet's UTF-8 bytes
        // exactly as declared in its XML header.
        QVERIFY(writeFile(source, FlatSheet));
        m_xlsx = convert(soffice, m_dir, source, "xlsx");
        m_ods = convert(soffice, m_dir, source, "ods");
        QVERIFY(QFileInfo::exists(m_xlsx));
        QVERIFY(QFileInfo::exists(m_ods));
    }

    // The office suite's own files read back as the cells it was given: texts with accents
    // and a bold run,
    // blanks kept as typed and line breaks, a code with its leading zero, an amount as text and as a number
    // (exact), dates (a date and time: its day), empty cells kept between filled ones, an
    // empty row left out with the numbers jumping, a second sheet by its index.
    void officeFilesReadBack_data()
    {
        // "which" is both the file suffix and, uppercased, the format name describe must report.
        QTest::addColumn<QString>("which");
        QTest::newRow("XLSX") << "xlsx";
        QTest::newRow("ODS") << "ods";
    }
    void officeFilesReadBack()
    {
        if (m_xlsx.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: no office files to read");
        QFETCH(QString, which);
        const QString path = which == "xlsx" ? m_xlsx : m_ods;
        QString error;
        // describe fails with nullopt and a filled error, which QVERIFY2 prints.
        const std::optional<SheetFile::Source> source = SheetFile::describe(path, &error);
        QVERIFY2(source, qPrintable(error));
        QCOMPARE(source->format, which.toUpper());
        QCOMPARE(source->sheets, (QStringList{"Lavoratori", "Secondo foglio"}));

        const Read first = readSheet(path, 0);
        QVERIFY2(first.ok, qPrintable(first.error));
        // Row 3 holds only repeated empty cells and is left out, so the numbering goes 1, 2, 4;
        // the two leading empties of row 4 stay as "_". The bold span merges into the plain text,
        // the two paragraphs of the note join with "\n", and the two typed blanks plus text:s give
        // three spaces.
        QCOMPARE(first.rows, (QStringList{
                                 "1: T:Cognome e nome|T:Importo|T:Compenso|T:Data|_|T:Note|T:Codice",
                                 "2: T:Niccolò D'Àlvarez|T:1234,56|N:1234.56|D:2024-03-01|_|T:riga uno\nriga   due € |T:007",
                                 "4: _|_|N:0.1|D:1999-12-31",
                             }));
        // Row 2, column 3 is the float cell: exact equality shows no rounding on the way in, and
        // its text is the value in dot form, not the displayed "1234,56".
        const SheetFile::Cell amount = first.cells.at(1).at(2);
        QVERIFY(amount.number == 1234.56);
        QCOMPARE(amount.text, "1234.56");

        const Read second = readSheet(path, 1);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.rows, QStringList{"1: T:solo qui|N:-19.99"});
        // The second sheet's number is also compared exactly, sign included.
        QVERIFY(second.cells.first().at(1).number == -19.99);

        // A preview stops after its rows; a sheet that is not there is an error.
        QCOMPARE(readSheet(path, 0, 1).rows.size(), 1);
        // Index 2 is one past the two sheets in the file.
        const Read missing = readSheet(path, 2);
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
    }

    // The program's own worksheet reads back as its cells: headings, accents from the code
    // page, markup characters, empty cells.
    void ownWorksheetReadsBack()
    {
        // One worker record is written as an archive and exported by SheetWriter into a file with
        // an .xls name whose content describe reports as HTML.
        QTemporaryDir dir;
        const QString archive = dir.filePath("Dipendenti.pro");
        // Fields left out of the map stay empty and appear as "_" cells in the expected row.
        QVERIFY(RecordFiles::write(archive, {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Niccolò"},
                                                                                        {"Nome", "<Àlvaro> & C."},
                                                                                        {"CodFisc", "RSSMRA80A01H501U"},
                                                                                        {"Recapito", "06 123"}})}));
        const QString xls = dir.filePath("Anagrafica_Lavoratori.xls");
        QVERIFY(SheetWriter::exportArchive(SheetExport::workers(), archive, xls).written);
        const std::optional<SheetFile::Source> source = SheetFile::describe(xls);
        QVERIFY(source);
        QCOMPARE(source->format, "HTML");
        QCOMPARE(source->sheets, QStringList{"Anagrafica Lavoratori"});
        const Read read = readSheet(xls, 0);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.rows.size(), 2);
        // Only the first three headings are pinned; the rest of the heading row may change without
        // failing here.
        QVERIFY(read.rows.at(0).startsWith("1: T:Cognome e nome|T:Codice fiscale|T:Data di nascita|"));
        // Surname and name share the first column, and <, > and & come back as typed, so the
        // export's escaping and the reader's unescaping must match.
        QCOMPARE(read.rows.at(1), "2: T:Niccolò <Àlvaro> & C.|T:RSSMRA80A01H501U|_|_|_|_|_|T:06 123");
    }

    // A damaged file is an error in words, never a crash: cut short, with bytes spoilt in the
    // middle, not a spreadsheet at all under a spreadsheet's name, an empty file.
    void damagedFilesAreErrors()
    {
        if (m_xlsx.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: no office files to spoil");
        for (const QString &good : {m_xlsx, m_ods}) {
            const QByteArray bytes = readBytes(good);
            const QString suffix = QFileInfo(good).suffix();
            QByteArray spoilt = bytes;
            // XORing 64 bytes from one third in keeps the file's length and its first bytes
            // intact, so only the middle is damaged.
            for (qsizetype i = spoilt.size() / 3; i < spoilt.size() / 3 + 64; ++i)
                spoilt[i] = char(spoilt[i] ^ 0x5a);
            const QList<QPair<QString, QByteArray>> cases{
                {"truncated", bytes.left(bytes.size() / 2)},
                {"spoilt", spoilt},
                {"text", "Cognome;Nome\r\nRossi;Mario\r\n"},
                {"empty", {}},
                {"zip of something else", bytes.left(4) + QByteArray(200, 'x')},
            };
            for (const auto &[name, content] : cases) {
                // The damaged copy carries the good file's suffix, so the reader meets it under a
                // spreadsheet's name.
                const QString path = m_dir.filePath(name + "." + suffix);
                QVERIFY(writeFile(path, content));
                QString error;
                const bool described = SheetFile::describe(path, &error).has_value();
                const Read read = readSheet(path, 0);
                // describe may still succeed on some damage, but describe and read must never both
                // succeed.
                QVERIFY2(!read.ok || !described, qPrintable(name + " " + suffix));
                // Whatever describe said, reading the first sheet must fail with a message.
                QVERIFY2(!read.ok && !read.error.isEmpty(), qPrintable(name + " " + suffix));
            }
        }
    }
};

// The GUI-less main is enough, since SheetFile and QProcess need no widgets.
QTEST_GUILESS_MAIN(TestSheetFile)
#include "TestSheetFile.moc"
