/*
 * Maps an archive kind's name, or an archive file's path, to that kind's record layout, its form
 * and, for some kinds, its value lists. It also names the fields of a kind that screens never
 * show. forFile() gets the kind name from ArchiveNames and then calls named(), so both give the
 * same result for the same kind.
 */
#include "catalog/ArchiveKinds.h"

#include "projects/ProjectRecord.h"
#include "schedules/ScheduleRecord.h"
#include "settings/ArchiveNames.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/WeeklyShiftRecord.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QHash>

namespace ArchiveKinds {

ArchiveKind named(const QString &name)
{
    // The table is built once, on the first call. The orari, turni and settimanale entries give no
    // values pointer, so that member stays as ArchiveKind initialises it.
    static const QHash<QString, ArchiveKind> kinds{
        {QStringLiteral("lavoratori"), {QStringLiteral("lavoratori"), &WorkerRecord::layout(), &WorkerRecord::form(), &WorkerRecord::values()}},
        {QStringLiteral("orari"), {QStringLiteral("orari"), &ScheduleRecord::layout(), &ScheduleRecord::form()}},
        {QStringLiteral("turni"), {QStringLiteral("turni"), &DailyShiftRecord::layout(), &DailyShiftRecord::form()}},
        {QStringLiteral("settimanale"),
         {QStringLiteral("settimanale"), &WeeklyShiftRecord::layout(), &WeeklyShiftRecord::form()}},
        {QStringLiteral("progetti"), {QStringLiteral("progetti"), &ProjectRecord::layout(), &ProjectRecord::form(), &ProjectRecord::values()}},
        {QStringLiteral("lavori"), {QStringLiteral("lavori"), &WorkRecord::layout(), &WorkRecord::form(), &WorkRecord::values()}},
    };
    const auto it = kinds.constFind(name);
    // An unknown name comes back with its own text and a null layout pointer.
    return it == kinds.cend() ? ArchiveKind{name, nullptr} : *it;
}

ArchiveKind forFile(const QString &path)
{
    const QString name = ArchiveNames::kindOf(path);
    if (name.isEmpty())
        return {QString(), nullptr};
    return named(name);
}

const QStringList &unshownFields(const QString &kind)
{
    // Both lists are static, so the returned reference stays valid after the call. Every kind
    // except settimanale gets the empty list.
    static const QStringList none;
    static const QHash<QString, QStringList> unshown{
        {QStringLiteral("settimanale"), {QStringLiteral("Riservato")}},
    };
    const auto it = unshown.constFind(kind);
    return it == unshown.cend() ? none : *it;
}

}
