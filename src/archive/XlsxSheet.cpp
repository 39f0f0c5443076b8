/*
 * Reads the sheets of an .xlsx package given as a SheetPackage. readWorkbook follows the package
 * relationships to the workbook part. From there it lists each sheet's name beside its XML part
 * and notes whether dates count from 1904. describe stops there. read also loads the shared
 * strings and, from the styles part, which cell styles show dates. It then walks the chosen
 * sheet's rows, turning each cell into text, a number or a date by its t attribute and style, and
 * hands every non-empty row to onRow.
 */
#include "archive/XlsxSheet.h"

#include "archive/SheetPackage.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace XlsxSheet {

namespace {

using SheetFile::Cell;

struct Workbook {
    QString path;   // "xl/workbook.xml"
    QStringList names;
    // A sheet whose relationship id is not found keeps an empty part here, so names and parts stay
    // aligned; read() reports it.
    QStringList parts;   // each sheet's XML part, beside its name
    bool date1904 = false;
};

// An attribute by its local name, whatever its prefix.
QStringView attribute(const QXmlStreamAttributes &attrs, QStringView name)
{
    // The first attribute whose local name matches is taken, so "r:id" matches "id". When none
    // matches, the view is null.
    for (const QXmlStreamAttribute &a : attrs)
        if (a.name() == name)
            return a.value();
    return {};
}

// A part named by a relationship's target, from the folder of the part that names it.
QString resolve(const QString &from, QStringView target)
{
    // A target starting with '/' is taken from the package root. Any other target is taken from
    // the folder of the naming part: from "xl/workbook.xml", "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml", and cleanPath folds any "..".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1).toString());
    const qsizetype slash = from.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : from.left(slash + 1);
    return QDir::cleanPath(folder + target.toString());
}

// The relationships of a part: id -> part, and the target of the first of a type.
bool readRelationships(SheetPackage &package, const QString &of, QHash<QString, QString> &targets, QString *typeTarget,
                       QStringView typeEnd, QString *error)
{
    const qsizetype slash = of.lastIndexOf(u'/');
    // From "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels". From "" the slash is -1,
    // which gives "_rels/.rels", the package's own relationships.
    const QString rels = of.left(slash + 1) + QStringLiteral("_rels/") + of.mid(slash + 1) + QStringLiteral(".rels");
    if (!package.has(rels))
        return true;
    return package.read(
        rels,
        [&](QXmlStreamReader &xml, QString *) {
            while (!xml.atEnd() && !xml.hasError()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
                    const QXmlStreamAttributes attrs = xml.attributes();
                    const QStringView target = attribute(attrs, u"Target");
                    // External targets are not parts of the package and are left out.
                    if (attribute(attrs, u"TargetMode") == u"External")
                        continue;
                    const QString part = resolve(of, target);
                    targets.insert(attribute(attrs, u"Id").toString(), part);
                    // typeTarget is set only while it is still empty, so the first relationship
                    // whose type ends with typeEnd wins.
                    if (typeTarget && typeTarget->isEmpty() && attribute(attrs, u"Type").endsWith(typeEnd))
                        *typeTarget = part;
                }
            }
            return !xml.hasError();
        },
        error);
}

bool readWorkbook(SheetPackage &package, Workbook &book, QString *error)
{
    QHash<QString, QString> top;
    if (!readRelationships(package, QStringLiteral(""), top, &book.path, u"/officeDocument", error))
        return false;
    if (book.path.isEmpty())
        book.path = QStringLiteral("xl/workbook.xml");
    QHash<QString, QString> targets;
    if (!readRelationships(package, book.path, targets, nullptr, u"", error))
        return false;
    if (!package.read(
            book.path,
            [&](QXmlStreamReader &xml, QString *) {
                while (!xml.atEnd() && !xml.hasError()) {
                    if (xml.readNext() != QXmlStreamReader::StartElement)
                        continue;
                    const QXmlStreamAttributes attrs = xml.attributes();
                    if (xml.name() == u"workbookPr") {
                        const QStringView v = attribute(attrs, u"date1904");
                        book.date1904 = v == u"1" || v == u"true";
                    } else if (xml.name() == u"sheet") {
                        QString part;
                        for (const QXmlStreamAttribute &a : attrs)
                            if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                                part = targets.value(a.value().toString());
                        book.names << attribute(attrs, u"name").toString();
                        book.parts << part;
                    }
                }
                return !xml.hasError();
            },
            error))
        return false;
    // A workbook that lists no sheet is reported through package.damaged and fails both describe
    // and read.
    if (book.names.isEmpty()) {
        if (error)
            *error = package.damaged(QStringLiteral("la cartella di lavoro non ha fogli"));
        return false;
    }
    return true;
}

