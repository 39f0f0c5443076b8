#pragma once
#include "archive/ResultLines.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>
#include <QTextStream>

#include <cstring>
#include <initializer_list>

namespace Cli {

// Result lines go out as UTF-8 through one large buffer and reach a device in big writes:
// a whole-year summary runs to megabytes, and converting and writing line by line costs
// more than building the summary. A stream over a string (the tests) gets the same text.
class LineWriter
{
public:
    explicit LineWriter(QTextStream &out)
        : m_out(out)
    {
        m_buffer.reserve(Chunk + 4096);
    }
    ~LineWriter() { flush(); }
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    // One result per output line: a line break stored inside a card's text becomes a
    // blank, or a single card would read as two results.
    void line(QStringView text)
    {
        const qsizetype at = m_buffer.size();
        m_buffer.resize(at + m_encoder.requiredSpace(text.size()) + 1);
        char *const begin = m_buffer.data() + at;
        end(begin, m_encoder.appendToBuffer(begin, text));
    }

    // One line of fields separated by tabs. A tab, a line break or another control character
    // inside a field is written as a blank, so that every line keeps its count of fields.
    void row(std::initializer_list<QStringView> fields);

    // Every line of a result list, straight from its code-page bytes. A long list is turned
    // into UTF-8 in as many slices as whole-archive work uses threads, each on its own, and
    // the slices written in order.
    void lines(const ResultLines &lines);

    void flush();

private:
    // UTF-8 after what the buffer holds.
    void write(const QByteArray &bytes);
    void put(const QByteArray &bytes);

    // What a reader of tab-separated lines may take for the end of a field or of a line.
    static bool separates(QChar c);

    // Ends the line written from begin to end, which lies inside the buffer.
    void end(char *begin, char *end)
    {
        flattenBreaks(begin, end);
        *end++ = '\n';
        m_buffer.resize(end - m_buffer.data());
        if (m_buffer.size() >= Chunk)
            flush();
    }

    // UTF-8 holds the bytes 0x0A..0x0D only as those characters. Control bytes are rare, so
    // eight bytes at a time are first asked whether any of them is below 0x0E.
    static void flattenBreaks(char *p, char *end)
    {
        constexpr quint64 ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
        for (; end - p >= 8; p += 8) {
            quint64 x;
            std::memcpy(&x, p, 8);
            if (((x - 0x0E * ones) & ~x & high) == 0)
                continue;
            for (int i = 0; i < 8; ++i)
                if (static_cast<unsigned char>(p[i] - 0x0A) < 4u)
                    p[i] = ' ';
        }
        for (; p != end; ++p)
            if (static_cast<unsigned char>(*p - 0x0A) < 4u)
                *p = ' ';
    }

    static constexpr qsizetype Chunk = 256 << 10;
    QTextStream &m_out;
    QStringEncoder m_encoder{QStringConverter::Utf8};
    QByteArray m_buffer;
};

}
