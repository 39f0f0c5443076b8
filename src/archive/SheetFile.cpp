/*
 * Picks a reader for a spreadsheet file by its content rather than its suffix: a zip goes to the
 * ODS or XLSX reader by the parts it holds, an HTML table goes to the HTML reader, and anything
 * else is decoded as delimited text. describe and read share packed, withPackage and the HTML
 * test, so both send a file down the same path. Some files that are not zips are refused early,
 * with advice to save them again.
 */
#include "archive/SheetFile.h"

#include "archive/DelimitedText.h"
#include "archive/HtmlSheet.h"
#include "archive/OdsSheet.h"
#include "archive/SheetPackage.h"
#include "archive/XlsxSheet.h"

#include <QFile>
#include <QFileInfo>

namespace SheetFile {

namespace {

QString separatorName(QChar separator)
{
    // The tab is named in words because a bare tab between guillemets would not show; ';' becomes
    // «;».
    if (separator == u'\t')
        return QStringLiteral("tabulazione");
    return QStringLiteral("\u00ab%1\u00bb").arg(separator);
}

bool readBytes(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossibile aprire il file %1: %2.").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Impossibile leggere il file %1: %2.").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}

// A file that is not text: a zip (XLSX, ODS) or a format the reader does not know. False
// with *error set when it cannot be one of ours; true with `zip` set when it is a zip.
bool packed(const QString &path, bool &zip, QString *error)
{
    zip = SheetPackage::looksLikeZip(path);
    if (zip)
        return true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QFile file(path);
    // When the file will not open, head stays empty and only the suffix decides; readBytes reports
    // the open failure later.
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
    if (head.startsWith("\xD0\xCF\x11\xE0") || suffix == u"xlsx" || suffix == u"ods") {
        if (error)
            *error = QStringLiteral("Il file %1 non \u00e8 un foglio di calcolo XLSX o ODS leggibile: salvarlo di nuovo "
                                    "come XLSX, ODS o CSV.")
                         .arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}

// The zip's reader: XLSX or ODS by what the zip holds.
template <class Work>
bool withPackage(const QString &path, QString *error, Work &&work)
{
    SheetPackage package(path);
    if (!package.open(error))
        return false;
    // ODS is tested first, so a zip that passes its test never reaches the XLSX markers below.
    if (OdsSheet::isOds(package))
        return work(package, true);
    if (package.has(QStringLiteral("[Content_Types].xml")) || package.has(QStringLiteral("xl/workbook.xml")))
        return work(package, false);
    if (error)
        *error = package.damaged(QStringLiteral("non contiene una cartella di lavoro XLSX n\u00e9 un foglio ODS"));
    return false;
}

}

std::optional<Source> describe(const QString &path, QString *error)
{
    bool zip = false;
    if (!packed(path, zip, error))
        return std::nullopt;
    if (zip) {
        Source s;
        // s is filled by reference inside the lambda and is returned only when the reader
        // succeeded.
        const bool ok = withPackage(path, error, [&](SheetPackage &package, bool ods) {
            return ods ? OdsSheet::describe(package, s, error) : XlsxSheet::describe(package, s, error);
        });
        return ok ? std::optional<Source>(s) : std::nullopt;
    }
    QByteArray bytes;
    if (!readBytes(path, bytes, error))
        return std::nullopt;
    if (HtmlSheet::looksLikeHtml(bytes)) {
        Source s;
        HtmlSheet::describe(path, bytes, s);
        return s;
    }
    const DelimitedText::Encoding encoding = DelimitedText::detectEncoding(bytes);
    const QString text = DelimitedText::decode(bytes, encoding);
    // The separator is detected on the decoded text, so the same call serves whatever encoding was
    // found.
    const QChar separator = DelimitedText::detectSeparator(text);
    Source s;
    s.format = QStringLiteral("CSV");
    s.description = QStringLiteral("CSV, %1, separatore %2")
                        .arg(DelimitedText::encodingName(encoding), separatorName(separator));
    // A text file has one sheet, named after the file without its last suffix: "a.b.csv" gives
    // "a.b".
    s.sheets << QFileInfo(path).completeBaseName();
    return s;
}

bool read(const QString &path, int sheet, const RowHandler &onRow, QString *error)
{
    bool zip = false;
    if (!packed(path, zip, error))
        return false;
    if (zip) {
        return withPackage(path, error, [&](SheetPackage &package, bool ods) {
            return ods ? OdsSheet::read(package, sheet, onRow, error) : XlsxSheet::read(package, sheet, onRow, error);
        });
    }
    // Text and HTML files have a single sheet, so any index but 0 is refused before the file is
    // read.
    if (sheet != 0) {
        if (error)
            *error = QStringLiteral("Il file %1 ha un solo foglio.").arg(QFileInfo(path).fileName());
        return false;
    }
    QByteArray bytes;
    if (!readBytes(path, bytes, error))
        return false;
    if (HtmlSheet::looksLikeHtml(bytes))
        return HtmlSheet::read(bytes, onRow);
    // The rows are handed over as they are parsed, so that a large file is held once as its
    // text and never as a table of every cell.
    const QString text = DelimitedText::decode(bytes, DelimitedText::detectEncoding(bytes));
    bytes = QByteArray();
    Row row;
    int rowNumber = 0;
    DelimitedText::forEachRow(text, DelimitedText::detectSeparator(text), [&](const QStringList &cells) {
        // One Row is reused for every line, so onRow can rely on it only during its own call.
        row.clear();
        for (const QString &cellText : cells) {
            Cell c;
            // An empty cell text stays Kind::Empty, and every other text is kept as Text; no
            // number or date is read from it.
            if (!cellText.isEmpty()) {
                c.kind = Cell::Kind::Text;
                c.text = cellText;
            }
            row.push_back(c);
        }
        // Rows are numbered from 1 in the order parsed, and onRow's answer is passed back to
        // forEachRow.
        return onRow(++rowNumber, row);
    });
    // This is true even when onRow stopped early, because stopping is not a failure.
    return true;
}

}
