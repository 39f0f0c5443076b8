/*
 * Writes every field of every card of an archive to either a CSV or an XLSX file, chosen by the
 * target's extension. Both writers stream the archive through ArchiveScan::stream in ranges of
 * RangeBytes. A per-card callback formats one card into the range's Part, and a per-range callback
 * writes the finished range to the output and adds its rows to the count. CSV rows are separated
 * by semicolons, end in CR LF, and pass through SheetWriter::replaceFile. XLSX cells get their
 * type from columnsOf and cellOf and are written to a FileReplacement's temporary file, which is
 * committed only when reading, writing and closing all succeed.
 */
#include "output/FullExport.h"

#include "archive/ArchiveScan.h"
#include "archive/Record.h"
#include "compensation/Compensation.h"
#include "archive/XlsxBook.h"
#include "framework/FileReplacement.h"

#include <QFileInfo>

namespace FullExport {

namespace {

// Cards formatted by each range before it is written.
constexpr qint64 RangeBytes = 2 << 20;

// A cell is quoted when it holds a semicolon, a quote, CR or LF, or has space at either end.
// Quotes inside are doubled, so a"b becomes "a""b", while abc is written bare.
void appendCell(QByteArray &out, const QString &text)
{
    const bool quoted = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
                        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted) {
        out.append(text.toUtf8());
        return;
    }
    out.append('"');
    QString doubled = text;
    out.append(doubled.replace(u'"', QStringLiteral("\"\"")).toUtf8());
    out.append('"');
}

// The semicolon goes between cells only, so three cells give two separators and then CR LF.
void appendRow(QByteArray &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            out.append(';');
        appendCell(out, cells.at(i));
    }
    out.append("\r\n");
}

// How a field goes into the XLSX sheet.
struct Column {
    FieldValues::Kind kind = FieldValues::Kind::Text;
    int decimals = 2;
};

std::vector<Column> columnsOf(const SheetWriter::Sheet &sheet)
{
    // Each field starts as text with 2 decimals. Only rules that mark a field as a date or an
    // amount change that.
    std::vector<Column> columns(size_t(sheet.layout->count()));
    if (!sheet.values)
        return columns;
    for (const FieldValues::Rule &rule : *sheet.values) {
        const int i = sheet.layout->indexOf(rule.field);
        // Rules for fields missing from the layout are skipped. Decimals never drop below 2, so a
        // rule asking for 0 gets 2. A later rule for the same field replaces an earlier one.
        if (i >= 0 && (rule.kind == FieldValues::Kind::Date || rule.kind == FieldValues::Kind::Amount))
            columns[size_t(i)] = {rule.kind, std::max(2, rule.decimals)};
    }
    return columns;
}

// A stored amount as the number it writes: "1234,5", "-1.234,50" (points that group the
// digits by three), built from its digits so that no cent is lost; nullopt for any other text.
std::optional<double> amountOf(const QString &text)
{
    const QString t = text.trimmed();
    // Only ASCII digits are accepted. A point is allowed after one to three leading digits and
    // then only after exactly three. Tracing 1.234,50: the 1 is run 1, the point starts grouping,
    // 234 makes run 3, then ,50 gives 1234,50.
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    QByteArray plain(i ? "-" : "");
    int run = 0;
    bool grouped = false;
    for (; i < t.size() && t[i] != u','; ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain.append(char(c.unicode()));
            ++run;
        } else if (c == u'.' && run > 0 && (grouped ? run == 3 : run <= 3)) {
            grouped = true;
            run = 0;
        } else {
            return std::nullopt;
        }
    }
    // Refused here: no integer digits, as in -, ,5, or 1.; or a last group not of three, as in
    // 12.34. 1234.5 fails earlier, since a point after four digits is refused.
    if (run == 0 || (grouped && run != 3))
        return std::nullopt;
    if (i < t.size()) {
        plain.append(',');
        for (++i; i < t.size(); ++i) {
            if (!t[i].isDigit() || t[i].unicode() >= 128)
                return std::nullopt;
            plain.append(char(t[i].unicode()));
        }
        // A comma with no digits after it, as in 1, is refused.
        if (plain.endsWith(','))
            return std::nullopt;
    }
    return Compensation::storedAmount(plain);
}

XlsxBook::Cell cellOf(const Column &column, const QString &value)
{
    using Kind = XlsxBook::Cell::Kind;
    XlsxBook::Cell cell;
    // A blank date or amount gets a cell left as constructed, not a text cell of spaces.
    if (value.trimmed().isEmpty() && column.kind != FieldValues::Kind::Text)
        return cell;
    if (column.kind == FieldValues::Kind::Date) {
        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // The sheets count days from 1900 on.
        if (date.isValid() && date.year() >= 1900 && date.year() <= 9999) {
            cell.kind = Kind::Date;
            cell.date = date;
            return cell;
        }
    } else if (column.kind == FieldValues::Kind::Amount) {
        // An amount that amountOf refuses also falls through to text, keeping the stored
        // characters.
        if (const std::optional<double> amount = amountOf(value)) {
            cell.kind = Kind::Number;
            cell.number = *amount;
            cell.decimals = quint8(column.decimals);
            return cell;
        }
    }
    // An empty text value leaves the cell as constructed.
    if (!value.isEmpty()) {
        cell.kind = Kind::Text;
        cell.text = value;
    }
    return cell;
}

}

QStringList titles(const SheetWriter::Sheet &sheet)
{
    // A sheet with no form passes an empty section list. It is static so that the reference
    // outlives the call.
    static const std::vector<CardForm::Section> none;
    return CardForm::fieldTitles(*sheet.layout, sheet.form ? *sheet.form : none);
}

