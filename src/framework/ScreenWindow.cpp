/*
 * A top-level screen whose controls are built only when first needed, placed in a frameless scroll
 * area above an optional hint line that follows the mouse. ensureBuilt runs build once, then wires
 * help and marks background widgets, after which eventFilter copies each watched widget's "hint"
 * property into the line. open and closeEvent keep Navigation's current screen in step, hiding the
 * previous screen and going back to the main menu on close.
 */
#include "framework/ScreenWindow.h"

#include "framework/HelpHook.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QHash>
#include <QIconEngine>
#include <QPixmapCache>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

ScreenWindow::ScreenWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Only the starting size; open later sets the screen's available geometry.
    resize(1016, 713);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    // A window never grows past the screen: what does not fit scrolls inside it, and the
    // status line stays in sight at the bottom.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("panScorrimento"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("panContenuto"));
    scroll->setWidget(m_content);
    m_outer->addWidget(scroll, 1);
    // The window and the content panel themselves empty the line, so moving off a control onto
    // bare background clears its hint.
    clearsHint(this);
    clearsHint(m_content);
}

void ScreenWindow::open()
{
    ensureBuilt();
    // Read before setCurrent replaces it, so the screen that was showing can be hidden once this
    // one is up.
    ScreenWindow *previous = Navigation::current();
    // Fill the screen even where no window manager honours "maximised".
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
    Navigation::setCurrent(this);
    if (previous && previous != this)
        previous->hide();
}

QLabel *ScreenWindow::createHintLine(const QString &readyText)
{
    m_infoPanel = new QLabel(readyText, this);
    m_infoPanel->setObjectName(QStringLiteral("panInfo"));
    m_infoPanel->setProperty("readyText", readyText);
    m_infoPanel->setFrameShape(QFrame::StyledPanel);
    m_infoPanel->setFrameShadow(QFrame::Sunken);
    m_infoPanel->setContentsMargins(8, 3, 8, 3);
    m_outer->addWidget(m_infoPanel);
    return m_infoPanel;
}

QToolButton *ScreenWindow::addCommand(QWidget *parent, const QString &name, const QString &text,
                                      const QString &hint, const QString &glyph, const QColor &colour)
{
    QToolButton *b = Pictures::command(parent, name, text, glyph, colour, 32);
    b->setMinimumWidth(56);
    setHint(b, hint);
    return b;
}

void ScreenWindow::setHint(QWidget *control, const QString &hint)
{
    control->setProperty("hint", hint);
    // What the status line shows under the mouse, a screen reader says after the name.
    control->setAccessibleDescription(hint.trimmed());
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void ScreenWindow::clearsHint(QWidget *background)
{
    background->setProperty("hint", QString());
    background->setMouseTracking(true);
    background->installEventFilter(this);
}

bool ScreenWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::Enter;
    // Until the first real move, Enter events change nothing; the first move shows the hint of the
    // widget it happens over.
    const bool firstMove = event->type() == QEvent::MouseMove && m_mouseStill;
    if ((enter || firstMove) && m_infoPanel) {
        if (firstMove)
            m_mouseStill = false;
        // clearsHint stores an empty string, which is still a valid property and so empties the
        // line; widgets with no such property leave the line as it is.
        const QVariant hint = watched->property("hint");
        if (hint.isValid() && !m_mouseStill)
            m_infoPanel->setText(hint.toString());
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenWindow::ensureBuilt()
{
    if (m_built)
        return;
    // Set before build, so a call made from inside build returns at once instead of building
    // twice.
    m_built = true;
    build();
    HelpHook::wire(this);
    // Runs after build and the help wiring so that it sees every child they created.
    clearsHintOnBackground();
}

// Panels, frames, labels and other shapes that take no focus are background: the mouse over
// them empties the hint line. Commands keep their hints; text boxes leave the line alone.
void ScreenWindow::clearsHintOnBackground()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_infoPanel || w->property("hint").isValid() || qobject_cast<QAbstractButton *>(w))
            continue;
        if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QGraphicsView *>(w))
            clearsHint(w);
    }
}

void ScreenWindow::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
    // Only a show made by the program resets the line and waits again for a real move; one from
    // the window system, such as restoring from minimised, keeps the current text.
    if (m_infoPanel && !event->spontaneous()) {
        m_infoPanel->setText(m_infoPanel->property("readyText").toString());
        m_mouseStill = true;
    }
}

void ScreenWindow::whenClosed()
{
    if (ScreenWindow *menu = Navigation::mainMenu(); menu && menu != this)
        menu->open();
}

void ScreenWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    whenClosed();
    // Cleared only if this is still current, since opening the main menu in whenClosed may already
    // have made the menu current.
    if (Navigation::current() == this)
        Navigation::setCurrent(nullptr);
    emit closed();
}
