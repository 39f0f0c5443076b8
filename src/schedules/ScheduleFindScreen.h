#pragma once
#include "archive/FindScreen.h"

// The schedule find screen. Its modes: "orari" loads the preset into the preset screen;
// "turni" and "settimanale" import it into the daily or weekly shift table that opened it.
namespace ScheduleFindScreen {
FindDefinition definition();
// Creates a find screen in this mode, shows it modally and destroys it; a pick hands the
// preset to onPick.
void open(QWidget *parent, const QString &mode, PickAction onPick);
inline QString remembered;
// What a shift table takes of a preset: the daily table the period and the activities too,
// the weekly one only the times.
QStringList presetFields(bool activities);
}
