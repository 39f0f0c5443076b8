/*
 * Finds cards in a fixed-width archive and builds their result lines. Matcher turns the typed
 * filters into lower-cased code-page needles once, then tests each record by folding a field and
 * searching its bytes. columnLine precomputes captions and field positions into a LineBuilder that
 * writes a line straight into a byte buffer. listing runs a judge over every record on the scan's
 * threads, each range collecting and sorting its own lines, then merges the sorted ranges; list,
 * search and pick are all built on that scan.
 */
#include "archive/Find.h"

#include "archive/ArchiveScan.h"
#include "archive/Cp1252.h"
#include "framework/Routines.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

inline unsigned char lowerAZ(unsigned char c)
{
    // The subtraction wraps for bytes below 'A', so only 'A'..'Z' give a value under 26 and get 32
    // added: 'C' (0x43) gives 2 and becomes 'c' (0x63), while 'a' gives 32 and stays as it is.
    return c + (static_cast<unsigned char>(c - 'A') < 26u) * 32;
}

inline unsigned char upperAZ(unsigned char c)
{
    // The same test moved to 'a'..'z', taking 32 away: 'q' (0x71) becomes 'Q' (0x51).
    return c - (static_cast<unsigned char>(c - 'a') < 26u) * 32;
}

// Folds n bytes eight at a time: A-Z to a-z (toLower) or a-z to A-Z. Bytes of 0x80 and
// above are left alone, as the lists and filters require.
void fold(const unsigned char *in, unsigned char *out, std::size_t n, bool toLower)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    const quint64 first = toLower ? 'A' : 'a';
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, in + i, 8);
        // Clearing each byte's top bit keeps the additions below from carrying into the next byte:
        // the largest sum, 0x7f + 0x3f, is 0xBE.
        const quint64 low7 = x & (0x7f * ones);
        const quint64 fromFirst = low7 + (0x80 - first) * ones;       // top bit: byte >= first
        const quint64 pastLast = low7 + (0x80 - first - 26) * ones;   // top bit: byte > last
        // A lane is a letter when it reached first but not first + 26, and ~x drops lanes whose
        // own top bit was set, so bytes of 0x80 and above never count. With first 'A', 'M' (0x4D)
        // gives 0x8C and 0x72, so it is a letter; 'a' (0x61) gives 0xA0 and 0x86, so it is not.
        const quint64 letters = fromFirst & ~pastLast & ~x & (0x80 * ones);
        // Only 0x80 bits are left in letters, so shifting the whole word by two moves each one to
        // 0x20 in its own byte without crossing lanes.
        x ^= letters >> 2;   // 0x20: the case bit
        std::memcpy(out + i, &x, 8);
    }
    for (; i < n; ++i)
        out[i] = toLower ? lowerAZ(in[i]) : upperAZ(in[i]);
}

