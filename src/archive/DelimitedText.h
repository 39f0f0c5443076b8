#pragma once
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <functional>

// Text files of rows and columns as spreadsheets save them ("CSV"): the separator is a
// semicolon, a comma or a tab, found from the first lines; a cell between double quotes may
// hold the separator, line breaks and "" for one quote. The bytes are UTF-8, with or without
// its mark, or else Windows-1252, as an office program saves them in Italy.
namespace DelimitedText {

enum class Encoding {
    Utf8WithMark,
    Utf8,
    Windows1252,
};

// The encoding as the import screen shows it: "UTF-8 (con BOM)", "UTF-8", "Windows-1252".
QString encodingName(Encoding encoding);

// UTF-8 when the bytes start with its mark or read as UTF-8 without a fault; Windows-1252
// otherwise (every byte is a character there).
Encoding detectEncoding(QByteArrayView bytes);
// The text of the bytes, without the mark.
QString decode(QByteArrayView bytes, Encoding encoding);

// The separator that splits the first rows (up to 20) into the same number of cells, the
// most cells where more than one does; failing that, the one found most often in the first
// row; a semicolon when none is there at all.
QChar detectSeparator(QStringView text);

// The rows of the text, each a list of its cells. A line break ends a row ("\r\n", "\n" or
// "\r" alone) unless it is inside quotes; the break after the last row makes no row of its
// own, but an empty line within the text is a row with one empty cell, so that the rows keep
// the numbers a spreadsheet shows.
QVector<QStringList> parse(QStringView text, QChar separator);
// The same rows handed over one at a time, without keeping them; onRow returns false to stop.
void forEachRow(QStringView text, QChar separator, const std::function<bool(const QStringList &)> &onRow);

struct Table {
    Encoding encoding = Encoding::Utf8;
    QChar separator = u';';
    QVector<QStringList> rows;
};

// detectEncoding, decode, detectSeparator and parse in turn.
Table read(QByteArrayView bytes);

}