QString suggestedName(const SheetWriter::Sheet &sheet)
{
    // Only the last suffix is dropped: archivio.xls becomes archivio_tutti_i_campi.csv.
    return QFileInfo(sheet.fileName).completeBaseName() + QStringLiteral("_tutti_i_campi.csv");
}

bool isXlsx(const QString &filePath)
{
    // The test ignores case, so Dati.XLSX is written as XLSX and every other name as CSV.
    return filePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

SheetWriter::Export write(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath)
{
    return isXlsx(filePath) ? writeXlsx(sheet, archivePath, filePath) : writeCsv(sheet, archivePath, filePath);
}

SheetWriter::Export writeXlsx(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath)
{
    SheetWriter::Export e;
    const RecordLayout &layout = *sheet.layout;
    const std::vector<Column> columns = columnsOf(sheet);
    FileReplacement file(filePath);
    // On failure the replacement is discarded and the error returned before the archive is read,
    // so readOk keeps its initial value.
    if (!file.open() || !file.closeForOthers()) {
        e.error = file.errorString();
        file.discard();
        return e;
    }
    XlsxBook book(file.temporaryPath(), sheet.worksheet);
    std::vector<XlsxBook::Cell> heads;
    for (const QString &title : titles(sheet))
        heads.push_back({XlsxBook::Cell::Kind::Text, 2, title, 0, {}});
    // The heading row is written first; if it or the opening fails, written stays false.
    bool written = book.open() && book.appendRow(heads.data(), qsizetype(heads.size()));
    // Each range's cells are made on a thread of their own, and written here in card order.
    struct Part {
        using WholeRecords [[maybe_unused]] = std::true_type;   // every field of every card
        std::vector<XlsxBook::Cell> cells;
        qint64 rows = 0;
    };
    const size_t width = columns.size();
    const ArchiveScan::Outcome read = ArchiveScan::stream<Part>(
        archivePath, layout.size(), RangeBytes,
        [&](Part &part, qint64, const char *record) {
            // The cells of one card are laid out one after another, width per card, so card r of
            // the range starts at r * width.
            for (size_t i = 0; i < width; ++i)
                part.cells.push_back(cellOf(columns[i], Record::load(layout.fields()[i], record)));
            ++part.rows;
            return true;
        },
        [&](Part &part) {
            // After the first failed row, the rest of the range and any later range are no longer
            // written, and the callback returns false.
            for (qint64 r = 0; written && r < part.rows; ++r)
                written = book.appendRow(part.cells.data() + size_t(r) * width, qsizetype(width));
            e.rows += part.rows;
            part.cells.clear();
            part.rows = 0;
            return written;
        });
    // The file is kept only if the heading, every range, the read itself, read.taken and the
    // book's close all succeeded.
    written = written && read.ok && read.taken && book.close();
    // Errors are chosen in this order: read error, then book error, then commit error. Every
    // failure discards the temporary file.
    if (!read.ok) {
        e.readOk = false;
        e.error = read.error;
    } else if (!written) {
        e.error = book.errorString();
    } else if (file.commit()) {
        e.written = true;
        return e;
    } else {
        e.error = file.errorString();
    }
    file.discard();
    return e;
}

SheetWriter::Export writeCsv(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath)
{
    SheetWriter::Export e;
    const RecordLayout &layout = *sheet.layout;
    struct Part {
        using WholeRecords [[maybe_unused]] = std::true_type;   // every field of every card
        // Each range's buffer reserves one and a half ranges, 3,145,728 bytes, since the formatted
        // text can grow beyond the raw card bytes.
        explicit Part(const ArchiveScan::Range &) { out.reserve(RangeBytes + RangeBytes / 2); }
        QByteArray out;
        QStringList cells;
        qint64 rows = 0;
    };
    e.written = SheetWriter::replaceFile(
        filePath,
        [&](const SheetWriter::Write &write) {
            // Three fixed bytes go ahead of the heading row in the same first write.
            QByteArray head("\xEF\xBB\xBF");
            appendRow(head, titles(sheet));
            if (!write(head))
                return false;
            const ArchiveScan::Outcome read = ArchiveScan::stream<Part>(
                archivePath, layout.size(), RangeBytes,
                [&](Part &part, qint64, const char *record) {
                    // One list is reused for each card; clearing it keeps each row to this card's
                    // fields.
                    part.cells.clear();
                    for (const RecordLayout::Field &field : layout.fields())
                        part.cells.push_back(Record::load(field, record));
                    appendRow(part.out, part.cells);
                    ++part.rows;
                    return true;
                },
                [&](Part &part) {
                    // The rows are counted even if the write that follows fails; e.written then
                    // reports the failure.
                    e.rows += part.rows;
                    part.rows = 0;
                    const bool written = write(part.out);
                    part.out.clear();
                    return written;
                });
            // A failed read marks readOk false and returns false, so replaceFile does not keep the
            // file. A read that is fine but not taken also returns false.
            if (!read.ok) {
                e.readOk = false;
                e.error = read.error;
                return false;
            }
            return read.taken;
        },
        &e.error);
    // replaceFile's result is the final outcome, and it gets the chance to fill e.error through
    // the pointer.
    return e;
}

QString buttonText()
{
    return QStringLiteral("Esporta tutti i campi");
}

QString buttonHint()
{
    return QStringLiteral("Esporta ogni campo di ogni scheda in un file CSV o XLSX, da riaprire con un foglio di calcolo "
                          "o da importare di nuovo.");
}

}
