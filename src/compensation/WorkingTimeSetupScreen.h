#pragma once
#include "framework/ScreenWindow.h"

class QLabel;
class QLineEdit;

// The set-up of the working-time check: the period, one worker or all, and the thresholds;
// "Verifica orari" checks them and opens the findings.
class WorkingTimeSetupScreen : public ScreenWindow
{
    Q_OBJECT
public:
    explicit WorkingTimeSetupScreen(QWidget *parent = nullptr);

    void showFindings();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_from = nullptr, *m_to = nullptr, *m_taxCodeFilter = nullptr;
    QLineEdit *m_dailyRest = nullptr, *m_weeklyRest = nullptr, *m_weeklyHours = nullptr, *m_months = nullptr;
    QLabel *m_attendere = nullptr;
};
