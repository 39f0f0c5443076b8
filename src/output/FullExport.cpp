#include "output/FullExport.h"

#include "archive/ArchiveScan.h"
#include "archive/Record.h"

#include <QFileInfo>

namespace FullExport {

namespace {

// Cards formatted by each range before it is written.
constexpr qint64 RangeBytes = 2 << 20;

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

void appendRow(QByteArray &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            out.append(';');
        appendCell(out, cells.at(i));
    }
    out.append("\r\n");
}

}

QStringList titles(const SheetWriter::Sheet &sheet)
{
    static const std::vector<CardForm::Section> none;
    return CardForm::fieldTitles(*sheet.layout, sheet.form ? *sheet.form : none);
}

QString suggestedName(const SheetWriter::Sheet &sheet)
{
    return QFileInfo(sheet.fileName).completeBaseName() + QStringLiteral("_tutti_i_campi.csv");
}

SheetWriter::Export writeCsv(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath)
{
    SheetWriter::Export e;
    const RecordLayout &layout = *sheet.layout;
    struct Part {
        using WholeRecords [[maybe_unused]] = std::true_type;   // every field of every card
        explicit Part(const ArchiveScan::Range &) { out.reserve(RangeBytes + RangeBytes / 2); }
        QByteArray out;
        QStringList cells;
        qint64 rows = 0;
    };
    e.written = SheetWriter::replaceFile(
        filePath,
        [&](const SheetWriter::Write &write) {
            QByteArray head("\xEF\xBB\xBF");
            appendRow(head, titles(sheet));
            if (!write(head))
                return false;
            const ArchiveScan::Outcome read = ArchiveScan::stream<Part>(
                archivePath, layout.size(), RangeBytes,
                [&](Part &part, qint64, const char *record) {
                    part.cells.clear();
                    for (const RecordLayout::Field &field : layout.fields())
                        part.cells.push_back(Record::load(field, record));
                    appendRow(part.out, part.cells);
                    ++part.rows;
                    return true;
                },
                [&](Part &part) {
                    e.rows += part.rows;
                    part.rows = 0;
                    const bool written = write(part.out);
                    part.out.clear();
                    return written;
                });
            if (!read.ok) {
                e.readOk = false;
                e.error = read.error;
                return false;
            }
            return read.taken;
        },
        &e.error);
    return e;
}

QString buttonText()
{
    return QStringLiteral("Esporta tutti i campi");
}

QString buttonHint()
{
    return QStringLiteral("Esporta ogni campo di ogni scheda in un file CSV, da riaprire con un foglio di calcolo o da "
                          "importare di nuovo.");
}

}
