/*
 * Reads the sheets of an OpenDocument spreadsheet from the package's content.xml with a streaming
 * XML reader. forEachTable walks the document and hands each table:table element to a callback
 * that either skips it or reads it. describe collects the sheet names; read takes the sheet at a
 * 0-based index and sends its rows to the handler through readTable. readTable expands repeated
 * rows, readCell turns a cell's attributes and paragraphs into a number, date or text, and
 * paragraph gathers the text. readTable, readCell and paragraph each read up to their element's
 * end tag, so the caller's loop carries on after it.
 */
#include "archive/OdsSheet.h"

#include "archive/SheetPackage.h"

#include <QXmlStreamReader>

namespace OdsSheet {

namespace {

using SheetFile::Cell;

constexpr QStringView OfficeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView TableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView TextNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";

const QString Content = QStringLiteral("content.xml");

// Matches the local name and namespace URI, whatever prefix the file uses; a missing attribute
// gives a null view, which parses as no number.
QStringView attribute(const QXmlStreamAttributes &attrs, QStringView ns, QStringView name)
{
    for (const QXmlStreamAttribute &a : attrs)
        if (a.name() == name && a.namespaceUri() == ns)
            return a.value();
    return {};
}

bool is(const QXmlStreamReader &xml, QStringView ns, QStringView name)
{
    return xml.name() == name && xml.namespaceUri() == ns;
}

// A missing, unparsable, zero or negative count counts as 1.
qint64 repeated(const QXmlStreamReader &xml, QStringView name)
{
    bool ok = false;
    const qint64 n = attribute(xml.attributes(), TableNs, name).toLongLong(&ok);
    return ok && n > 0 ? n : 1;
}

// One paragraph's text: its characters as they stand (office suites keep a cell's blanks
// as typed, and write them so), <text:s> the blanks it counts, tabs and line breaks, the
// text of spans and links; notes and comments left out. Reads to the paragraph's end.
void paragraph(QXmlStreamReader &xml, QString &text)
{
    // depth starts at 1 for the paragraph itself, so the loop stops at its end tag; elements not
    // handled below (spans, links) add a level, so their text is kept and their end tag is not
    // taken for the paragraph's.
    int depth = 1;
    while (depth > 0 && !xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (is(xml, TextNs, u"s")) {
                bool ok = false;
                const int n = attribute(xml.attributes(), TextNs, u"c").toInt(&ok);
                // A missing count means one blank; a large one is capped, so c="5000" gives 1024
                // blanks.
                text += QString(ok && n > 0 ? std::min(n, 1024) : 1, u' ');
                xml.skipCurrentElement();
            } else if (is(xml, TextNs, u"tab")) {
                text += u'\t';
                xml.skipCurrentElement();
            } else if (is(xml, TextNs, u"line-break")) {
                text += u'\n';
                xml.skipCurrentElement();
            } else if (is(xml, TextNs, u"note") || is(xml, OfficeNs, u"annotation")
                       || is(xml, TextNs, u"ruby-text")) {
                // Skipped whole, so the text of notes and annotations never joins the cell's text.
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

// A cell's value, from its attributes and paragraphs; reads to the cell's end.
Cell readCell(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes attrs = xml.attributes();
    const QStringView type = attribute(attrs, OfficeNs, u"value-type");
    Cell cell;
    // Only an office:value that parses makes a number, and the cell keeps that value as written,
    // not the displayed text; otherwise the paragraphs below supply the text.
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        const QStringView value = attribute(attrs, OfficeNs, u"value");
        if (SheetCells::parseNumber(value, cell.number)) {
            cell.kind = Cell::Kind::Number;
            cell.text = value.toString();
        }
    } else if (type == u"date") {
        // date-value may carry a time after the date; left(10) keeps only the date part, which is
        // then shown as day/month/year.
        cell.date = QDate::fromString(attribute(attrs, OfficeNs, u"date-value").left(10).toString(), Qt::ISODate);
        if (cell.date.isValid()) {
            cell.kind = Cell::Kind::Date;
            cell.text = cell.date.toString(QStringLiteral("dd/MM/yyyy"));
        }
    }
    QString text;
    bool first = true;
    // Several paragraphs in one cell become one text with a newline between them and none before
    // the first.
    while (xml.readNextStartElement()) {
        if (is(xml, TextNs, u"p") || is(xml, TextNs, u"h")) {
            if (!first)
                text += u'\n';
            first = false;
            paragraph(xml, text);
        } else {
            xml.skipCurrentElement();   // comments, drawings, tables within the cell
        }
    }
    // The paragraph text stands only when no typed value was recognised, so a float with a bad
    // office:value still shows its displayed text.
    if (cell.kind == Cell::Kind::Empty && !text.isEmpty()) {
        cell.kind = Cell::Kind::Text;
        cell.text = text;
    }
    return cell;
}

// Reads the rows of the table the reader stands on, to its end.
bool readTable(QXmlStreamReader &xml, const SheetFile::RowHandler &onRow)
{
    SheetCells::RowBuilder row;
    // 1-based, as the handler receives it.
    qint64 rowNumber = 1;   // of the next row
    // As in paragraph: row groups and header rows add a level so the rows inside them are read and
    // their end tags do not end the table.
    int depth = 1;
    while (depth > 0 && !xml.atEnd() && !xml.hasError()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!is(xml, TableNs, u"table-row")) {
            // Row groups and header rows hold rows; columns, shapes and the rest do not.
            if (is(xml, TableNs, u"table-header-rows") || is(xml, TableNs, u"table-row-group")
                || is(xml, TableNs, u"table-rows"))
                ++depth;
            else
                xml.skipCurrentElement();
            continue;
        }
        const qint64 times = repeated(xml, u"number-rows-repeated");
        row.clear();
        while (xml.readNextStartElement()) {
            if (is(xml, TableNs, u"table-cell") || is(xml, TableNs, u"covered-table-cell")) {
                // Covered cells, the hidden parts of merged cells, are added like ordinary cells,
                // each repeated as many columns as it says.
                const qint64 columns = repeated(xml, u"number-columns-repeated");
                row.add(readCell(xml), columns);
            } else {
                xml.skipCurrentElement();
            }
        }
        // A malformed row ends the read with failure.
        if (xml.hasError())
            return false;
        // Empty rows, however many times repeated (a sheet formatted to its last row), only
        // move the count on.
        if (!row.isEmpty()) {
            // A repeated row is passed once for each repetition; a handler answering false stops
            // the whole read, which still counts as success.
            for (qint64 i = 0; i < times && rowNumber + i <= SheetCells::MaxRows; ++i)
                if (!onRow(int(rowNumber + i), row.row()))
                    return true;
        }
        rowNumber += times;
        // Rows past MaxRows are dropped, not an error.
        if (rowNumber > SheetCells::MaxRows)
            return true;
    }
    return !xml.hasError();
}

// Reads content.xml up to the tables; handles each to `table` (its index and name), which
// reads it or skips it and answers false to stop.
bool forEachTable(SheetPackage &package, const std::function<bool(QXmlStreamReader &, int, const QString &)> &table,
                  QString *error)
{
    return package.read(
        Content,
        [&](QXmlStreamReader &xml, QString *) {
            int index = 0;
            while (!xml.atEnd() && !xml.hasError()) {
                // Tables are looked for at any depth, since they sit inside the body and
                // spreadsheet elements; index counts them in document order.
                if (xml.readNext() != QXmlStreamReader::StartElement || !is(xml, TableNs, u"table"))
                    continue;
                const QString name = attribute(xml.attributes(), TableNs, u"name").toString();
                // The callback has read or skipped the whole table, so readNext resumes after its
                // end tag.
                if (!table(xml, index++, name))
                    break;
            }
            return !xml.hasError();
        },
        error);
}

}

bool isOds(SheetPackage &package)
{
    // A package that also holds xl/workbook.xml is not taken as ODS, even with a content.xml.
    return package.has(Content) && !package.has(QStringLiteral("xl/workbook.xml"));
}

bool describe(SheetPackage &package, SheetFile::Source &source, QString *error)
{
    QStringList names;
    if (!forEachTable(
            package,
            [&](QXmlStreamReader &xml, int, const QString &name) {
                names << name;
                xml.skipCurrentElement();
                return true;
            },
            error))
        return false;
    // A well-formed document with no table is reported as damaged.
    if (names.isEmpty()) {
        if (error)
            *error = package.damaged(QStringLiteral("il documento non ha fogli"));
        return false;
    }
    source.format = QStringLiteral("ODS");
    source.description =
        names.size() == 1 ? QStringLiteral("ODS, 1 foglio") : QStringLiteral("ODS, %1 fogli").arg(names.size());
    source.sheets = names;
    return true;
}

bool read(SheetPackage &package, int sheet, const SheetFile::RowHandler &onRow, QString *error)
{
    bool found = false;
    if (!forEachTable(
            package,
            [&](QXmlStreamReader &xml, int index, const QString &) {
                if (index != sheet) {
                    xml.skipCurrentElement();
                    return true;
                }
                found = true;
                // Returning false ends the walk once the chosen sheet is read, so later tables are
                // never parsed.
                readTable(xml, onRow);
                return false;
            },
            error))
        return false;
    if (!found) {
        // The message gives the sheet's 1-based number.
        if (error)
            *error = QStringLiteral("Il file non ha il foglio numero %1.").arg(sheet + 1);
        return false;
    }
    return true;
}

}
