#pragma once
#include "archive/CardScreen.h"

class QLabel;

// A card screen over the archive of one year. Whoever opens it (a year menu, the search in
// every archive) aims it at the year's file first; the hidden label lblFile shows the path
// to automation and is never read back.
class YearCardScreen : public CardScreen
{
    Q_OBJECT
public:
    YearCardScreen(const QString &objectName, const QString &caption, const RecordLayout &layout,
                   QWidget *parent = nullptr);
    QString archivePath() const override { return m_archivePath; }
    void setArchivePath(const QString &path);

private:
    QString m_archivePath;
    QLabel *m_pathShown;
};
