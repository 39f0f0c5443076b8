#pragma once
#include <QDialog>

class ResultPanel;

class QLineEdit;
class QStackedLayout;
class WorkCardScreen;

// Copies the name, code and scope of a project of a chosen year into the work card that
// opened it.
class ProjectImportScreen : public QDialog
{
    Q_OBJECT
public:
    explicit ProjectImportScreen(WorkCardScreen *card);
    static void open(WorkCardScreen *card);
    ResultPanel *resultPanel() const { return m_results; }

public slots:
    void openYear();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void pick(const QString &line);
    WorkCardScreen *m_card;
    QStackedLayout *m_stack;
    QWidget *m_yearPanel;
    QLineEdit *m_year;
    QString m_archivePath;
    ResultPanel *m_results;

    static inline QString remembered;
};
