#pragma once
#include "archive/SheetFile.h"

#include <QByteArray>

// A worksheet saved as an HTML table for office suites (the program's own exports, ".xls"):
// one sheet, a row for each <tr>, a cell for each <td>; a cell that carries its figure
// (x:num) is a number.
namespace HtmlSheet {

// Whether the file's first bytes are those of an HTML document.
bool looksLikeHtml(const QByteArray &head);
bool describe(const QString &path, const QByteArray &bytes, SheetFile::Source &source);
bool read(const QByteArray &bytes, const SheetFile::RowHandler &onRow);

}
