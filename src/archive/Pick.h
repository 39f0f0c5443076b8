#pragma once
#include "archive/Find.h"
#include "archive/Record.h"

#include <functional>

// What a pick from a find or summary list hands over to the screen that opened the list:
// the record and its 1-based position in the archive. The opener gives it, bound to itself.
using PickAction = std::function<void(const Record &record, qint64 position)>;

namespace Pick {
// Hands over every record of the archive whose line equals the picked one.
bool handOver(const QString &path, const RecordLayout &layout, const Find::LineBuilder &line,
              const QString &picked, const PickAction &action);
}
