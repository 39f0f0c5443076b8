#pragma once
#include "archive/YearCardScreen.h"

class QLineEdit;

// What the daily and weekly shift screens share: the year's archive, the
// picker-only date boxes and the name check.
class ShiftScreen : public YearCardScreen
{
    Q_OBJECT
public:
    ShiftScreen(const QString &objectName, const RecordLayout &layout, QWidget *parent);
    QLineEdit *box(const QString &field) const;

protected:
    QWidget *firstField() const override;
    // Makes a date box picker-only, filled by the date picker in the given mode.
    void pickerDate(const QString &field, const QString &mode, const char *pictureName);
    // A preset picked in the schedule find: its times, and with activities its period and
    // activities too, over the table's own.
    void takePreset(const Record &preset, bool activities);
    // A Save check: the box must hold more than blanks; else the warning and its focus.
    bool required(const QString &field, const QString &warning);
};

// The daily shift tables of a year.
class DailyShiftScreen : public ShiftScreen
{
    Q_OBJECT
public:
    explicit DailyShiftScreen(QWidget *parent = nullptr);

protected:
    void build() override;
    bool checkSave() override;

private:
    // A worker picked for a band: added to the names already in the band's box.
    void addWorker(const QString &field, const Record &worker);
};
