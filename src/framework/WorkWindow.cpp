/*
 * The same lazily built screen shell under the WorkWindow name, together with the picture helpers
 * and the navigation state its screens use. A WorkWindow scrolls its content above a mouse-driven
 * hint line and trades places with the previous screen through Navigation. Pictures makes command
 * buttons whose tile icons TileEngine paints only when a pixmap is asked for, caching them by
 * glyph, colour, size and mode. Navigation keeps guarded pointers to the main menu, the screen
 * showing and the screens registered by tag.
 */
#include "framework/WorkWindow.h"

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

WorkWindow::WorkWindow(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // Only the starting size; open replaces it with the screen's available geometry.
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
    // The window and content panel empty the hint line, so leaving a control for bare background
    // clears its hint.
    clearsHint(this);
    clearsHint(m_content);
}

void WorkWindow::open()
{
    ensureBuilt();
    // Taken before setCurrent overwrites it, so the old screen can be hidden after this one is
    // shown.
    WorkWindow *previous = Navigation::current();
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

QLabel *WorkWindow::createHintLine(const QString &readyText)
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

QToolButton *WorkWindow::addCommand(QWidget *parent, const QString &name, const QString &text,
                                    const QString &hint, const QString &glyph, const QColor &colour)
{
    QToolButton *b = Pictures::command(parent, name, text, glyph, colour, 32);
    b->setMinimumWidth(56);
    setHint(b, hint);
    return b;
}

void WorkWindow::setHint(QWidget *control, const QString &hint)
{
    control->setProperty("hint", hint);
    // What the status line shows under the mouse, a screen reader says after the name.
    control->setAccessibleDescription(hint.trimmed());
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

void WorkWindow::clearsHint(QWidget *background)
{
    background->setProperty("hint", QString());
    background->setMouseTracking(true);
    background->installEventFilter(this);
}

bool WorkWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::Enter;
    // Enter events are ignored until the mouse first moves; that move shows the hint of the widget
    // under it.
    const bool firstMove = event->type() == QEvent::MouseMove && m_mouseStill;
    if ((enter || firstMove) && m_infoPanel) {
        if (firstMove)
            m_mouseStill = false;
        // An empty-string hint is valid and clears the line; a widget with no hint property leaves
        // the line untouched.
        const QVariant hint = watched->property("hint");
        if (hint.isValid() && !m_mouseStill)
            m_infoPanel->setText(hint.toString());
    }
    return QWidget::eventFilter(watched, event);
}

void WorkWindow::ensureBuilt()
{
    if (m_built)
        return;
    // Set first, so a nested call from build returns instead of building again.
    m_built = true;
    build();
    HelpHook::wire(this);
    // Must follow build and the help wiring to reach every child they made.
    clearsHintOnBackground();
}

// Panels, frames, labels and other shapes that take no focus are background: the mouse over
// them empties the hint line. Commands keep their hints; text boxes leave the line alone.
void WorkWindow::clearsHintOnBackground()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_infoPanel || w->property("hint").isValid() || qobject_cast<QAbstractButton *>(w))
            continue;
        if (w->focusPolicy() == Qt::NoFocus || qobject_cast<QGraphicsView *>(w))
            clearsHint(w);
    }
}

void WorkWindow::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
    // Program-made shows restore the ready text and re-arm the wait for a real move; window-system
    // shows keep the text.
    if (m_infoPanel && !event->spontaneous()) {
        m_infoPanel->setText(m_infoPanel->property("readyText").toString());
        m_mouseStill = true;
    }
}

void WorkWindow::whenClosed()
{
    if (WorkWindow *menu = Navigation::mainMenu(); menu && menu != this)
        menu->open();
}

void WorkWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    whenClosed();
    // Checked because whenClosed may already have made the main menu current.
    if (Navigation::current() == this)
        Navigation::setCurrent(nullptr);
    emit closed();
}

namespace Pictures {
namespace {
// Paints a tile only when it is first shown: start-up creates every screen, and painting
// dozens of pictures there would be work no one sees yet.
class TileEngine : public QIconEngine
{
public:
    TileEngine(const QString &glyph, const QColor &colour) : m_glyph(glyph), m_colour(colour) {}

    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Disabled tiles turn grey whatever their colour, which is how commands switched off by
        // setAvailable look.
        const QColor colour = mode == QIcon::Disabled ? QColor(0x9a, 0x9e, 0xa4) : m_colour;
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(1, colour.darker(115));
        p->setBrush(g);
        // The border grows with the tile: at least 1 pixel, and 2 pixels on a tile 96 wide.
        p->setPen(QPen(colour.darker(140), qMax(1.0, rect.width() / 48.0)));
        const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
        // The corner radius is a sixth of the width: 5 pixels on a 32-pixel tile.
        p->drawRoundedRect(r, r.width() / 6.0, r.width() / 6.0);
        QFont f = p->font();
        f.setBold(true);
        // Longer glyphs get smaller type: on a 32-pixel tile one character is 19 pixels high, two
        // or more are 13.
        f.setPixelSize(qMax(1, int(rect.height() * (m_glyph.size() > 1 ? 0.42 : 0.6))));
        p->setFont(f);
        p->setPen(Qt::white);
        p->drawText(rect, Qt::AlignCenter, m_glyph);
        p->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // State is left out of the key because paint ignores it; mode is in it because disabled
        // tiles look different.
        const QString key = QStringLiteral("tile:%1:%2:%3x%4:%5")
                                .arg(m_glyph, m_colour.name())
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(size);
        // Filled transparent first so the area outside the rounded corners stays see-through.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        // The painter is ended before the pixmap is cached and returned.
        p.end();
        QPixmapCache::insert(key, pm);
        return pm;
    }

    // QIcon copies its engine through clone when it detaches, so the copy must carry the glyph and
    // colour.
    QIconEngine *clone() const override { return new TileEngine(m_glyph, m_colour); }

private:
    QString m_glyph;
    QColor m_colour;
};
}

// The size argument is unused; the engine paints at whatever size is requested.
QIcon tile(const QString &glyph, const QColor &colour, int)
{
    return QIcon(new TileEngine(glyph, colour));
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    // Ten points above the label's default font size.
    f.setPointSize(f.pointSize() + 10);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #2f4f6f;"));
    return l;
}

QToolButton *command(QWidget *parent, const QString &name, const QString &text, const QString &glyph,
                     const QColor &colour, int iconSize)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    // The icon is painted at the size asked for when shown, so the iconSize set below decides the
    // picture, not the 32 passed here.
    b->setIcon(tile(glyph, colour, 32));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void setAvailable(QWidget *command, bool available)
{
    command->setEnabled(available);
    // The tooltip only explains the disabled state; an available command gets none.
    command->setToolTip(available ? QString() : QStringLiteral("Funzione non disponibile in questa versione."));
}
}

namespace Navigation {
namespace {
// QPointer makes each of these read as null once its window is destroyed.
QPointer<WorkWindow> menu;
QPointer<WorkWindow> showing;
QHash<QString, QPointer<WorkWindow>> screens;
}
void setMainMenu(WorkWindow *m) { menu = m; }
WorkWindow *mainMenu() { return menu; }
// Registering a second screen under the same tag replaces the first.
void registerScreen(const QString &tag, WorkWindow *s) { screens.insert(tag, s); }
// An unknown tag gives null.
WorkWindow *screen(const QString &tag) { return screens.value(tag); }
WorkWindow *current() { return showing; }
void setCurrent(WorkWindow *w) { showing = w; }
}
