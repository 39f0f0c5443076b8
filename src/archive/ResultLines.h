#pragma once
#include "archive/ListOrder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The lines of a result list built as Windows-1252 bytes: sorted once, in list order
// (ListOrder), and turned into text (or UTF-8) only when a line is asked for, so a list of
// tens of thousands of lines costs little more than its bytes. Lines that compare equal
// keep the order in which they were added.
class ResultLines
{
public:
    void reserve(qsizetype lines, qsizetype bytes);
    void append(QByteArrayView cp1252);
    // Appends one line that write(QByteArray &text) appends to the end of text.
    template <class Write>
    void appendWritten(Write &&write);
    void sort();
    // Lists each already sorted made one sorted list, as if every line had been appended to
    // one list in turn and that sorted: equal lines keep the order of the lists, then their
    // own, and addedAs() counts on from one list to the next.
    static ResultLines merged(std::vector<ResultLines> &&sorted);

    qsizetype size() const { return qsizetype(m_spans.size()); }
    bool isEmpty() const { return m_spans.empty(); }
    QByteArrayView bytes(qsizetype i) const;
    QString at(qsizetype i) const;
    QStringList toStringList() const;
    // Where line i stood among the appended lines (0 for the first one appended).
    qsizetype addedAs(qsizetype i) const { return m_spans[size_t(i)].added; }

    // Line i as UTF-8 at out, which must have room for utf8Room(i) bytes; returns the end.
    // breaksAsBlanks: the bytes 0x0A..0x0D (line breaks) are written as blanks.
    char *utf8(qsizetype i, char *out, bool breaksAsBlanks = false) const;
    qsizetype utf8Room(qsizetype i) const { return 3 * qsizetype(m_spans[size_t(i)].size) + 1; }

    struct Span {
        qsizetype at;   // in m_text, or in a block of m_blocks (its number above BlockShift)
        qint32 size;
        qint32 added;
    };

private:
    void grow();
    void gather();
    static constexpr int BlockShift = 44;
    const char *textOf(const Span &s) const
    {
        const qsizetype block = s.at >> BlockShift;
        const qsizetype offset = s.at & ((qsizetype(1) << BlockShift) - 1);
        return (block == 0 ? m_text : m_blocks[size_t(block - 1)]).constData() + offset;
    }
    QByteArray m_text;   // the lines back to back
    // The texts of the other lists a merged list was made of, kept where they are.
    std::vector<QByteArray> m_blocks;
    std::vector<Span> m_spans;
};

template <class Write>
void ResultLines::appendWritten(Write &&write)
{
    grow();
    const qsizetype at = m_text.size();
    write(m_text);
    m_spans.push_back(Span{at, qint32(m_text.size() - at), qint32(m_spans.size())});
}
