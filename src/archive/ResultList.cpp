/*
 * A QListView over a ResultLinesModel for fixed-pitch lines that are wider than the view. Every
 * item is 1600 pixels wide, so the horizontal scroll bar reaches the line ends, and the arrow,
 * Home and End keys move the lines sideways. Lines arrive as Windows-1252 bytes, or as strings
 * encoded into them, and are sorted here unless they already are. keepInView and resizeEvent both
 * go through fitType, which first shrinks the type and then asks the model to cut the narrowable
 * columns. The search, the selection helpers and picked all work on whole lines.
 */
#include "archive/ResultList.h"

#include "archive/Cp1252.h"
#include "archive/ResultLinesModel.h"
#include "framework/Routines.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// Every item is 1600 wide, so long lines scroll sideways.
class WideItems : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the width is fixed; the height still comes from the base delegate, so the rows keep
        // their natural height.
        return QSize(1600, QStyledItemDelegate::sizeHint(option, index).height());
    }
};
}

ResultList::ResultList(QWidget *parent)
    : QListView(parent), m_model(new ResultLinesModel(this))
{
    setObjectName(QStringLiteral("lstRecords"));
    setModel(m_model);
    setItemDelegate(new WideItems(this));
    // With uniform sizes the view measures a single row instead of every row, which keeps very
    // long lists cheap.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Both characterWidth and fitType assume every character is as wide as 'X'. The TypeWriter
    // hint asks for a fixed-pitch substitute if this family is missing.
    QFont f(QStringLiteral("Courier New"), 12);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
}

void ResultList::shortenColumn(int column, int width, int by)
{
    // Replaces any earlier cut with this one. With by 0, cut() drops it, so the lines show whole
    // again.
    m_model->cut({{column, width, by}});
}

QString ResultList::shownLine(int row) const
{
    return m_model->shown(line(row));
}

bool ResultList::shortened() const
{
    return m_model->isCut();
}

bool ResultList::selectedLineCut() const
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    const QString shown = shownLine(row);
    int end = int(shown.size());
    while (end > 0 && shown.at(end - 1) == QLatin1Char(' '))
        --end;
    // The usable room is the viewport width less spacing on both sides and 8 pixels, the same
    // margin that fitType and the End key use. Example: 100 characters at 8 px need 800 pixels,
    // which does not fit a 792-pixel room.
    return shown != line(row) || end * characterWidth() > viewport()->width() - 2 * spacing() - 8;
}

void ResultList::keepInView(int characters, const QVector<Narrowable> &narrowable)
{
    m_keepInView = characters;
    m_narrowable = narrowable;
    fitType();
}

void ResultList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    fitType();
    emit resized();
}

int ResultList::characterWidth() const
{
    // The result is at least 1, so the scroll steps and the character counts derived from it are
    // never zero.
    return qMax(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')));
}

void ResultList::fitType()
{
    if (m_keepInView <= 0)
        return;
    QFont f = font();
    const int room = viewport()->width() - 2 * spacing() - 8;
    // Tries 12, 11, 10 and then 9 points and stops at the first size that fits. At 9 it stops
    // regardless, so f ends at 9 points when nothing fits.
    for (int size = 12; size >= 9; --size) {
        f.setPointSize(size);
        if (size == 9 || QFontMetrics(f).horizontalAdvance(QString(m_keepInView, QLatin1Char('X'))) <= room)
            break;
    }
    if (f.pointSize() != font().pointSize())
        setFont(f);
    if (m_narrowable.isEmpty())
        return;
    // Still too wide at the smallest type: the narrowable columns give up what is missing, each
    // in proportion to what it can spare.
    const int fit = int(room / qMax(1.0, QFontMetricsF(f).horizontalAdvance(QLatin1Char('X'))));
    // Rounding the share up makes the cuts add up to at least missing, and each is capped at what
    // its column can spare. Example: keep 120, fit 100, missing 20; columns that can spare 30 and
    // 10 (spare 40) give up 15 and 5. When everything fits, every by is 0 and cut() drops them
    // all.
    int missing = qMax(0, m_keepInView - fit);
    int spare = 0;
    for (const Narrowable &n : m_narrowable)
        spare += qMax(0, n.width - n.least);
    QVector<ResultLinesModel::Cut> cuts;
    for (const Narrowable &n : m_narrowable) {
        const int can = qMax(0, n.width - n.least);
        const int by = spare > 0 ? qMin(can, (missing * can + spare - 1) / spare) : 0;
        cuts.append({n.column, n.width, by});
    }
    m_model->cut(cuts);
}

void ResultList::scrollSideways(int to)
{
    QScrollBar *bar = horizontalScrollBar();
    // The target is clamped to the bar's range, so callers may pass values past either end.
    bar->setValue(qBound(bar->minimum(), to, bar->maximum()));
}

void ResultList::setLines(ResultLines lines, bool sorted)
{
    // Sorting happens before the model gets the lines, so the view sees a single reset.
    if (!sorted)
        lines.sort();
    m_model->setLines(std::move(lines));
}

void ResultList::setLines(const QStringList &lines, bool sorted)
{
    ResultLines bytes;
    for (const QString &l : lines)
        bytes.append(Cp1252::encode(l));
    setLines(std::move(bytes), sorted);
}

QString ResultList::line(int row) const
{
    return m_model->lines().at(row);
}

QStringList ResultList::lines() const
{
    return m_model->lines().toStringList();
}

int ResultList::count() const
{
    return m_model->rowCount();
}

void ResultList::clearLines()
{
    // An empty ResultLines resets the model to no rows.
    m_model->setLines({});
}

int ResultList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The selection mode is SingleSelection, so at most one row is ever selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString ResultList::selectedLine() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : line(row);
}

