/*
 * Presents a ResultLines as a flat Qt list model whose rows are decoded from their bytes only when
 * data() asks, and which can show chosen fixed columns narrower. setLines and cut each swap their
 * state inside a model reset, so attached views drop whatever they had cached for the rows.
 * shown() is the one place the cuts are applied: data() uses it for DisplayRole, and callers use
 * it when they need a line as it is displayed. EditRole and the tooltip give the whole line.
 */
#pragma once
#include "archive/ResultLines.h"

#include <QAbstractListModel>
#include <QString>
#include <QVector>

#include <algorithm>

// The lines of a result list; a row is decoded only when asked for, so a list of tens of
// thousands of lines costs its bytes and the rows on screen.
class ResultLinesModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(ResultLines lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    const ResultLines &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return QVariant();
        if (role == Qt::ToolTipRole)
            return m_cuts.isEmpty() ? QVariant() : QVariant(m_lines.at(index.row()));
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        const QString line = m_lines.at(index.row());
        return role == Qt::EditRole ? line : shown(line);
    }

    // A cut column gives up by characters; a text cut short ends with "…".
    struct Cut {
        int column, width, by;
    };
    // Text between cuts is copied unchanged. Each cut column is stripped of trailing blanks, then
    // either padded to kept or truncated to kept-1 characters plus "…", so later columns stay
    // aligned. Example: width 10, by 4 gives kept 6, and "Rossi Mari" becomes "Rossi…".
    QString shown(const QString &line) const
    {
        if (m_cuts.isEmpty())
            return line;
        QString out;
        out.reserve(line.size());
        int at = 0;
        for (const Cut &cut : m_cuts) {
            out += line.mid(at, cut.column - at);
            const int kept = cut.width - cut.by;
            QString column = line.mid(cut.column, cut.width);
            while (column.endsWith(QLatin1Char(' ')))
                column.chop(1);
            out += column.size() > kept ? column.left(kept - 1) + QChar(0x2026) : column.leftJustified(kept);
            at = cut.column + cut.width;
        }
        return out + line.mid(at);
    }

    // Cuts in the order of their columns, none overlapping.
    void cut(QVector<Cut> cuts)
    {
        // Cuts that would shorten nothing, or that have a width of 2 or less, are dropped. by is
        // capped at width-2 so that kept stays at least 2, which leaves one character plus "…".
        // Example: width 5 and by 9 become by 3, which gives kept 2.
        cuts.removeIf([](const Cut &c) { return c.by <= 0 || c.width <= 2; });
        for (Cut &c : cuts)
            c.by = qMin(c.by, c.width - 2);
        std::sort(cuts.begin(), cuts.end(), [](const Cut &a, const Cut &b) { return a.column < b.column; });
        // Unchanged cuts cause no reset, so the selection and the scroll position survive when
        // fitType works out the same cuts again on a resize.
        if (cuts.size() == m_cuts.size()
            && std::equal(cuts.begin(), cuts.end(), m_cuts.begin(), [](const Cut &a, const Cut &b) {
                   return a.column == b.column && a.width == b.width && a.by == b.by;
               }))
            return;
        beginResetModel();
        m_cuts = cuts;
        endResetModel();
    }
    bool isCut() const { return !m_cuts.isEmpty(); }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractListModel::flags(index) | Qt::ItemNeverHasChildren;
    }

private:
    ResultLines m_lines;
    QVector<Cut> m_cuts;
};
