/*
 * Opens a zip-packed spreadsheet and streams each named part through an XML reader, turning every
 * failure into one sentence built by damaged. open must come first, because has and read find
 * nothing until it succeeds. read relies on has to select the part as the zip's current entry
 * before opening it. The SheetCells helpers fill a row cell by cell and read numbers from the XML
 * text.
 */
#include "archive/SheetPackage.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <charconv>
#include <cmath>

SheetPackage::SheetPackage(QString path) : m_path(std::move(path)) {}

SheetPackage::~SheetPackage() = default;

bool SheetPackage::looksLikeZip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    // These are the two signatures a zip can begin with: an entry's header, or the end record of a
    // zip with no entries.
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

QString SheetPackage::damaged(const QString &why) const
{
    return QStringLiteral("Il file %1 \u00e8 danneggiato o non \u00e8 un foglio di calcolo: %2.")
        .arg(QFileInfo(m_path).fileName(), why);
}

bool SheetPackage::open(QString *error)
{
    if (!QFileInfo(m_path).isReadable()) {
        if (error)
            *error = QStringLiteral("Impossibile aprire il file %1.").arg(QFileInfo(m_path).fileName());
        return false;
    }
    m_zip = std::make_unique<QuaZip>(m_path);
    if (!m_zip->open(QuaZip::mdUnzip)) {
        if (error)
            *error = damaged(QStringLiteral("l'archivio compresso non si apre"));
        // Dropping the failed zip makes has and read answer false afterwards.
        m_zip.reset();
        return false;
    }
    return true;
}

bool SheetPackage::has(const QString &part)
{
    return m_zip && m_zip->setCurrentFile(part, QuaZip::csInsensitive);
}

bool SheetPackage::read(const QString &part, const Parse &parse, QString *error)
{
    if (!has(part)) {
        if (error)
            *error = damaged(QStringLiteral("manca la parte %1").arg(part));
        return false;
    }
    QuaZipFile file(m_zip.get());
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = damaged(QStringLiteral("la parte %1 non si legge").arg(part));
        return false;
    }
    QXmlStreamReader xml(&file);
    QString why;
    const bool parsed = parse(xml, &why);
    const bool readWhole = file.atEnd();
    file.close();
    // A CustomError is raised by parse itself, so it is not reported here as unreadable XML.
    if (xml.hasError() && xml.error() != QXmlStreamReader::CustomError) {
        if (error)
            *error = damaged(QStringLiteral("la parte %1 \u00e8 illeggibile (riga %2)").arg(part).arg(xml.lineNumber()));
        return false;
    }
    if (!parsed) {
        if (error)
            *error = damaged(why.isEmpty() ? QStringLiteral("la parte %1 non \u00e8 come dovrebbe").arg(part) : why);
        return false;
    }
    // The check of the unpacked bytes is made only when the part was read to its end.
    if (readWhole && file.getZipError() != UNZ_OK) {
        if (error)
            *error = damaged(QStringLiteral("la parte %1 \u00e8 rovinata").arg(part));
        return false;
    }
    return true;
}

namespace SheetCells {

void RowBuilder::add(const SheetFile::Cell &cell, qint64 times)
{
    if (cell.kind == SheetFile::Cell::Kind::Empty) {
        m_pendingEmpty += times;
        return;
    }
    qint64 at = m_row.size();
    // A filled cell at or past column MaxColumns is dropped, together with the empties before it.
    if (at + m_pendingEmpty >= MaxColumns) {
        m_pendingEmpty = 0;
        return;
    }
    // Pending empties become real Empty cells only now: after skip(2) on an empty row, resize
    // makes two cells and this one lands at index 2.
    if (m_pendingEmpty > 0) {
        m_row.resize(at + m_pendingEmpty);
        at += m_pendingEmpty;
        m_pendingEmpty = 0;
    }
    // Repeats are cut at the last column: at column 16380, ten copies add only four.
    times = std::min<qint64>(times, MaxColumns - at);
    for (qint64 i = 0; i < times; ++i)
        m_row.push_back(cell);
}

bool parseNumber(QStringView text, double &value)
{
    char buf[64];
    const qsizetype n = text.size();
    // Empty text, or text of 64 characters or more, does not fit the buffer and is refused.
    if (n == 0 || n >= qsizetype(sizeof buf))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 127)
            return false;
        buf[i] = char(c);
    }
    const char *begin = buf, *end = buf + n;
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, value);
    // The whole text must be consumed and the value must be finite: "12abc" and "inf" are refused,
    // while "1.5E-3" gives 0.0015.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

}