void ResultList::selectRow(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row);
    // This makes the row both current and selected, so currentChanged fires, and ResultPanel
    // relies on that signal.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

ResultList::Search ResultList::find(const QString &typed, QString &remembered)
{
    const int n = count();
    if (n == 0)
        return Search::EmptyList;
    // With no selection, the first row is selected, so a repeated search has a row to start after.
    if (selectedRow() < 0)
        selectRow(0);
    // The typed text and each line both go through Routines::lowerAZ, so they are compared in the
    // same form.
    const QString t = Routines::lowerAZ(typed);
    const bool again = t == remembered;
    remembered = t;
    // An empty text is still stored in remembered before NotFound is returned.
    if (t.isEmpty())
        return Search::NotFound;
    const int start = again ? selectedRow() : 0;
    // A new text tests the first line first; the same text starts after the selected line.
    for (int step = again ? 1 : 0; step < n; ++step) {
        const int row = (start + step) % n;
        if (Routines::lowerAZ(line(row)).contains(t)) {
            selectRow(row);
            return Search::Found;
        }
    }
    return Search::NotFound;
}

void ResultList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    // The base handler runs first, so the clicked row is already selected when picked is emitted.
    emit picked(selectedLine());
}

void ResultList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad flag is masked out, so keypad Enter and the keypad arrows count as unmodified
    // keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !modifiers) {
        // Taken here, or the dialog would press its default button.
        event->accept();
        if (selectedRow() >= 0)
            emit picked(selectedLine());
        return;
    }
    // Lines wider than the list are read by moving them sideways.
    QScrollBar *bar = horizontalScrollBar();
    const int step = 4 * characterWidth();
    // Ctrl moves by three quarters of the viewport, but never less than one plain step of 4
    // characters.
    const int page = qMax(step, viewport()->width() * 3 / 4);
    const bool plain = !modifiers, control = modifiers == Qt::ControlModifier;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && (plain || control)) {
        const int by = control ? page : step;
        scrollSideways(bar->value() + (key == Qt::Key_Right ? by : -by));
        event->accept();
        return;
    }
    if (key == Qt::Key_Home && plain) {
        scrollSideways(0);
        event->accept();
        return;
    }
    if (key == Qt::Key_End && plain) {
        // The end of the selected line comes into view, at the right edge.
        const int row = selectedRow();
        QString shown = row < 0 ? QString() : shownLine(row);
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
        // This is the pixel end of the trimmed, shown line plus the list margins. Scrolling by its
        // excess over the viewport puts that end at the right edge, or at 0 when the line fits.
        const int end = QFontMetrics(font()).horizontalAdvance(shown) + 2 * spacing() + 8;
        scrollSideways(qMax(0, end - viewport()->width()));
        event->accept();
        return;
    }
    // Every other key goes to the base class, including Ctrl+Home, Ctrl+End and Up/Down.
    QListView::keyPressEvent(event);
}