// The bytes of text in the code page, or nothing when a character has no place in it.
std::optional<QByteArray> exactBytes(const QString &text)
{
    // A character Windows-1252 lacks comes back changed after encode and decode, so the round trip
    // tells whether the bytes stand for the text exactly.
    QByteArray bytes = Cp1252::encode(text);
    if (Cp1252::decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool occurs(QByteArrayView haystack, const QByteArray &needle)
{
    // An empty needle would occur everywhere, and a needle longer than the field cannot fit, so
    // both count as not found.
    if (needle.isEmpty() || needle.size() > haystack.size())
        return false;
    // The field is folded into a copy, held on the stack up to 512 bytes, so the stored record is
    // never changed; the needle is already lower-cased.
    QVarLengthArray<unsigned char, 512> lower(haystack.size());
    fold(reinterpret_cast<const unsigned char *>(haystack.data()), lower.data(), size_t(haystack.size()), true);
    return ::memmem(lower.data(), size_t(lower.size()), needle.constData(), size_t(needle.size())) != nullptr;
}

}

namespace Find {

Matcher::Matcher(const RecordLayout &layout, const QVector<Filter> &filters)
{
    for (const Filter &f : filters) {
        // A filter counts toward the matches needed only when it holds more than blanks; a
        // blank-only filter is not counted, yet it still gets a needle below.
        if (!Routines::trimmed(f.text).isEmpty())
            ++m_inUse;
        if (f.text.isEmpty())
            continue;   // never occurs
        const auto bytes = exactBytes(Routines::lowerAZ(f.text));
        if (!bytes)
            continue;   // cannot occur in a stored field
        // Each needle pairs the field's place in the record with the bytes to look for, so matches
        // does no conversion per record.
        m_needles.push_back({layout.field(f.field), *bytes});
    }
}

bool Matcher::matches(const char *record) const
{
    if (m_inUse == 0)
        return true;
    int m = 0;
    // Returns as soon as enough needles occurred. With "Ros" and "Mi" in use, m_inUse is 2, and a
    // record holding both returns at the second needle.
    for (const Needle &n : m_needles)
        if (occurs(Record::raw(n.field, record), n.bytes) && ++m >= m_inUse)
            return true;
    return false;
}

LineBuilder columnLine(const RecordLayout &layout, const QVector<Column> &columns)
{
    struct Part {
        QByteArray caption;
        QVector<RecordLayout::Field> fields;
        int width;
    };
    QVector<Part> parts;
    qsizetype longest = 0;   // the most a line can take
    for (const Column &c : columns) {
        Part p{Cp1252::encode(c.caption), {}, c.width};
        qsizetype content = 0;
        for (const QString &name : c.fields) {
            const int i = layout.indexOf(name);
            Q_ASSERT_X(i >= 0, "Find::columnLine", qPrintable(name));
            p.fields.append(layout.field(i));
            content += layout.field(i).width + 1;
        }
        // Fields are written before a fixed width cuts them, so a column may need its caption plus
        // every field at full width with a blank each, or its width, whichever is larger; the sum
        // bounds any line.
        longest += p.caption.size() + std::max<qsizetype>(content, c.width);
        parts.append(p);
    }
    return [parts, longest](const char *record, QByteArray &line) {
        const qsizetype begin = line.size();
        // The line is grown once to the bound so the bytes can be written through a raw pointer,
        // then shrunk to what was written.
        line.resize(begin + longest);
        char *const start = line.data() + begin;
        char *out = start;
        for (const Part &p : parts) {
            std::memcpy(out, p.caption.constData(), size_t(p.caption.size()));
            out += p.caption.size();
            char *const column = out;
            for (qsizetype i = 0; i < p.fields.size(); ++i) {
                if (i > 0)
                    *out++ = ' ';
                const QByteArrayView text = trimmedBytes(Record::raw(p.fields.at(i), record));
                copyShort(out, text.data(), text.size());
                out += text.size();
            }
            // Fixed width: with 4 bytes written and width 10, 6 blanks are added; with 14 bytes,
            // out goes back to column + 10 and the next caption, or the final resize, drops the
            // rest.
            if (p.width > 0) {
                if (out - column < p.width)
                    std::memset(out, ' ', size_t(p.width - (out - column)));
                out = column + p.width;
            }
        }
        line.resize(begin + (out - start));
    };
}

namespace {

template <bool Most>
Listing listing(const QString &path, const RecordLayout &layout,
                const std::function<Verdict(qint64, const char *)> &judge, const LineBuilder &line)
{
    struct Part {
        using WholeRecords [[maybe_unused]] = std::bool_constant<Most>;
        explicit Part(const ArchiveScan::Range &range)
        {
            // Room for a line of every card: only what the lines fill is ever touched, and
            // growing a list of megabytes step by step would copy it and fault its pages twice.
            lines.reserve(range.count, range.count * 256);
        }
        ResultLines lines;
        int unreadable = 0;
    };
    auto scan = ArchiveScan::parts<Part>(
        path, layout.size(),
        [&](Part &part, qint64 n, const char *record) {
            switch (judge(n, record)) {
            case Verdict::List:
                part.lines.appendWritten([&](QByteArray &text) { line(record, text); });
                break;
            case Verdict::Unreadable:
                ++part.unreadable;
                break;
            case Verdict::Pass:
                break;
            }
            return true;
        },
        [](Part &part) { part.lines.sort(); });
    Listing out;
    out.ok = scan.ok;
    out.error = scan.error;
    std::vector<ResultLines> sorted;
    for (Part &part : scan.parts) {
        sorted.push_back(std::move(part.lines));
        out.unreadable += part.unreadable;
    }
    out.lines = ResultLines::merged(std::move(sorted));
    return out;
}

}

Listing list(const QString &path, const RecordLayout &layout,
             const std::function<Verdict(qint64, const char *)> &judge, const LineBuilder &line, Expect expect)
{
    return expect == Expect::Most ? listing<true>(path, layout, judge, line) : listing<false>(path, layout, judge, line);
}

Listing list(const QString &path, const RecordLayout &layout,
             const std::function<bool(qint64, const char *)> &keep, const LineBuilder &line, Expect expect)
{
    // Kept becomes List and anything else Pass, so this form never reports a card as Unreadable.
    return list(
        path, layout,
        std::function<Verdict(qint64, const char *)>(
            [&](qint64 n, const char *record) { return keep(n, record) ? Verdict::List : Verdict::Pass; }),
        line, expect);
}

Listing search(const QString &path, const RecordLayout &layout, const QVector<Filter> &filters,
               const LineBuilder &line)
{
    const Matcher matcher(layout, filters);
    // With no filter in use every card is listed.
    return list(
        path, layout, [&](qint64, const char *record) { return matcher.matches(record); }, line,
        matcher.inUse() == 0 ? Expect::Most : Expect::Few);
}

bool pick(const QString &path, const RecordLayout &layout, const LineBuilder &line, const QString &picked,
          const std::function<void(qint64, const char *)> &hand)
{
    const QString wanted = Routines::trimmed(picked);
    // Without exact bytes the picked text holds a character the code page lacks, so no line can
    // equal it and nothing is found.
    const auto bytes = exactBytes(wanted);
    struct Part {
        QByteArray built;
        std::vector<std::pair<qint64, QByteArray>> equal;
    };
    auto scan = ArchiveScan::parts<Part>(path, layout.size(), [&](Part &part, qint64 n, const char *record) {
        // One buffer per range is cleared and refilled for every record, keeping its capacity.
        part.built.clear();
        line(record, part.built);
        if (bytes && trimmedBytes(QByteArrayView(part.built)) == QByteArrayView(*bytes))
            part.equal.emplace_back(n, QByteArray(record, layout.size()));
        return true;
    });
    // What was found before a failure is handed over all the same, as a reading in one pass
    // would have done before it reached the failure.
    for (const Part &part : scan.parts)
        for (const auto &[n, record] : part.equal)
            hand(n, record.constData());
    return scan.ok;
}

}
