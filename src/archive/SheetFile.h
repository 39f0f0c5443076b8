#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// A spreadsheet file read row by row, whatever it was saved as: text with separators (.csv,
// .txt), an Office Open XML workbook (.xlsx), an OpenDocument spreadsheet (.ods) or the
// program's own worksheets (.xls, an HTML table). Each cell
// comes with its kind, so that a number or a date the sheet holds as such is never taken
// through a text that could lose cents or read a day as a month.
namespace SheetFile {

struct Cell {
    enum class Kind {
        Empty,
        Text,
        Number,   // `number` holds it exactly as the sheet stores it
        Date,     // `date` holds it (a date and time cell: its day)
    };
    Kind kind = Kind::Empty;
    QString text;   // Text: the text; Number and Date: what the sheet shows, where known
    double number = 0;
    QDate date;
};
using Row = QVector<Cell>;

struct Source {
    QString format;        // "CSV", "XLSX", "ODS", "HTML"
    QString description;   // what the import screen shows: "CSV, UTF-8 (con BOM), separatore «;»"
    QStringList sheets;    // the names of the sheets; a text file has one, its own name
};

// Opens the file and tells what it is; nullopt, with the reason in words, when it cannot be
// read or is not a spreadsheet.
std::optional<Source> describe(const QString &path, QString *error = nullptr);

// Hands the rows of sheet `sheet` (0: the first) to onRow in order, each with the number the
// spreadsheet shows beside it (1 for the first); rows the sheet does not hold at all are not
// handed over, so the numbers may jump. onRow returns false to stop (a preview reads only
// the first rows). False, with the reason in words, when the file cannot be read whole.
using RowHandler = std::function<bool(int rowNumber, const Row &row)>;
bool read(const QString &path, int sheet, const RowHandler &onRow, QString *error = nullptr);

}
