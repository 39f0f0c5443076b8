/*
 * Holds the archive path of a card screen, trimmed when set and copied into a hidden label.
 */
#include "archive/YearCardScreen.h"

#include "framework/Routines.h"

#include <QLabel>

YearCardScreen::YearCardScreen(const QString &objectName, const QString &caption, const RecordLayout &layout,
                               QWidget *parent)
    : CardScreen(objectName, caption, layout, parent)
{
    m_pathShown = new QLabel(content());
    m_pathShown->setObjectName(QStringLiteral("lblFile"));
    m_pathShown->hide();
}

void YearCardScreen::setArchivePath(const QString &path)
{
    // The path is trimmed once here, so archivePath() returns the same text that the label shows.
    m_archivePath = Routines::trimmed(path);
    m_pathShown->setText(m_archivePath);
}
