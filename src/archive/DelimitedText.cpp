/*
 * Turns a spreadsheet's text export into rows of cells: read() detects the encoding from the
 * bytes, decodes them, picks the separator and then parses. One template walker, walk, drives both
 * separator detection (counting cells per row) and parsing (collecting them), so both split quotes
 * and line breaks the same way. forEachRow hands rows out one at a time; parse keeps them all.
 */
#include "archive/DelimitedText.h"

#include "archive/Cp1252.h"

#include <QStringDecoder>

#include <array>
#include <type_traits>

namespace DelimitedText {

namespace {

constexpr std::array<char, 3> Mark{'\xEF', '\xBB', '\xBF'};

bool startsWithMark(QByteArrayView bytes)
{
    // The size check comes first, so input shorter than the mark is never indexed past its end.
    return bytes.size() >= 3 && bytes[0] == Mark[0] && bytes[1] == Mark[1] && bytes[2] == Mark[2];
}

// Walks the text as rows and cells; the callbacks receive each cell and each row's end.
// Stops after maxRows rows when maxRows > 0, or when rowEnd returns false.
template <typename Cell, typename RowEnd>
void walk(QStringView text, QChar separator, int maxRows, Cell &&cell, RowEnd &&rowEnd)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int rows = 0;
    QString current;
    while (i < n) {
        // One row.
        for (;;) {
            current.clear();
            // A quoted cell runs to the next lone quote, and "" inside adds one quote: "a""b"
            // gives a"b. An unclosed quote takes the rest of the text, line breaks included.
            if (i < n && text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        break;
                    if (text[i] == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            current += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    current += text[i++];
                }
            }
            // Unquoted text, or what follows a closing quote before the separator: kept as it
            // stands, as office programs do with a stray quote.
            while (i < n && text[i] != separator && text[i] != u'\n' && text[i] != u'\r')
                current += text[i++];
            cell(current);
            if (i < n && text[i] == separator) {
                ++i;
                // Only at the very end of the text does the outer loop stop before another cell is
                // read, so the trailing empty cell is emitted here. With "a;b;\n" the next
                // character is the break, and continue reads the empty cell instead.
                if (i == n)
                    cell(QString());   // "a;b;" ends with an empty cell
                else
                    continue;
            }
            break;
        }
        // "\r\n" is taken as one break. After "\r\r" the second "\r" starts a row of one empty
        // cell.
        if (i < n && text[i] == u'\r')
            ++i;
        if (i < n && text[i] == u'\n')
            ++i;
        // The row callback either returns bool, letting forEachRow stop early, or returns nothing,
        // as in detectSeparator; the choice is made at compile time.
        if constexpr (std::is_same_v<decltype(rowEnd()), bool>) {
            if (!rowEnd())
                return;
        } else {
            rowEnd();
        }
        // A maxRows of 0 means no limit.
        if (maxRows > 0 && ++rows >= maxRows)
            return;
    }
}

}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithMark:
        return QStringLiteral("UTF-8 (con BOM)");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Windows1252:
        break;
    }
    return QStringLiteral("Windows-1252");
}

Encoding detectEncoding(QByteArrayView bytes)
{
    if (startsWithMark(bytes))
        return Encoding::Utf8WithMark;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // The decoded text is discarded; only the error flag decides, so a single invalid sequence
    // anywhere selects Windows-1252.
    return decoder.hasError() ? Encoding::Windows1252 : Encoding::Utf8;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8WithMark:
        // The mark is stripped only when present, so bytes without it still decode whole.
        return QString::fromUtf8(startsWithMark(bytes) ? bytes.sliced(3) : bytes);
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Windows1252:
        break;
    }
    return Cp1252::decode(bytes);
}

QChar detectSeparator(QStringView text)
{
    constexpr std::array<char16_t, 3> candidates{u';', u'\t', u','};
    constexpr int sample = 20;
    QChar best;
    // Starting at 1 means a separator wins only if every sampled row has at least two cells, and
    // equal counts keep the earlier candidate. For "a;b;c\nd;e;f", ';' gives {3,3} and wins, while
    // ',' gives {1,1} and cannot.
    int bestCells = 1;
    for (const char16_t c : candidates) {
        QVector<int> counts;
        int cells = 0;
        bool empty = true;
        walk(
            text, QChar(c), sample,
            [&](const QString &cell) {
                ++cells;
                empty = empty && cell.isEmpty();
            },
            [&] {
                // An empty line (one empty cell) says nothing either way.
                if (cells > 1 || !empty)
                    counts.push_back(cells);
                cells = 0;
                empty = true;
            });
        // Every sampled line was empty under this separator, so it gives no evidence.
        if (counts.isEmpty())
            continue;
        bool same = true;
        for (const int k : counts)
            same = same && k == counts.front();
        if (same && counts.front() > bestCells) {
            best = QChar(c);
            bestCells = counts.front();
        }
    }
    if (!best.isNull())
        return best;
    // Rows of different lengths under every separator: the one the first row holds most.
    const qsizetype end = text.indexOf(u'\n');
    // Quotes are ignored in this count, and a "\r" before the break stays in the line. With no
    // candidate present at all, the semicolon is kept.
    const QStringView first = end < 0 ? text : text.first(end);
    int most = 0;
    best = u';';
    for (const char16_t c : candidates) {
        const int k = int(first.count(QChar(c)));
        if (k > most) {
            most = k;
            best = QChar(c);
        }
    }
    return best;
}

QVector<QStringList> parse(QStringView text, QChar separator)
{
    QVector<QStringList> rows;
    forEachRow(text, separator, [&](const QStringList &row) {
        rows.push_back(row);
        // Returning true keeps the walk going, so every row is collected.
        return true;
    });
    return rows;
}

void forEachRow(QStringView text, QChar separator, const std::function<bool(const QStringList &)> &onRow)
{
    QStringList row;
    walk(
        text, separator, 0, [&](const QString &cell) { row.push_back(cell); },
        [&] {
            const bool more = onRow(row);
            row.clear();
            return more;
        });
}

Table read(QByteArrayView bytes)
{
    Table table;
    table.encoding = detectEncoding(bytes);
    const QString text = decode(bytes, table.encoding);
    table.separator = detectSeparator(text);
    table.rows = parse(text, table.separator);
    return table;
}

}
