#pragma once
#include "archive/SheetFile.h"

class SheetPackage;

// An Office Open XML workbook (.xlsx): its sheets' names and their rows.
namespace XlsxSheet {

bool describe(SheetPackage &package, SheetFile::Source &source, QString *error);
bool read(SheetPackage &package, int sheet, const SheetFile::RowHandler &onRow, QString *error);

}
