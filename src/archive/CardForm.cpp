/*
 * Builds a card screen's form from a table of sections, placing each section in one of several
 * weighted columns under the screen's panContenuto. Builder turns a section into a group box (when
 * titled) or a plain widget. Its grid lays out either rows, with captions in column 0 and a
 * horizontal line of controls in column 1, or bands: a table with one heading row and one grid row
 * per band. Data controls are named "txt" or "chk" plus their field, and line edits take their
 * field's width from the RecordLayout as their typing limit. Band tables get their tab order set
 * band by band, and a GridExit filter lets Ctrl+Tab leave them.
 */
#include "archive/CardForm.h"

#include "framework/BoxBehaviour.h"
#include "framework/ScreenWindow.h"
#include "framework/WrappedLineEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace CardForm {

// Measures chars capitals plus both frames and 10 pixels of padding: for 5 characters that is the
// width of "XXXXX" + 2 * frame + 10. A combo box adds the scroll bar extent and 8 more for its
// arrow.
int boxWidth(const QWidget *box, int chars)
{
    const QFontMetrics fm(box->font());
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // Capitals are the widest of what codes and dates hold; a combo box adds its arrow.
    int extra = 2 * frame + 10;
    if (qobject_cast<const QComboBox *>(box))
        extra += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box) + 8;
    return fm.horizontalAdvance(QString(chars, QLatin1Char('X'))) + extra;
}

// kind, prefix and the band in two digits: ("txt", "Ora", 3) gives "txtOra03". bands() passes an
// empty kind because control() adds "txt" itself.
QString bandName(const char *kind, const char *prefix, int band)
{
    return QLatin1String(kind) + QLatin1String(prefix) + QStringLiteral("%1").arg(band, 2, 10, QLatin1Char('0'));
}

void addBeside(QWidget *box, QWidget *extra)
{
    Box::addBeside(box, extra);
}

namespace {

// Ctrl+Tab leaves a table of bands for the control after it, Ctrl+Shift+Tab for the one
// before it, instead of a Tab for every cell.
class GridExit : public QObject
{
public:
    // One filter serves every cell of the table and is parented to the first cell's parent, so it
    // lives as long as the table's box; an empty table gets none.
    static void install(const QVector<QWidget *> &cells)
    {
        if (cells.isEmpty())
            return;
        auto *exit = new GridExit(cells.first()->parentWidget());
        exit->m_first = cells.first();
        exit->m_last = cells.last();
        for (QWidget *w : cells)
            w->installEventFilter(exit);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // Only Ctrl with Tab or Backtab is handled; every other key goes on to the cell.
        if (!(e->modifiers() & Qt::ControlModifier) || (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab))
            return false;
        // Ctrl+Shift+Tab may arrive as Backtab or as Tab with Shift, so both count as backwards.
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        // The walk starts just outside the table, before its first cell or after its last, and
        // takes the first widget that Tab could reach in the same window. Meeting either end of
        // the table again means the chain has come round, and the walk stops.
        for (QWidget *w = back ? m_first->previousInFocusChain() : m_last->nextInFocusChain(); w && w != m_first && w != m_last;
             w = back ? w->previousInFocusChain() : w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
                && w->window() == m_first->window() && !w->focusProxy()) {
                w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                return true;
            }
        }
        // Consumed even when no target was found, so the key never reaches the cell and the focus
        // stays where it was.
        return true;
    }

private:
    using QObject::QObject;
    QWidget *m_first = nullptr;
    QWidget *m_last = nullptr;
};

// screen receives each control's hint; layout gives each field's stored width.
struct Builder {
    ScreenWindow *screen;
    const RecordLayout &layout;

    int fieldWidth(const QString &field) const
    {
        const int i = layout.indexOf(field);
        // 0 for a field the layout lacks: such a box gets no typing limit and is never fixed by
        // its stored width.
        return i >= 0 ? layout.field(i).width : 0;
    }

