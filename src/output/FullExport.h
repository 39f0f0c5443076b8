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

// The button and its hint beside each export.
QString buttonText();
QString buttonHint();

}
