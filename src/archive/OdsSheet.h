#pragma once
#include "archive/SheetFile.h"

class SheetPackage;

// An OpenDocument spreadsheet (.ods): its sheets' names and their rows.
namespace OdsSheet {

bool isOds(SheetPackage &package);
bool describe(SheetPackage &package, SheetFile::Source &source, QString *error);
bool read(SheetPackage &package, int sheet, const SheetFile::RowHandler &onRow, QString *error);

}