    QWidget *button(QWidget *parent, const Button &b, const QString &name) const
    {
        QAbstractButton *w;
        // A glyph makes an auto-raised tool button with a tile picture; otherwise a push button
        // shows the text.
        if (b.glyph) {
            auto *t = new QToolButton(parent);
            t->setIcon(Pictures::tile(QString::fromUtf8(b.glyph), QColor(0x2f, 0x6f, 0xb5)));
            t->setIconSize(QSize(20, 20));
            t->setAutoRaise(true);
            w = t;
        } else {
            w = new QPushButton(QString::fromUtf8(b.text), parent);
        }
        w->setObjectName(name);
        // A picture says what it does to a screen reader, as its hint does to the eye.
        if (b.glyph && b.hint) {
            // The hint without its dots: "Trova una scheda..." and "Trova una scheda." both give
            // "Trova una scheda".
            QString name = QString::fromUtf8(b.hint).remove(QStringLiteral("...")).trimmed();
            if (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            w->setAccessibleName(name);
        }
        // Tab reaches it right after its box (a click leaves the focus where it was); Enter
        // on it presses it.
        w->setFocusPolicy(Qt::TabFocus);
        w->setCursor(Qt::PointingHandCursor);
        if (b.hint)
            screen->setHint(w, QString::fromUtf8(b.hint));
        return w;
    }

    // The control of a row; null when the row has no field.
    QWidget *control(QWidget *parent, const Row &row, const QString &field) const
    {
        if (field.isEmpty())
            return nullptr;
        const int stored = fieldWidth(field);
        QWidget *w;
        QLineEdit *edit = nullptr;
        switch (row.kind) {
        // A check box returns early: it is named "chk" plus the field and gets no typing limit or
        // width.
        case Kind::Check: {
            auto *c = new QCheckBox(QString::fromUtf8(row.caption), parent);
            c->setObjectName(QStringLiteral("chk") + field);
            if (row.hint)
                screen->setHint(c, QString::fromUtf8(row.hint));
            return c;
        }
        case Kind::Lines: {
            // No typing limit: Save cuts the text to its field.
            auto *p = new QPlainTextEdit(parent);
            p->setObjectName(QStringLiteral("txt") + field);
            p->setTabChangesFocus(true);
            // Here width counts lines: with a line spacing of 16, 3 lines and a 1-pixel frame, the
            // height is 48 + 2 + 8 = 58.
            const int lines = row.width > 0 ? row.width : 3;
            p->setFixedHeight(p->fontMetrics().lineSpacing() * lines + 2 * p->frameWidth() + 8);
            // Its height is fixed: a box that claims to grow would make its section take the
            // spare room of the column and leave a blank band inside it.
            p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (row.hint)
                screen->setHint(p, QString::fromUtf8(row.hint));
            return p;
        }
        case Kind::Choice: {
            auto *c = new QComboBox(parent);
            // Typing neither adds to the list nor completes from it; its line edit gets the typing
            // limit below.
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setCompleter(nullptr);
            edit = c->lineEdit();
            w = c;
            break;
        }
        default:
            edit = row.kind == Kind::Wrapped ? new WrappedLineEdit(parent) : new QLineEdit(parent);
            w = edit;
            if (row.kind == Kind::Centred)
                edit->setAlignment(Qt::AlignCenter);
            else if (row.kind == Kind::Right)
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        w->setObjectName(QStringLiteral("txt") + field);
        // edit is set on every path that reaches here, since check boxes and multi-line boxes
        // returned earlier.
        if (stored > 0)
            edit->setMaxLength(stored);
        if (row.width > 0) {
            const int px = boxWidth(w, row.width);
            // A box that can show all its field may hold keeps that size, and so do times,
            // dates and amounts; others may grow.
            if ((stored > 0 && row.width >= stored) || row.kind == Kind::Centred || row.kind == Kind::Right)
                w->setFixedWidth(px);
            else
                w->setMinimumWidth(px);
        }
        if (row.hint)
            screen->setHint(w, QString::fromUtf8(row.hint));
        return w;
    }

    QWidget *captionLabel(QWidget *parent, const Row &row, QWidget *buddy) const
    {
        auto *l = new QLabel(QString::fromUtf8(row.caption), parent);
        l->setBuddy(buddy);
        return l;
    }

    void rows(QWidget *box, QGridLayout *grid, const Section &s) const
    {
        // Only column 1, the lines of controls, takes spare width; captions keep their own size.
        grid->setColumnStretch(1, 1);
        int r = -1;
        QHBoxLayout *line = nullptr;
        bool lineGrows = false;
        // A line with no growing control gets a closing stretch, so its boxes stay at the left
        // instead of spreading out.
        const auto endLine = [&] {
            if (line && !lineGrows)
                line->addStretch();
        };
        for (const Row &row : s.rows) {
            const QString field = row.field ? QLatin1String(row.field) : QString();
            QWidget *w = control(box, row, field);
            // A sameLine row with no line yet still opens one, so the first row always starts a
            // grid row.
            if (!row.sameLine || !line) {
                endLine();
                ++r;
                line = new QHBoxLayout;
                line->setSpacing(6);
                lineGrows = false;
                grid->addLayout(line, r, 1);
                // A check box shows its own caption; a multi-line box's caption sits at its top.
                if (row.caption && row.kind != Kind::Check)
                    grid->addWidget(captionLabel(box, row, w), r, 0,
                                    row.kind == Kind::Lines ? Qt::AlignTop | Qt::AlignLeft : Qt::Alignment());
            } else if (row.caption) {
                line->addSpacing(8);
                line->addWidget(captionLabel(box, row, w));
            }
            if (w) {
                // A box whose width was not fixed takes its line's spare room; check boxes never
                // do.
                const bool grows = row.kind != Kind::Check && w->maximumWidth() == QWIDGETSIZE_MAX;
                line->addWidget(w, grows ? 1 : 0);
                lineGrows = lineGrows || grows;
            }
            if (row.button.name)
                line->addWidget(button(box, row.button, QLatin1String(row.button.name)));
        }
        endLine();
    }

    void bands(QWidget *box, QGridLayout *grid, const Section &s) const
    {
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(4);
        // byBand[n] gathers the controls and buttons of band n + 1 in column order, for the tab
        // order below.
        QVector<QVector<QWidget *>> byBand(s.bands);
        int column = 0;
        for (const Row &row : s.rows) {
            auto *heading = new QLabel(QString::fromUtf8(row.caption), box);
            heading->setAlignment(Qt::AlignCenter);
            QFont f = heading->font();
            f.setBold(true);
            heading->setFont(f);
            // A column with a button takes two grid columns, and its heading spans both.
            const int span = row.button.name ? 2 : 1;
            grid->addWidget(heading, 0, column, 1, span);
            // Columns without a width share the table's spare room.
            if (row.width == 0)
                grid->setColumnStretch(column, 1);
            for (int band = 1; band <= s.bands; ++band) {
                QWidget *w = control(box, row, bandName("", row.field, band));
                // Column and line, as the table reads: "LUNEDI', riga 3".
                const QString columnName = QString::fromUtf8(row.caption).remove(QLatin1Char(':')).trimmed();
                w->setAccessibleName(QStringLiteral("%1, riga %2").arg(columnName).arg(band));
                // Short boxes stand in the middle of their heading.
                grid->addWidget(w, band, column, row.width > 0 ? Qt::AlignHCenter : Qt::Alignment());
                byBand[band - 1].append(w);
                if (row.button.name) {
                    QWidget *b = button(box, row.button, bandName("", row.button.name, band));
                    // The band number joins whatever accessible name button() gave from the hint.
                    b->setAccessibleName(QStringLiteral("%1, riga %2").arg(b->accessibleName()).arg(band));
                    grid->addWidget(b, band, column + 1);
                    byBand[band - 1].append(b);
                }
            }
            column += span;
        }
        // Tab goes along each band, band after band, as the table is read.
        QVector<QWidget *> order;
        for (const QVector<QWidget *> &line : byBand)
            order += line;
        // Chains neighbours: for two bands of two cells, the order a1, b1, a2, b2 makes Tab go a1
        // to b1 to a2 to b2.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
        GridExit::install(order);
    }

    QWidget *section(QWidget *form, const Section &s) const
    {
        QWidget *box = s.title ? new QGroupBox(QString::fromUtf8(s.title), form) : new QWidget(form);
        auto *grid = new QGridLayout(box);
        // Without a frame, just the room a focus highlight takes around a box.
        if (!s.title)
            grid->setContentsMargins(4, 2, 4, 2);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(5);
        if (s.shape == Shape::Bands)
            bands(box, grid, s);
        else
            rows(box, grid, s);
        return box;
    }
};

}

// The form goes into the content's layout only when that is a box layout; otherwise it is just
// parented to the content.
QWidget *build(ScreenWindow *screen, const RecordLayout &layout, const std::vector<Section> &sections,
               const QVector<int> &shares)
{
    QWidget *content = screen->findChild<QWidget *>(QStringLiteral("panContenuto"));
    auto *form = new QWidget(content);
    form->setObjectName(QStringLiteral("panScheda"));
    auto *columns = new QHBoxLayout(form);
    columns->setContentsMargins(0, 4, 0, 0);
    columns->setSpacing(8);
    QVector<QVBoxLayout *> col;
    // Each share is its column's stretch factor: shares {2, 1} make the first column twice as wide
    // as the second.
    for (int share : shares) {
        auto *c = new QVBoxLayout;
        c->setSpacing(8);
        columns->addLayout(c, share);
        col.append(c);
    }
    const Builder builder{screen, layout};
    // Sections without a frame line up their captions, as one form broken by tables.
    const QFontMetrics fm(form->font());
    // The widest caption that starts a line in any unframed row section becomes the minimum width
    // of their caption column, so their controls line up.
    int captions = 0;
    for (const Section &s : sections)
        if (!s.title && s.shape == Shape::Rows)
            for (const Row &row : s.rows)
                if (row.caption && !row.sameLine)
                    captions = qMax(captions, fm.horizontalAdvance(QString::fromUtf8(row.caption)));
    for (const Section &s : sections) {
        QWidget *section = builder.section(form, s);
        if (!s.title && s.shape == Shape::Rows)
            static_cast<QGridLayout *>(section->layout())->setColumnMinimumWidth(0, captions);
        // A column number out of range is clamped: to the first column if negative, to the last if
        // too large.
        col.at(qBound(0, s.column, int(col.size()) - 1))->addWidget(section);
    }
    // The closing stretch keeps the sections at the top of each column.
    for (QVBoxLayout *c : col)
        c->addStretch();
    if (auto *outer = qobject_cast<QBoxLayout *>(content->layout()))
        outer->addWidget(form, 1);
    return form;
}

}
