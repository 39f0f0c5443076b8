/*
 * Runs Find::pick over the archive and hands each record whose line matches, copied into one
 * reused Record, to the action with its position.
 */
#include "archive/Pick.h"

#include <cstring>

namespace Pick {

bool handOver(const QString &path, const RecordLayout &layout, const Find::LineBuilder &line,
              const QString &picked, const PickAction &action)
{
    Record record(layout);
    return Find::pick(path, layout, line, picked, [&](qint64 n, const char *bytes) {
        std::memcpy(record.bytes().data(), bytes, size_t(layout.size()));
        action(record, n);
    });
}

}
