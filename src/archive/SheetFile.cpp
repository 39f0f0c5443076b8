#include "archive/SheetFile.h"

#include "archive/DelimitedText.h"

#include <QFile>
#include <QFileInfo>

namespace SheetFile {

namespace {

QString separatorName(QChar separator)
{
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

}

std::optional<Source> describe(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!readBytes(path, bytes, error))
        return std::nullopt;
    const DelimitedText::Encoding encoding = DelimitedText::detectEncoding(bytes);
    const QString text = DelimitedText::decode(bytes, encoding);
    const QChar separator = DelimitedText::detectSeparator(text);
    Source s;
    s.format = QStringLiteral("CSV");
    s.description = QStringLiteral("CSV, %1, separatore %2")
                        .arg(DelimitedText::encodingName(encoding), separatorName(separator));
    s.sheets << QFileInfo(path).completeBaseName();
    return s;
}

bool read(const QString &path, int sheet, const RowHandler &onRow, QString *error)
{
    if (sheet != 0) {
        if (error)
            *error = QStringLiteral("Il file %1 ha un solo foglio.").arg(QFileInfo(path).fileName());
        return false;
    }
    QByteArray bytes;
    if (!readBytes(path, bytes, error))
        return false;
    const DelimitedText::Table table = DelimitedText::read(bytes);
    bytes.clear();
    Row row;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        row.clear();
        for (const QString &text : table.rows.at(r)) {
            Cell c;
            if (!text.isEmpty()) {
                c.kind = Cell::Kind::Text;
                c.text = text;
            }
            row.push_back(c);
        }
        if (!onRow(int(r + 1), row))
            break;
    }
    return true;
}

}
