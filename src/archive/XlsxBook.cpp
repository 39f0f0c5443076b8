/*
 * Writes a one-sheet .xlsx workbook as a zip archive through QuaZip, in the order open, then any
 * number of appendRow calls, then close. open creates the archive and opens the worksheet entry.
 * appendRow turns each row into XML in m_out and writes the buffer to that entry once it reaches
 * FlushBytes. close writes what is left of the sheet, closes that entry, and then writes the
 * content types, the relationships, the workbook and a styles part, built from the amount styles
 * the rows used. The first failure is kept in m_error, and every later appendRow or close returns
 * false.
 */
#include "archive/XlsxBook.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <charconv>

namespace {

const QByteArray Declaration("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
const QByteArray MainNs("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QByteArray RelNs("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// Index into cellXfs: 0 is the default xf, 1 the date format, and amount styles are numbered from
// 2 on.
constexpr int DateStyle = 1;
// Written out where the sheet's rows reach this many bytes.
constexpr qsizetype FlushBytes = 1 << 20;

// Text as XML character data. A carriage return is written as a reference so that it comes
// back; characters XML cannot hold, and a "_x" that would read as one of them, are written
// as the sheets escape them: _xHHHH_.
void appendEscaped(QByteArray &out, const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // A "_" followed by x, four hex digits and "_" would be read back as an escape, so the
        // underscore itself is escaped: "_x0041_" becomes "_x005F_x0041_", which a reader
        // unescapes to "_x0041_" again.
        const bool lookalike = c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_'
                               && std::all_of(text.begin() + i + 2, text.begin() + i + 6, [](QChar h) {
                                      return h.isDigit() || (h.toLower() >= u'a' && h.toLower() <= u'f');
                                  });
        if (control || lookalike || c == 0xFFFE || c == 0xFFFF)
            kept += QStringLiteral("_x%1_").arg(int(c), 4, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else
            kept += text[i];
    }
    const QByteArray utf8 = kept.toUtf8();
    // Scanning UTF-8 bytes is enough because every character replaced here is ASCII, and the bytes
    // of multi-byte sequences all have the high bit set, so none of them matches a case.
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\r':
            // XML readers turn a raw carriage return into a line feed, so only the character
            // reference brings a "\r" back.
            out.append("&#13;");
            break;
        default:
            out.append(c);
        }
    }
}

void appendReference(QByteArray &out, qsizetype column, qint64 row)
{
    char letters[4];
    int n = 0;
    // Bijective base 26, least significant letter first, at most four letters. Column 0 gives c=1,
    // which is "A". Column 26 gives c=27: 'A' + 26%26 is 'A', then c=1 gives another 'A', so "AA".
    // Column 54 gives c=55, which yields 'C' then 'B', so "BC".
    for (qsizetype c = column + 1; c > 0 && n < 4; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(letters[--n]);
    // The letters were collected last-first, so they are appended in reverse before the row
    // number.
    out.append(QByteArray::number(row));
}

void appendNumber(QByteArray &out, double value)
{
    char buf[32];
    // to_chars ignores the locale, so the decimal point is always '.', as the XML needs.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);   // the shortest text that reads back exactly
    out.append(buf, r.ptr - buf);
}

// The day a sheet counts for a date: 1 for 1 January 1900, with the 29 February 1900 the
// 1900 date system counts.
qint64 serialOf(const QDate &date)
{
    const qint64 days = QDate(1899, 12, 31).daysTo(date);
    // 1 January 1900 gives 1 and 28 February gives 59. From 1 March (days = 60) one is added,
    // giving 61, so 60 is left to the extra day.
    return days >= 60 ? days + 1 : days;
}

}

XlsxBook::XlsxBook(QString path, QString sheetName) : m_path(std::move(path)), m_sheetName(std::move(sheetName)) {}

XlsxBook::~XlsxBook()
{
    // The sheet entry is closed before the archive holding it; this also covers a book abandoned
    // after a failure without close().
    if (m_sheet && m_sheet->isOpen())
        m_sheet->close();
    if (m_zip && m_zip->isOpen())
        m_zip->close();
}

bool XlsxBook::fail(const QString &why)
{
    // Only the first failure is kept; the messages of failures that follow it are dropped.
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool XlsxBook::open()
{
    m_zip = std::make_unique<QuaZip>(m_path);
    if (!m_zip->open(QuaZip::mdCreate))
        return fail(QStringLiteral("il file non si crea (errore %1)").arg(m_zip->getZipError()));
    m_sheet = std::make_unique<QuaZipFile>(m_zip.get());
    // The worksheet entry stays open while rows are streamed into it. The other parts are written
    // by writePart only after close() has closed it.
    if (!m_sheet->open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml"))))
        return fail(QStringLiteral("il foglio non si scrive (errore %1)").arg(m_sheet->getZipError()));
    // The buffer starts with the declaration and the opening tags, so the first write carries
    // them.
    m_out = Declaration + "<worksheet xmlns=\"" + MainNs + "\"><sheetData>";
    return true;
}

int XlsxBook::styleOf(const Cell &cell)
{
    if (cell.kind == Cell::Kind::Date)
        return DateStyle;
    if (cell.kind != Cell::Kind::Number)
        return 0;
    // Decimals below 2 count as 2, so 0, 1 and 2 share one style. New styles are numbered in the
    // order first met: if the first amount has 3 decimals it gets style 2, and 2 decimals met
    // later gets style 3.
    const int decimals = std::max<int>(2, cell.decimals);
    const auto found = m_amountStyles.find(decimals);
    if (found != m_amountStyles.end())
        return found->second;
    const int style = DateStyle + 1 + int(m_amountStyles.size());
    m_amountStyles.emplace(decimals, style);
    return style;
}

bool XlsxBook::appendRow(const Cell *cells, qsizetype count)
{
    if (!m_sheet || !m_error.isEmpty())
        return false;
    // The limit is checked before counting the row; rows are numbered from 1.
    if (m_rows >= MaxRows)
        return fail(QStringLiteral("un foglio XLSX non tiene pi\u00f9 di %1 righe").arg(MaxRows));
    const qint64 row = ++m_rows;
    m_out.append("<row r=\"").append(QByteArray::number(row)).append("\">");
    for (qsizetype c = 0; c < count; ++c) {
        const Cell &cell = cells[c];
        // Empty cells and invalid dates get no element at all. The cells that follow still get
        // their own column letters from c, so they stay in their columns.
        if (cell.kind == Cell::Kind::Empty || (cell.kind == Cell::Kind::Date && !cell.date.isValid()))
            continue;
        m_out.append("<c r=\"");
        appendReference(m_out, c, row);
        m_out.append('"');
        const int style = styleOf(cell);
        // Style 0 is the default and is not written.
        if (style)
            m_out.append(" s=\"").append(QByteArray::number(style)).append('"');
        if (cell.kind == Cell::Kind::Text) {
            // Texts are written inline, so no shared-string table has to be gathered across rows.
            // xml:space="preserve" keeps leading and trailing spaces.
            m_out.append(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
            appendEscaped(m_out, cell.text);
            m_out.append("</t></is></c>");
        } else {
            m_out.append("><v>");
            if (cell.kind == Cell::Kind::Date)
                m_out.append(QByteArray::number(serialOf(cell.date)));
            else
                appendNumber(m_out, cell.number);
            m_out.append("</v></c>");
        }
    }
    m_out.append("</row>");
    // A short write counts as a failure. Below the threshold the rows wait in m_out until a later
    // row or close() writes them.
    if (m_out.size() >= FlushBytes) {
        if (m_sheet->write(m_out) != m_out.size())
            return fail(QStringLiteral("il foglio non si scrive (errore %1)").arg(m_sheet->getZipError()));
        m_out.clear();
    }
    return true;
}

bool XlsxBook::writePart(const QString &name, const QByteArray &bytes)
{
    QuaZipFile part(m_zip.get());
    // Each extra part is a zip entry of its own, opened, written whole and closed here.
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || part.write(bytes) != bytes.size())
        return fail(QStringLiteral("la parte %1 non si scrive").arg(name));
    part.close();
    if (part.getZipError() != UNZ_OK)
        return fail(QStringLiteral("la parte %1 non si scrive").arg(name));
    return true;
}

bool XlsxBook::close()
{
    // Without a successful open, or after any failure, nothing more is written.
    if (!m_sheet || !m_error.isEmpty())
        return false;
    m_out.append("</sheetData></worksheet>");
    if (m_sheet->write(m_out) != m_out.size())
        return fail(QStringLiteral("il foglio non si scrive (errore %1)").arg(m_sheet->getZipError()));
    m_out.clear();
    m_sheet->close();
    if (m_sheet->getZipError() != UNZ_OK)
        return fail(QStringLiteral("il foglio non si scrive (errore %1)").arg(m_sheet->getZipError()));

    const QByteArray sheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    const QByteArray types = Declaration
                             + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                               "<Default Extension=\"rels\" ContentType=\"application/"
                               "vnd.openxmlformats-package.relationships+xml\"/>"
                               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                               "<Override PartName=\"/xl/workbook.xml\" ContentType=\""
                             + sheet + "sheet.main+xml\"/><Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\""
                             + sheet + "worksheet+xml\"/><Override PartName=\"/xl/styles.xml\" ContentType=\"" + sheet
                             + "styles+xml\"/></Types>";
    const QByteArray rels = Declaration
                            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "<Relationship Id=\"rId1\" Type=\""
                            + RelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    QByteArray name;
    // The sheet name is cut to 31 characters and escaped, because it goes inside an attribute
    // value and the escape also replaces quotes.
    appendEscaped(name, m_sheetName.left(31));
    const QByteArray book = Declaration + "<workbook xmlns=\"" + MainNs + "\" xmlns:r=\"" + RelNs
                            + "\"><sheets><sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray bookRels = Declaration
                                + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\""
                                + RelNs + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\""
                                + RelNs + "/styles\" Target=\"styles.xml\"/></Relationships>";
    // Formats 164 on: the date, then one for each count of decimals the amounts use.
    QByteArray formats = "<numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>";
    QByteArray xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                     "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    std::map<int, int> byStyle;
    // The map is inverted so that amount formats come out in style order, which is the order the
    // cellXfs entries must follow. With decimals 3 as style 2 and 2 as style 3, the 3-decimal xf
    // is written first, at index 2.
    for (const auto &[decimals, style] : m_amountStyles)
        byStyle.emplace(style, decimals);
    for (const auto &[style, decimals] : byStyle) {
        // The date is format 164, style 2 takes 165, style 3 takes 166, and so on.
        const QByteArray id = QByteArray::number(164 + style - DateStyle);
        // The code shows at least two decimals and up to the cell's count: 4 decimals gives
        // "0.00##", and 2 gives "0.00".
        formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"0.00" + QByteArray(decimals - 2, '#') + "\"/>";
        xfs += "<xf numFmtId=\"" + id + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    // The counts match what was built: one date format plus the amount formats, and two fixed xfs
    // (default and date) plus one per amount style.
    const QByteArray styles =
        Declaration + "<styleSheet xmlns=\"" + MainNs + "\"><numFmts count=\""
        + QByteArray::number(1 + qsizetype(byStyle.size())) + "\">" + formats
        + "</numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
          "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/><bottom/>"
          "<diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
          "borderId=\"0\"/></cellStyleXfs><cellXfs count=\""
        + QByteArray::number(2 + qsizetype(byStyle.size())) + "\">" + xfs
        + "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "</styleSheet>";
    // The || chain stops at the first part that fails, and the message kept is that part's.
    if (!writePart(QStringLiteral("[Content_Types].xml"), types) || !writePart(QStringLiteral("_rels/.rels"), rels)
        || !writePart(QStringLiteral("xl/workbook.xml"), book)
        || !writePart(QStringLiteral("xl/_rels/workbook.xml.rels"), bookRels)
        || !writePart(QStringLiteral("xl/styles.xml"), styles))
        return false;
    m_zip->close();
    // Errors reported on closing the archive itself also make close() fail.
    if (m_zip->getZipError() != UNZ_OK)
        return fail(QStringLiteral("il file non si chiude (errore %1)").arg(m_zip->getZipError()));
    return true;
}
