/*
 * Fills in the find definitions for the daily and weekly shift tables. They differ in object name,
 * record layout, filters and line builder, and each passes the address of its own remembered
 * string. Each find opens modally over the shift screen that asked for it, on that screen's
 * archive file.
 */
#include "shifts/ShiftFindScreen.h"

#include "archive/CardScreen.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/ShiftFind.h"
#include "shifts/WeeklyShiftRecord.h"

namespace {

const QString DailyFind = QStringLiteral("TfrmTrovaTurni");
const QString WeeklyFind = QStringLiteral("TfrmTrovaSet");
const QString Caption = QStringLiteral(" Trova turni di lavoro in archivio");

// Loads a picked table into the shift screen that opened the find.
PickAction loadInto(CardScreen *shifts)
{
    // The screen is captured as a pointer; the picked record and its card number go straight to
    // that screen's loadCard.
    return [shifts](const Record &r, qint64 n) { shifts->loadCard(n, r); };
}

}

FindDefinition DailyShiftFindScreen::definition()
{
    return {DailyFind, Caption, &DailyShiftRecord::layout(), nullptr,
            ShiftFind::dailyFilters(), ShiftFind::dailyLine(), ShiftFind::listTitle(), &remembered};
}

void DailyShiftFindScreen::open(CardScreen *shifts)
{
    FindScreen::openModal(shifts, definition(), QStringLiteral("turni"), loadInto(shifts), shifts->archivePath());
}

FindDefinition WeeklyShiftFindScreen::definition()
{
    return {WeeklyFind, Caption, &WeeklyShiftRecord::layout(), nullptr,
            ShiftFind::weeklyFilters(), ShiftFind::weeklyLine(), ShiftFind::listTitle(), &remembered};
}

void WeeklyShiftFindScreen::open(CardScreen *shifts)
{
    FindScreen::openModal(shifts, definition(), QStringLiteral("settimanale"), loadInto(shifts), shifts->archivePath());
}
