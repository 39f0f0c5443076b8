#pragma once
#include "compensation/WorkingTime.h"

#include <QDialog>

#include <functional>

class QLabel;
class ResultPanel;

// The findings of the working-time check: one line each, by worker and date, under the
// period and the thresholds used; a line opens the work card it names, or lets the user
// choose among its cards. Created for one check and destroyed when closed.
class WorkingTimeScreen : public QDialog
{
    Q_OBJECT
public:
    explicit WorkingTimeScreen(const WorkingTime::Request &request, QWidget *parent = nullptr);

    ResultPanel *resultPanel() const { return m_results; }
    const WorkingTime::Result &result() const { return m_result; }

    // Opens the card of the selected line, or asks which one when it names more.
    void openSelected();
    // Writes the findings as a worksheet (Verifica_orari.xls in the data folder).
    void exportFile();

    // Opens card n of a year log on its screen; the shell, which knows that screen, installs it.
    static inline std::function<void(const QString &log, qint64 n)> openCard;
    // The in-list search text, kept for the whole run.
    static inline QString remembered;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void build();

    WorkingTime::Request m_request;
    WorkingTime::Result m_result;
    QLabel *m_heading;
    QLabel *m_period;
    QLabel *m_limits;
    ResultPanel *m_results;
};
