/*
 * Builds the program's pictures: tile() wraps a TileEngine in a QIcon, and the engine paints a
 * rounded gradient square with a white glyph at whatever size Qt asks for, keeping each painted
 * pixmap in QPixmapCache. command() puts such a tile on a flat tool button with its text
 * underneath, title() makes a large heading label, and setAvailable() enables or disables a widget
 * with a matching tooltip.
 */
#include "framework/Pictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QToolButton>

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
        // Disabled mode paints in a fixed grey, whatever the tile's colour.
        const QColor colour = mode == QIcon::Disabled ? QColor(0x9a, 0x9e, 0xa4) : m_colour;
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(1, colour.darker(115));
        p->setBrush(g);
        // The border grows with the tile: 1 px up to 48 px wide, 2 px at 96.
        p->setPen(QPen(colour.darker(140), qMax(1.0, rect.width() / 48.0)));
        const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
        p->drawRoundedRect(r, r.width() / 6.0, r.width() / 6.0);
        QFont f = p->font();
        f.setBold(true);
        // More than one character takes 0.42 of the height, a single one 0.6; on a 32 px tile that
        // is 13 px and 19 px.
        f.setPixelSize(qMax(1, int(rect.height() * (m_glyph.size() > 1 ? 0.42 : 0.6))));
        p->setFont(f);
        p->setPen(Qt::white);
        p->drawText(rect, Qt::AlignCenter, m_glyph);
        p->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Glyph, colour, size and mode all enter the key, so tiles differing in any of them never
        // share a pixmap; the state does not, so On and Off share one.
        const QString key = QStringLiteral("tile:%1:%2:%3x%4:%5")
                                .arg(m_glyph, m_colour.name())
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(size);
        // Filled transparent so the corners outside the rounded square show what lies behind the
        // icon.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        p.end();
        QPixmapCache::insert(key, pm);
        return pm;
    }

    // Copies glyph and colour, so a copied QIcon paints the same tile.
    QIconEngine *clone() const override { return new TileEngine(m_glyph, m_colour); }

private:
    QString m_glyph;
    QColor m_colour;
};
}

QIcon tile(const QString &glyph, const QColor &colour, int)
{
    return QIcon(new TileEngine(glyph, colour));
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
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
    // An available command has its tooltip cleared.
    command->setToolTip(available ? QString() : QStringLiteral("Funzione non disponibile in questa versione."));
}
}