// Characters XML cannot hold, as the sheets write them: _xHHHH_ (and _x005F_ for a "_"
// that would otherwise read as the start of one).
QString unescaped(const QString &text)
{
    // Text without "_x" cannot hold an escape and is returned as it is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "_x000D_" becomes a carriage return and "_x005F_" an underscore. When the four
        // characters are not hex, the text is copied character by character. After a match, i += 6
        // and the loop's ++i step over all seven characters.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a shared or inline string: its runs joined, phonetic hints left out. Reads to
// the end of the element it starts in.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    // depth counts the open elements other than t and rPh, starting with the one the reader stands
    // in, so the loop ends at that element's end. readElementText consumes a t up to and including
    // its end tag, so that end never lowers depth.
    int depth = 1;
    while (depth > 0 && !xml.atEnd() && !xml.hasError()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // Escapes are decoded once, after all runs are joined.
    return unescaped(text);
}

bool readSharedStrings(SheetPackage &package, const QString &part, QStringList &strings, QString *error)
{
    return package.read(
        part,
        [&](QXmlStreamReader &xml, QString *) {
            while (!xml.atEnd() && !xml.hasError()) {
                // Each si becomes the next entry, so a type "s" cell's value is an index into this
                // list.
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                    strings << richText(xml);
            }
            return !xml.hasError();
        },
        error);
}

// Whether a number format shows a date: its day or year codes outside quoted text, escaped
// characters and bracketed parts (colours, locales, elapsed hours).
bool formatShowsDate(QStringView code)
{
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            // Inside quotes, only the closing quote matters: in "\"day\"0" the d is never seen.
            quoted = c != u'"';
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[') {
            // Brackets such as "[Red]" are skipped whole; an unclosed '[' means no date.
            const qsizetype close = code.indexOf(u']', i);
            if (close < 0)
                return false;
            i = close;
        } else if (c == u'd' || c == u'D' || c == u'y' || c == u'Y')
            return true;
        else if (c == u';')
            return false;   // the format of positive numbers decides
    }
    return false;
}

