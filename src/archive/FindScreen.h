#pragma once
#include "archive/Find.h"
#include "archive/Pick.h"
#include "archive/Record.h"
#include "archive/ResultList.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class ResultPanel;

// What a module tells the find screen about its archive.
struct FindDefinition {
    QString objectName;   // "TfrmTrovaIstruttori"
    QString caption;
    const RecordLayout *layout = nullptr;
    std::function<QString()> archivePath;   // the default archive; callers may set another
    QVector<Find::FilterBox> filters;       // in Enter order
    Find::LineBuilder line;
    QString listTitle;
    QString *remembered = nullptr;   // the in-list search text of the class
};

// The find screen: a filter panel (panAvvio) and, after "Cerca", the result panel
// (panContainer). The caller gives the mode (shown in lblMemory) and what a pick hands the
// record to, shows it modally, and destroys it.
class FindScreen : public QDialog
{
    Q_OBJECT
public:
    explicit FindScreen(FindDefinition definition, QWidget *parent = nullptr);
    // Creates a find screen in this mode (over another archive than the definition's when
    // archivePath is given), shows it modally and destroys it. A pick hands the record to
    // onPick.
    static void openModal(QWidget *parent, FindDefinition definition, const QString &mode, PickAction onPick,
                          const QString &archivePath = QString());

    void setMode(const QString &tag);
    // What a picked line's records are handed to; without one, a pick just closes the screen.
    void setPickAction(PickAction onPick) { m_onPick = std::move(onPick); }
    QString mode() const;   // lblMemory, trimmed
    void setArchivePath(const QString &path) { m_path = path; }
    QString archivePath() const;
    ResultPanel *resultPanel() const { return m_results; }
    QLineEdit *filterBox(int i) const { return m_boxes.at(i); }

public slots:
    void search();
    void pick(const QString &line);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildFilterPanel();

    FindDefinition m_def;
    QString m_path;
    PickAction m_onPick;
    QStackedLayout *m_stack;
    QWidget *m_filterPanel;
    ResultPanel *m_results;
    QVector<QLineEdit *> m_boxes;
    QLabel *m_wait;
    QLabel *m_countFilters;
    QLabel *m_memory;
};
