#pragma once
#include "archive/SheetFile.h"

#include <QString>

#include <functional>
#include <memory>

class QXmlStreamReader;
class QuaZip;

// The parts of a spreadsheet saved as a zip of XML files (XLSX, ODS), each streamed through
// an XML reader straight out of the zip, so that a large sheet never sits in memory whole.
class SheetPackage
{
public:
    explicit SheetPackage(QString path);
    ~SheetPackage();
    SheetPackage(const SheetPackage &) = delete;
    SheetPackage &operator=(const SheetPackage &) = delete;

    // Whether the file begins as a zip does.
    static bool looksLikeZip(const QString &path);

    bool open(QString *error);
    bool has(const QString &part);
    // Hands the part's XML to parse, which reads as far as it needs and answers false (with
    // the reason in *error) when the content is not what it expects. False as well when the
    // part is missing, damaged or not well-formed XML.
    using Parse = std::function<bool(QXmlStreamReader &xml, QString *error)>;
    bool read(const QString &part, const Parse &parse, QString *error);

    // "Il file X è danneggiato o non è un foglio di calcolo: <why>."
    QString damaged(const QString &why) const;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QuaZip> m_zip;
};

// What both readers share: where a cell's column stops counting, and the row being filled.
namespace SheetCells {

// The widest sheet an office suite makes; columns past it are not read.
constexpr int MaxColumns = 16384;
// The longest sheet an office suite makes; rows past it are not read.
constexpr int MaxRows = 1048576;

// A row filled cell by cell, empty cells kept only when a filled one follows them.
class RowBuilder
{
public:
    void clear()
    {
        m_row.clear();
        m_pendingEmpty = 0;
    }
    // Empty cells from the current column on, `count` of them.
    void skip(qint64 count) { m_pendingEmpty += count; }
    // Moves to column `column` (0-based) with empty cells, when it lies ahead.
    void moveTo(qint64 column)
    {
        const qint64 at = m_row.size() + m_pendingEmpty;
        if (column > at)
            m_pendingEmpty += column - at;
    }
    void add(const SheetFile::Cell &cell, qint64 times = 1);
    bool isEmpty() const { return m_row.isEmpty(); }
    const SheetFile::Row &row() const { return m_row; }

private:
    SheetFile::Row m_row;
    qint64 m_pendingEmpty = 0;
};

// A number from the sheet's XML text ("1234.56", "1.5E-3"), as its nearest double.
bool parseNumber(QStringView text, double &value);

}
