/*
 * Reads a sheet saved as an HTML table as rows of cells. The whole file is decoded as UTF-8 or
 * Windows-1252, by what its head declares. read then walks it by searching for tag openings rather
 * than parsing it, bounding each row by the next <tr> and each cell by the next closing tag that
 * starts with "</t". It hands the rows to onRow. describe names the single sheet from an <x:Name>
 * element or from the file name.
 */
#include "archive/HtmlSheet.h"

#include "archive/Cp1252.h"
#include "archive/SheetPackage.h"

#include <QFileInfo>

namespace HtmlSheet {

namespace {

bool isUtf8(const QByteArray &bytes)
{
    // The charset is looked for only in the head, or in the first 4096 bytes when there is no
    // </head>, lower-cased so any case matches; a UTF-8 byte order mark is enough on its own.
    const qsizetype head = bytes.indexOf("</head>");
    const QByteArray meta = bytes.left(head < 0 ? 4096 : head).toLower();
    return bytes.startsWith("\xEF\xBB\xBF") || meta.contains("charset=utf-8");
}

// The text between a cell's tags: tags dropped (<br> a line break), entities read.
QString cellText(QStringView html)
{
    QString text;
    text.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            // A '<' with no '>' after it ends the text there.
            if (close < 0)
                break;
            const QStringView tag = html.mid(i + 1, close - i - 1).trimmed();
            // Any tag whose name begins with "br" ("br", "br/", "BR") gives a line break; every
            // other tag is dropped.
            if (tag.startsWith(QLatin1String("br"), Qt::CaseInsensitive))
                text += u'\n';
            i = close;
        } else if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i);
            // Without a ';' after the '&' the name is empty, no entity is found, and the '&' is
            // kept as written.
            const QStringView name = semi > i ? html.mid(i + 1, semi - i - 1) : QStringView();
            QString entity;
            if (name == u"amp")
                entity = QStringLiteral("&");
            else if (name == u"lt")
                entity = QStringLiteral("<");
            else if (name == u"gt")
                entity = QStringLiteral(">");
            else if (name == u"quot")
                entity = QStringLiteral("\"");
            else if (name == u"apos")
                entity = QStringLiteral("'");
            else if (name == u"nbsp")
                entity = QString(QChar(0xA0));
            else if (name.startsWith(u'#') && name.size() > 1) {
                bool ok = false;
                // "&#233;" and "&#xE9;" both give é; zero, values past 0x10FFFF and digits that do
                // not parse leave the '&' as text.
                const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                            : name.mid(1).toUInt(&ok);
                if (ok && code > 0 && code <= 0x10FFFF)
                    entity = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            }
            // For an unknown name only the '&' is copied, and reading goes on with the next
            // character, so the name comes out as text.
            if (entity.isNull()) {
                text += c;
            } else {
                text += entity;
                i = semi;
            }
        } else {
            text += c;
        }
    }
    return text;
}

// An attribute's value inside a tag's text: name="value".
QStringView attribute(QStringView tag, QLatin1StringView name)
{
    // Only the first place the name appears is tried, and the value must follow it at once as
    // ="...": x:num='5' or x:num = "5" give nothing.
    const qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    qsizetype i = at + name.size();
    if (i + 1 >= tag.size() || tag[i] != u'=' || tag[i + 1] != u'"')
        return {};
    const qsizetype end = tag.indexOf(u'"', i + 2);
    return end < 0 ? QStringView() : tag.mid(i + 2, end - i - 2);
}

// The next tag named `name` (or `other`, when given), case aside, from `from` and before
// `limit`: where its '<' stands.
qsizetype findTag(const QString &html, QLatin1StringView name, qsizetype from, qsizetype limit,
                  QLatin1StringView other = {})
{
    const auto named = [&](QStringView rest, QLatin1StringView n) {
        // The name must be followed by '>' or a blank, so "<tr>" and "<tr class=...>" match, but
        // "<track>" and "</tr>" do not; the size test makes sure that character exists.
        return !n.isEmpty() && rest.size() > n.size() && rest.startsWith(n, Qt::CaseInsensitive)
               && (rest[n.size()] == u'>' || rest[n.size()].isSpace());
    };
    // Only a '<' before limit is tried, though the tag itself may run past it.
    for (qsizetype i = html.indexOf(u'<', from); i >= 0 && i < limit; i = html.indexOf(u'<', i + 1)) {
        const QStringView rest = QStringView(html).mid(i + 1, std::max(name.size(), other.size()) + 1);
        if (named(rest, name) || named(rest, other))
            return i;
    }
    return -1;
}

}

