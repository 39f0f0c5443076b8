#pragma once
#include "archive/SheetWriter.h"

#include <QString>
#include <QStringList>

// Every field of every card of an archive, one column a field, so that the cards can be
// carried whole to a spreadsheet and back: the sheet of every field beside each archive's
// worksheet.
namespace FullExport {

// The column titles, in record order: the captions of the archive's card form.
QStringList titles(const SheetWriter::Sheet &sheet);

// The name offered for the file in the program folder: the worksheet's with
// "_tutti_i_campi" and the extension (".csv").
QString suggestedName(const SheetWriter::Sheet &sheet);

// Writes the file as text an office suite opens as it stands: UTF-8 with its mark, a
// semicolon between cells, CR LF after each row, the titles on the first row; a cell that
// holds a semicolon, a quote, a line break or a blank at either end is written between
// quotes, a quote doubled. The file is replaced only when the archive was read to its end.
SheetWriter::Export writeCsv(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath);

// Writes the file as an XLSX workbook of one sheet: the titles on the first row, then a row a
// card, dates as date cells (dd/mm/yyyy), amounts as number cells with their decimals,
// every other field as text (codes keep their leading zeros). A date or an amount the sheet
// cannot take as such is written as the text it is. Replaced as writeCsv replaces its file.
SheetWriter::Export writeXlsx(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath);

// Whether a file is written as XLSX (by its extension), and the writer that does so: XLSX
// for ".xlsx", CSV for any other.
bool isXlsx(const QString &filePath);
SheetWriter::Export write(const SheetWriter::Sheet &sheet, const QString &archivePath, const QString &filePath);

// The button and its hint beside each export.
QString buttonText();
QString buttonHint();

}
