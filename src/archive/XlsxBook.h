#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

#include <map>
#include <memory>

class QuaZip;
class QuaZipFile;

// An Office Open XML workbook (.xlsx) of one sheet, written row by row as it comes: only the
// row being written sits in memory. Dates go in as date cells shown dd/mm/yyyy, numbers as
// number cells shown with their decimals, texts as texts (never read as numbers by the sheet).
class XlsxBook
{
public:
    struct Cell {
        enum class Kind : quint8 {
            Empty,
            Text,
            Number,
            Date
        };
        Kind kind = Kind::Empty;
        quint8 decimals = 2;   // Number: shown with at least two and at most this many
        QString text;
        double number = 0;
        QDate date;   // from 1900 on
    };

    XlsxBook(QString path, QString sheetName);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    bool open();
    // The next row, from its first column.
    bool appendRow(const Cell *cells, qsizetype count);
    // Writes the parts that follow the sheet and closes the file.
    bool close();
    // The rows a sheet can hold.
    static constexpr qint64 MaxRows = 1048576;
    QString errorString() const { return m_error; }

private:
    bool writePart(const QString &name, const QByteArray &bytes);
    bool fail(const QString &why);
    int styleOf(const Cell &cell);

    QString m_path;
    QString m_sheetName;
    std::unique_ptr<QuaZip> m_zip;
    std::unique_ptr<QuaZipFile> m_sheet;
    QByteArray m_out;
    qint64 m_rows = 0;
    std::map<int, int> m_amountStyles;   // decimals -> style
    QString m_error;
};
