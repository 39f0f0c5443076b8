#pragma once
#include "archive/SheetWriter.h"

#include <QString>

// The worksheet of each archive that has one, written under a fixed name in the program
// folder.
namespace SheetExport {

// The sheet of the archive a path names (by its file name), or null when it has none.
const SheetWriter::Sheet *forArchive(const QString &archivePath);
const SheetWriter::Sheet &workers();
const SheetWriter::Sheet &schedules();
const SheetWriter::Sheet &dailyShifts();
const SheetWriter::Sheet &projects();
const SheetWriter::Sheet &workLog();

}
