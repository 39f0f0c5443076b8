#pragma once
#include "archive/ResultList.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;

// The result panel of find screens and summaries (panContainer): the list, the in-list
// search, the optional count line, "Stampa" with the list title and "Chiudi".
class ResultPanel : public QWidget
{
    Q_OBJECT
public:
    // remembered: the in-list search text shared by every screen of one class.
    ResultPanel(const QString &listTitle, QString *remembered, bool countLine, QWidget *parent = nullptr);

    ResultList *list() const { return m_list; }
    QLineEdit *searchBox() const { return m_search; }
    QLabel *countLine() const { return m_count; }

    // Fills the list and the count line.
    void setLines(const ResultLines &lines, bool sorted = false);
    void setLines(const QStringList &lines, bool sorted = false);
    // What showing a screen does: forget the last search text, select the first line and
    // empty the search box.
    void reset();
    void findInList();
    void printList();
    // Lines printed above the list's own (what a summary was asked for, say).
    void setPrintHeader(const QStringList &lines) { m_printHeader = lines; }
    // Where the focus goes once the list is filled: the list when it has lines, so that the
    // arrows and Enter work at once, else the search box.
    void focusResults();

signals:
    void picked(const QString &line);
    void closeRequested();

private:
    void showCount();
    void showWholeLine();

    QString m_title;
    QStringList m_printHeader;
    QString m_ownRemembered;   // when the screen class keeps none
    QString *m_remembered;
    ResultList *m_list;
    QLineEdit *m_search;
    QLabel *m_count = nullptr;
    QLabel *m_notFound = nullptr;
    QLabel *m_wholeLine = nullptr;
};