bool builtInDate(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell style (a cell's s attribute), whether it shows a date.
bool readStyles(SheetPackage &package, const QString &part, std::vector<bool> &dateStyles, QString *error)
{
    return package.read(
        part,
        [&](QXmlStreamReader &xml, QString *) {
            // Custom formats are gathered as they are read, so an xf can use only numFmt elements
            // that come before it in the part.
            QHash<int, bool> custom;
            bool inCellXfs = false;
            while (!xml.atEnd() && !xml.hasError()) {
                const auto token = xml.readNext();
                // The flag keeps to the xf elements of cellXfs, so those of cellStyleXfs do not
                // shift the positions. A cell's s attribute is a position in this list.
                if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                    inCellXfs = false;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                const QXmlStreamAttributes attrs = xml.attributes();
                if (xml.name() == u"numFmt") {
                    custom.insert(attribute(attrs, u"numFmtId").toInt(), formatShowsDate(attribute(attrs, u"formatCode")));
                } else if (xml.name() == u"cellXfs") {
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == u"xf") {
                    const int id = attribute(attrs, u"numFmtId").toInt();
                    // A custom numFmt with the same id overrides builtInDate.
                    dateStyles.push_back(custom.contains(id) ? custom.value(id) : builtInDate(id));
                    xml.skipCurrentElement();
                }
            }
            return !xml.hasError();
        },
        error);
}

// "BC12" -> column 54 (0-based) and row 12; -1 where missing.
void cellReference(QStringView ref, qint64 &column, qint64 &row)
{
    qsizetype i = 0;
    qint64 c = 0;
    // Up to four letters make the column in base 26. For "BC12", B gives 2 and C gives 2*26+3 =
    // 55, so column 54, and "12" is the row. "12" alone gives column -1, and letters with no
    // digits give row -1.
    for (; i < ref.size() && i < 4; ++i) {
        const char16_t ch = ref[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            break;
        c = c * 26 + (ch - u'A' + 1);
    }
    column = i > 0 ? c - 1 : -1;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    row = ok ? r : -1;
}

QDate serialDate(double serial, bool date1904)
{
    // The range test is false for negatives and NaN, so those give no date.
    if (!(serial >= 0 && serial < 2958466))
        return {};
    // floor drops the time of day.
    const qint64 day = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(day);
    // The 1900 system counts a 29 February 1900 that never was: day 60.
    if (day == 0 || day == 60)
        return {};
    // Day 59 is 28 February 1900 from 31 December 1899. Day 61 counts from 30 December 1899 and
    // gives 1 March 1900, which makes up for the extra day, as serialOf in the writer does. Day 0
    // and day 60 give an invalid date, so the cell stays a number.
    return day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
}

struct Context {
    // The pointers refer to read()'s locals and are used only while that sheet is read.
    const QStringList *strings;
    const std::vector<bool> *dateStyles;
    bool date1904;
};

bool readCell(QXmlStreamReader &xml, const Context &ctx, Cell &cell, QString *why)
{
    const QXmlStreamAttributes attrs = xml.attributes();
    const QString type = attribute(attrs, u"t").toString();
    bool styleOk = false;
    const int style = attribute(attrs, u"s").toInt(&styleOk);
    // The style index is bounds-checked; with no styles part the list is empty and no number
    // becomes a date.
    const bool dateStyle = styleOk && style >= 0 && size_t(style) < ctx.dateStyles->size() && (*ctx.dateStyles)[size_t(style)];
    QString value;
    bool hasValue = false, inline_ = false;
    // The loop walks the children of c and ends at its end tag; others, such as a formula, are
    // skipped.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v") {
            value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            hasValue = true;
        } else if (xml.name() == u"is") {
            value = richText(xml);
            hasValue = inline_ = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // A cell with neither v nor is stays Empty.
    cell = Cell();
    if (!hasValue)
        return true;
    if (type == u"s") {
        bool ok = false;
        const qsizetype i = value.toLongLong(&ok);
        // A shared-string index that does not parse or is out of range fails the whole read; with
        // no shared-strings part every "s" cell does.
        if (!ok || i < 0 || i >= ctx.strings->size()) {
            if (why)
                *why = QStringLiteral("una cella rimanda a un testo che manca");
            return false;
        }
        cell.text = ctx.strings->at(i);
    } else if (type == u"inlineStr" || type == u"str" || type == u"e" || inline_) {
        cell.text = value;
    } else if (type == u"b") {
        // Only "1" is true; any other value gives FALSO.
        cell.text = value == u"1" ? QStringLiteral("VERO") : QStringLiteral("FALSO");
    } else if (type == u"d") {
        // Only the first ten characters, the ISO date, are read; an unreadable value stays text.
        cell.date = QDate::fromString(value.left(10), Qt::ISODate);
        if (cell.date.isValid()) {
            cell.kind = Cell::Kind::Date;
            cell.text = cell.date.toString(QStringLiteral("dd/MM/yyyy"));
            return true;
        }
        cell.text = value;
    } else {
        double number = 0;
        // A value that does not parse as a number stays text. A parsed number in a date style with
        // a valid serial becomes a date; otherwise it is a number that keeps its original text.
        if (!SheetCells::parseNumber(value, number)) {
            cell.text = value;
        } else if (const QDate date = dateStyle ? serialDate(number, ctx.date1904) : QDate(); date.isValid()) {
            cell.kind = Cell::Kind::Date;
            cell.date = date;
            cell.text = date.toString(QStringLiteral("dd/MM/yyyy"));
            return true;
        } else {
            cell.kind = Cell::Kind::Number;
            cell.number = number;
            cell.text = value;
            return true;
        }
    }
    // An empty text leaves the cell Empty; an empty shared string, for example, gives no Text
    // cell.
    if (!cell.text.isEmpty())
        cell.kind = Cell::Kind::Text;
    return true;
}

}

bool describe(SheetPackage &package, SheetFile::Source &source, QString *error)
{
    Workbook book;
    if (!readWorkbook(package, book, error))
        return false;
    source.format = QStringLiteral("XLSX");
    // One sheet is described in the singular, any other count in the plural.
    source.description = book.names.size() == 1 ? QStringLiteral("XLSX, 1 foglio")
                                                : QStringLiteral("XLSX, %1 fogli").arg(book.names.size());
    source.sheets = book.names;
    return true;
}

bool read(SheetPackage &package, int sheet, const SheetFile::RowHandler &onRow, QString *error)
{
    Workbook book;
    if (!readWorkbook(package, book, error))
        return false;
    // sheet counts from 0; the message counts from 1.
    if (sheet < 0 || sheet >= book.parts.size()) {
        if (error)
            *error = QStringLiteral("Il file non ha il foglio numero %1.").arg(sheet + 1);
        return false;
    }
    const QString part = book.parts.at(sheet);
    if (part.isEmpty()) {
        if (error)
            *error = package.damaged(QStringLiteral("il foglio %1 non ha contenuto").arg(book.names.at(sheet)));
        return false;
    }
    // The shared texts and the styles, named by the workbook's relationships or where they
    // usually are.
    QHash<QString, QString> targets;
    QString stringsPart, stylesPart;
    // Both searches read the same relationships part, each keeping the first target of its own
    // type.
    if (!readRelationships(package, book.path, targets, &stringsPart, u"/sharedStrings", error)
        || !readRelationships(package, book.path, targets, &stylesPart, u"/styles", error))
        return false;
    QStringList strings;
    std::vector<bool> dateStyles;
    // A missing shared-strings or styles part is not an error by itself.
    if (!stringsPart.isEmpty() && package.has(stringsPart) && !readSharedStrings(package, stringsPart, strings, error))
        return false;
    if (!stylesPart.isEmpty() && package.has(stylesPart) && !readStyles(package, stylesPart, dateStyles, error))
        return false;
    const Context ctx{&strings, &dateStyles, book.date1904};

    return package.read(
        part,
        [&](QXmlStreamReader &xml, QString *why) {
            SheetCells::RowBuilder row;
            qint64 rowNumber = 0;
            bool inData = false;
            while (!xml.atEnd() && !xml.hasError()) {
                const auto token = xml.readNext();
                // Reading stops at the end of sheetData; nothing after it is read.
                if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
                    break;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"sheetData") {
                    inData = true;
                    continue;
                }
                // Outside sheetData the elements are passed token by token; inside it, everything
                // that is not a row is skipped whole.
                if (!inData || xml.name() != u"row") {
                    if (inData)
                        xml.skipCurrentElement();
                    continue;
                }
                bool ok = false;
                const qint64 r = attribute(xml.attributes(), u"r").toLongLong(&ok);
                // A row's r is taken only when it is past the last row; otherwise the row follows
                // the last one. Rows r=1, then none, then r=5 give 1, 2, 5, and a repeated r=5
                // would give 6.
                rowNumber = ok && r > rowNumber ? r : rowNumber + 1;
                if (rowNumber > SheetCells::MaxRows)
                    break;
                row.clear();
                while (xml.readNextStartElement()) {
                    if (xml.name() != u"c") {
                        xml.skipCurrentElement();
                        continue;
                    }
                    qint64 column = -1, cellRow = -1;
                    cellReference(attribute(xml.attributes(), u"r"), column, cellRow);
                    // Only a reference with column letters moves the builder.
                    if (column >= 0)
                        row.moveTo(column);
                    Cell cell;
                    if (!readCell(xml, ctx, cell, why)) {
                        // The message is raised on the reader, so the failure carries its text.
                        xml.raiseError(*why);
                        return false;
                    }
                    row.add(cell);
                }
                if (xml.hasError())
                    return false;
                // Empty rows are not handed on. When onRow answers false, reading stops early but
                // still counts as success.
                if (!row.isEmpty() && !onRow(int(rowNumber), row.row()))
                    return true;
            }
            return !xml.hasError();
        },
        error);
}

}