bool looksLikeHtml(const QByteArray &head)
{
    // Blanks and case are ignored, and a UTF-8 byte order mark is skipped, before looking for
    // "<html" or "<!doctype html".
    QByteArray start = head.left(512).trimmed().toLower();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3).trimmed();
    return start.startsWith("<html") || start.startsWith("<!doctype html");
}

bool describe(const QString &path, const QByteArray &bytes, SheetFile::Source &source)
{
    source.format = QStringLiteral("HTML");
    source.description = QStringLiteral("Foglio HTML per Excel, %1").arg(isUtf8(bytes) ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"));
    QString name = QFileInfo(path).completeBaseName();
    const qsizetype open = bytes.indexOf("<x:Name>");
    const qsizetype close = open < 0 ? -1 : bytes.indexOf("</x:Name>", open);
    if (close > open && open >= 0) {
        // 8 is the length of "<x:Name>"; entities in the name are read as they are in a cell.
        const QByteArray raw = bytes.mid(open + 8, close - open - 8);
        name = cellText(isUtf8(bytes) ? QString::fromUtf8(raw) : Cp1252::decode(raw));
    }
    // The file is always described as one sheet; without <x:Name>, "ore.xls" is named "ore".
    source.sheets = QStringList{name};
    return true;
}

bool read(const QByteArray &bytes, const SheetFile::RowHandler &onRow)
{
    const QString html = isUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
    const qsizetype end = html.size();
    int rowNumber = 0;
    SheetCells::RowBuilder row;
    for (qsizetype tr = findTag(html, QLatin1StringView("tr"), 0, end); tr >= 0;) {
        // A row runs up to the next <tr>, not to its own </tr>, so a cell after a stray </tr>
        // still belongs to it.
        const qsizetype next = findTag(html, QLatin1StringView("tr"), tr + 1, end);
        const qsizetype rowEnd = next < 0 ? end : next;
        // Every <tr> gets a number, including rows without cells, so the numbers keep the rows'
        // positions in the file.
        ++rowNumber;
        row.clear();
        qsizetype at = tr;
        while (true) {
            const qsizetype td = findTag(html, QLatin1StringView("td"), at + 1, rowEnd, QLatin1StringView("th"));
            if (td < 0)
                break;
            const qsizetype tagEnd = html.indexOf(u'>', td);
            if (tagEnd < 0 || tagEnd >= rowEnd)
                break;
            // A cell ends at the next closing tag beginning "</t" (</td>, </th> or the row's
            // </tr>), or at the row's end when none comes first.
            qsizetype close = html.indexOf(QLatin1String("</t"), tagEnd, Qt::CaseInsensitive);
            if (close < 0 || close > rowEnd)
                close = rowEnd;
            const QStringView tag = QStringView(html).mid(td, tagEnd - td);
            SheetFile::Cell cell;
            const QString text = cellText(QStringView(html).mid(tagEnd + 1, close - tagEnd - 1));
            const QStringView figure = attribute(tag, QLatin1StringView("x:num"));
            // An x:num value that parses makes a number cell holding the figure as written,
            // whatever the cell shows; otherwise non-empty text makes a text cell.
            if (!figure.isEmpty() && SheetCells::parseNumber(figure, cell.number)) {
                cell.kind = SheetFile::Cell::Kind::Number;
                cell.text = figure.toString();
            } else if (!text.isEmpty()) {
                cell.kind = SheetFile::Cell::Kind::Text;
                cell.text = text;
            }
            // An empty cell is still added, so the cells after it keep their column positions.
            row.add(cell);
            at = close;
        }
        // When onRow returns false, reading stops but still reports success; read never returns
        // false.
        if (!row.isEmpty() && !onRow(rowNumber, row.row()))
            return true;
        tr = next;
    }
    return true;
}

}
