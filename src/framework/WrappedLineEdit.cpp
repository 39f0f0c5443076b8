/*
 * A line edit whose fixed height holds several lines. While it is not being edited and its text is
 * too wide for one line, it paints that text itself, wrapped and possibly shrunk by
 * Report::fitInto into the room inside its frame. In every other case QLineEdit paints it as
 * usual. fitHeight sets the height from the font and the frame, and runs again when either
 * changes. shownLines and shownPointSize call fitInto with the same arguments as paintEvent, so
 * they report what is on screen.
 */
#include "framework/WrappedLineEdit.h"

#include "framework/Report.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// The room QLineEdit keeps between its frame and its text.
constexpr int HorizontalMargin = 2;
// Used both in the fixed height and in textRoom, so the wrapped lines fit the height reserved for
// them.
constexpr int VerticalMargin = 1;
}

WrappedLineEdit::WrappedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    fitHeight();
    // The whole text also appears as the tooltip, kept in step with every change.
    connect(this, &QLineEdit::textChanged, this, &QWidget::setToolTip);
}

void WrappedLineEdit::fitHeight()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Lines line spacings, plus frame and margin above and below, plus 2; for instance line
    // spacing 16, two lines and a frame of 2 give 32 + 6 + 2 = 40.
    setFixedHeight(fontMetrics().lineSpacing() * Lines + 2 * (frame + VerticalMargin) + 2);
}

void WrappedLineEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Both line spacing and frame width feed the fixed height, so a new font or style recomputes
    // it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeight();
}

QRect WrappedLineEdit::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The style's contents rectangle, less the text margins and the same inner margins QLineEdit
    // keeps; paint and the two queries must share this rectangle or they would disagree.
    return contents.marginsRemoved(textMargins())
        .adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

bool WrappedLineEdit::showsWrapped() const
{
    // Focus returns plain editing with its cursor; echo must be Normal, so masked text is never
    // drawn in clear; an empty text or one that fits stays on one line.
    return !hasFocus() && echoMode() == Normal && !text().isEmpty()
           && fontMetrics().horizontalAdvance(text()) > textRoom().width();
}

QStringList WrappedLineEdit::shownLines() const
{
    if (!showsWrapped())
        return {text()};
    // The same text, font, room and smallest size as paintEvent, so the lines returned are the
    // ones drawn.
    return Report::fitInto(text(), font(), const_cast<WrappedLineEdit *>(this), textRoom().size(), SmallestPointSize).lines;
}

double WrappedLineEdit::shownPointSize() const
{
    if (!showsWrapped())
        return font().pointSizeF();
    return Report::fitInto(text(), font(), const_cast<WrappedLineEdit *>(this), textRoom().size(), SmallestPointSize)
        .font.pointSizeF();
}

void WrappedLineEdit::paintEvent(QPaintEvent *event)
{
    if (!showsWrapped()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Only the style's panel is drawn; the text comes from the fit below instead of QLineEdit's
    // own painting.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect room = textRoom();
    const Report::Fit fit = Report::fitInto(text(), font(), this, room.size(), SmallestPointSize);
    painter.setFont(fit.font);
    // The Disabled colour group greys the wrapped text as QLineEdit greys its own.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QFontMetricsF metrics(fit.font, this);
    const double height = metrics.lineSpacing() * fit.lines.size();
    // The block of lines is centred vertically: a room 40 high holding two lines of 14 starts 6
    // below its top.
    double y = room.top() + (room.height() - height) / 2;
    // Each line keeps the edit's own horizontal alignment, centred vertically in its line slot.
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString &line : fit.lines) {
        painter.drawText(QRectF(room.left(), y, room.width(), metrics.lineSpacing()), int(horizontal | Qt::AlignVCenter),
                         line);
        y += metrics.lineSpacing();
    }
}
