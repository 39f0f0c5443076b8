/*
 * A modal list of lines taken from a whole archive, built by the definition it is given. On every
 * showing that is not a spontaneous one, the panel is reset and refilled by calling the
 * definition's list function. Picking a line runs the definition's pick and accepts the dialog,
 * and a close request rejects it. Closing by either path empties the list. Problems met while
 * reading are shown as notices only after the list is on screen.
 */
#include "archive/SummaryScreen.h"

#include "archive/ResultList.h"
#include "archive/ResultPanel.h"
#include "framework/BusyCursor.h"
#include "framework/DialogFrame.h"
#include "framework/Dialogs.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

SummaryScreen::SummaryScreen(SummaryDefinition definition, QWidget *parent)
    : QDialog(parent), m_def(std::move(definition))
{
    DialogFrame::setup(this, m_def.objectName, m_def.caption, QSize(862, 560));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_results = new ResultPanel(m_def.listTitle, m_def.remembered, false, this);
    // The keep-in-view setting is passed to the list only when it is positive, together with the
    // narrowable columns; zero leaves the list as it is.
    if (m_def.keepInView > 0)
        m_results->list()->keepInView(m_def.keepInView, m_def.narrowable);
    v->addWidget(m_results);
    connect(m_results, &ResultPanel::picked, this, [this](const QString &line) {
        // A null line skips pick but still accepts, so the dialog closes as Accepted without
        // running anything.
        if (!line.isNull())
            m_def.pick(line);
        accept();
    });
    connect(m_results, &ResultPanel::closeRequested, this, &QDialog::reject);
}

int SummaryScreen::openModal(QWidget *parent, SummaryDefinition definition)
{
    SummaryScreen screen(std::move(definition), parent);
    return screen.exec();
}

void SummaryScreen::build()
{
    // The archive is read again on each build through the definition's list function, run inside
    // BusyCursor::during.
    const Find::Listing found = BusyCursor::during(m_def.list);
    m_results->setLines(found.lines, true);
    // The lines listed stay; what kept others out is said once the list is on view, so that an
    // archive that could not be read is never taken for one with nothing to list.
    QStringList notices;
    if (!found.ok)
        notices << Dialogs::archiveAccessText();
    if (found.unreadable > 0 && m_def.unreadableNotice)
        notices << m_def.unreadableNotice(found.unreadable);
    if (!notices.isEmpty())
        QTimer::singleShot(0, this, [this, notices] {
            for (const QString &text : notices)
                Dialogs::notice(this, text);
        });
}

void SummaryScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system rather than from show() or exec(), and
    // they return here without reading the archive again.
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    m_results->reset();
    build();
    m_results->focusResults();
}

void SummaryScreen::done(int result)
{
    // The lines are dropped on every close; the next showing rebuilds them in showEvent.
    m_results->list()->clearLines();
    QDialog::done(result);
}
