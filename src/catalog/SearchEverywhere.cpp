/*
 * Runs one text search over every card of every archive in a folder that the kind table
 * recognizes. archives lists the folder's files by name, keeping those whose kind the table knows
 * and, for yearly kinds, whose base name is a four-digit year. search encodes and folds the text
 * once, then scans each archive in ranges through ArchiveScan::parts, where each Part gathers its
 * own hits and damaged card numbers; these are merged in the order of scan.parts. containsFolded
 * does the matching for each field, and damagedNotice turns the damaged list into one warning
 * sentence.
 */
#include "catalog/SearchEverywhere.h"

#include "archive/ArchiveScan.h"
#include "archive/Cp1252.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectRecord.h"
#include "schedules/ScheduleFind.h"
#include "schedules/ScheduleRecord.h"
#include "catalog/ArchiveKinds.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/ShiftFind.h"
#include "shifts/WeeklyShiftRecord.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkFind.h"
#include "worklog/WorkRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QtAlgorithms>

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace SearchEverywhere {

const Kind *kind(const QString &name)
{
    // The table is static, so the pointer returned stays valid for the whole run. Each entry holds
    // accessor functions rather than the layouts and lists themselves.
    static const Kind kinds[] = {
        {"lavoratori", &WorkerRecord::layout, &WorkerFind::filters, &WorkerFind::line},
        {"orari", &ScheduleRecord::layout, &ScheduleFind::filters, &ScheduleFind::line},
        {"turni", &DailyShiftRecord::layout, &ShiftFind::dailyFilters, &ShiftFind::dailyLine},
        {"settimanale", &WeeklyShiftRecord::layout, &ShiftFind::weeklyFilters, &ShiftFind::weeklyLine},
        {"progetti", &ProjectRecord::layout, &ProjectFind::filters, &ProjectFind::line},
        {"lavori", &WorkRecord::layout, &WorkFind::filters, &WorkFind::line},
    };
    // A linear search on the exact name. A name that is not in the table gives nullptr, which
    // archives uses to skip the file.
    for (const Kind &k : kinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

namespace {
QString titleOf(const QString &kindName, int year)
{
    // A kind name not in this table gives an empty word, which leaves only the blank and the year.
    static const QHash<QString, QString> words = {
        {QStringLiteral("lavoratori"), QStringLiteral("Lavoratori")},
        {QStringLiteral("orari"), QStringLiteral("Orari")},
        {QStringLiteral("turni"), QStringLiteral("Turni giornalieri")},
        {QStringLiteral("settimanale"), QStringLiteral("Turni settimanali")},
        {QStringLiteral("progetti"), QStringLiteral("Progetti")},
        {QStringLiteral("lavori"), QStringLiteral("Registro lavori")},
    };
    const QString w = words.value(kindName);
    // Year 0 stands for an archive of no year and gives the word alone. For example ("lavori",
    // 2024) gives "Registro lavori 2024", and ("orari", 0) gives "Orari".
    return year > 0 ? w + QLatin1Char(' ') + QString::number(year) : w;
}

// Letters A-Z as a-z, every other byte as it is.
constexpr std::array<char, 256> fold = [] {
    // The table is built at compile time and indexed by the byte read as unsigned char, so bytes
    // 128 to 255 index it too. Accented Windows-1252 letters are left as they are.
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}();

}

// Whether text holds the folded needle, letters A-Z in either case: the first letter is
// looked for in both cases, the rest compared folded. No copy of the text is made.
bool containsFolded(const char *text, int length, QByteArrayView needle)
{
    // An empty needle never matches, and neither does a text shorter than the needle.
    const int m = int(needle.size());
    if (m == 0 || length < m)
        return false;
    // The needle must already be folded. Only its first byte is expanded into both cases; every
    // later byte is compared with the folded text byte.
    const char lower = needle[0];
    const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 'a' + 'A') : lower;
    // The last starting place where the whole needle still fits. For example, a length of 10 and a
    // needle of 3 give text + 7.
    const char *last = text + length - m;
    const char *p = text;
#ifdef __SSE2__
    // Sixteen starting places at a time, where the text has as many: those whose first two
    // bytes are the needle's, in either case, are compared whole. Most fields are shorter.
    if (m >= 2 && last - p >= 15) {
        const char second = needle[1];
        const char secondUpper = second >= 'a' && second <= 'z' ? char(second - 'a' + 'A') : second;
        const __m128i l0 = _mm_set1_epi8(lower), u0 = _mm_set1_epi8(upper);
        const __m128i l1 = _mm_set1_epi8(second), u1 = _mm_set1_epi8(secondUpper);
        for (; last - p >= 15; p += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
            const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(a, l0), _mm_cmpeq_epi8(a, u0));
            const __m128i next = _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, u1));
            // Bit i is set when start p + i has the needle's first two bytes in either case. Only
            // these candidates get the full folded comparison.
            unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(first, next)));
            while (bits != 0) {
                // The lowest set bit is the earliest candidate. The comparison starts at k = 1, so
                // the second byte is checked again, this time folded, which gives the same answer.
                const char *at = p + qCountTrailingZeroBits(bits);
                int k = 1;
                while (k < m && fold[static_cast<unsigned char>(at[k])] == needle[k])
                    ++k;
                if (k == m)
                    return true;
                // Clears the lowest set bit to move to the next candidate in this block of
                // sixteen.
                bits &= bits - 1;
            }
        }
    }
#endif
    // Continues from wherever the vector loop stopped, covering the fewer than sixteen starts it
    // left. Without SSE2, or for a one-byte needle, it covers every start.
    for (; p <= last; ++p) {
        if (*p != lower && *p != upper)
            continue;
        int k = 1;
        while (k < m && fold[static_cast<unsigned char>(p[k])] == needle[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

// Only ASCII A-Z is lowered, the same rule as the fold table, so a needle folded here compares
// consistently with containsFolded.
void foldAZ(QByteArray &bytes)
{
    for (char &c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
}

QVector<Archive> archives(const QString &folder)
{
    QVector<Archive> out;
    const QDir dir(folder);
    // Only plain files, in name order, which gives the file-name order that Result::hits relies
    // on.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = ArchiveKinds::forFile(info.fileName()).name;
        const Kind *k = kind(name);
        if (!k)
            continue;
        // The yearly archives are named by their year: four digits.
        const QString base = info.completeBaseName();
        // "lavoratori" and "orari" are single archives. Every other kind the table knows needs a
        // base name of exactly four characters that toInt reads as a number.
        const bool yearly = name != QLatin1String("lavoratori") && name != QLatin1String("orari");
        bool isYear = false;
        const int year = base.toInt(&isYear);
        if (yearly && (base.size() != 4 || !isYear))
            continue;
        // Non-yearly archives get year 0 both in their title and in the year field.
        out.append({info.filePath(), info.fileName(), k, titleOf(name, yearly ? year : 0), yearly ? year : 0});
    }
    return out;
}

Result search(const QString &folder, const QString &text)
{
    Result result;
    // The archive list is filled before any early return, so a search that finds nothing still
    // reports what was looked at.
    result.archives = archives(folder);
    // A character the code page lacks is never in a card.
    for (const QChar c : text)
        if (Cp1252::fromUnicode(c.unicode()) < 0)
            return result;
    // The text is encoded and folded once here, not once per card. An empty text gives an empty
    // needle and no hits; the minimum length is not checked here.
    QByteArray needle = Cp1252::encode(text);
    foldAZ(needle);
    if (needle.isEmpty())
        return result;
    // Each range of an archive on a thread of its own, with a buffer of its own.
    struct Part {
        using WholeRecords [[maybe_unused]] = std::true_type;   // every field is looked at
        QVector<Hit> hits;
        QVector<qint64> damaged;
        QByteArray line;
    };
    // A view over needle, which outlives every scan below.
    const QByteArrayView wanted(needle);
    for (int a = 0; a < result.archives.size(); ++a) {
        const Archive &archive = result.archives.at(a);
        const RecordLayout &layout = archive.kind->layout();
        const Find::LineBuilder &lineOf = archive.kind->line();
        // Only what a screen shows is looked at, and only that can make a card damaged.
        QVector<RecordLayout::Field> shown;
        // Fields that are not shown are dropped once per archive, before any card is read.
        const QStringList &unshown = ArchiveKinds::unshownFields(QLatin1String(archive.kind->name));
        for (const RecordLayout::Field &f : layout.fields())
            if (!unshown.contains(f.name))
                shown.append(f);
        // The callback gets the 1-based card number and the record's layout.size() bytes.
        // Returning true goes on to the next card.
        auto scan = ArchiveScan::parts<Part>(archive.path, layout.size(), [&](Part &part, qint64 n, const char *record) {
            // Text of each field: [start, end) in the record.
            const auto textOf = [&](const RecordLayout::Field &f) -> std::pair<int, int> {
                if (f.kind == FieldKind::ZText) {
                    const void *zero = std::memchr(record + f.offset, 0, size_t(f.width + 1));
                    return {f.offset, zero ? int(static_cast<const char *>(zero) - record) : f.offset + f.width + 1};
                }
                return {f.offset + 1, f.offset + 1 + static_cast<unsigned char>(record[f.offset])};
            };
            // This runs before any matching. A Text length byte larger than the width would
            // otherwise send textOf past the field's room, so such a card is recorded by number
            // and skipped whole.
            for (const RecordLayout::Field &f : std::as_const(shown))
                if (f.kind == FieldKind::Text && static_cast<unsigned char>(record[f.offset]) > f.width) {
                    part.damaged.append(n);
                    return true;
                }
            // The search stops at the first shown field that matches, in layout order. So each
            // card gives at most one hit, and that hit names that field.
            for (const RecordLayout::Field &f : std::as_const(shown)) {
                const auto [start, end] = textOf(f);
                if (containsFolded(record + start, end - start, wanted)) {
                    // The line buffer belongs to the Part and is reused for each hit in its range,
                    // so only a matching card builds a line.
                    part.line.clear();
                    lineOf(record, part.line);
                    part.hits.append({a, n, f.name, Cp1252::decode(part.line)});
                    break;
                }
            }
            return true;
        });
        // Parts are merged in their order, so hits keep the card order within each archive.
        for (Part &part : scan.parts) {
            result.hits += part.hits;
            for (qint64 n : std::as_const(part.damaged))
                result.damaged.append({archive.fileName, n});
        }
        // On a read failure, the hits and damaged cards already gathered are kept, including this
        // archive's, and no later archive is scanned.
        if (!scan.ok) {
            result.ok = false;
            result.error = archive.fileName + QStringLiteral(": ") + scan.error;
            break;
        }
    }
    return result;
}

// Consecutive entries of the same file share one group. For example [(a,3),(a,7),(b,2)] gives "a:
// 3, 7; b: 2". search appends each archive's damaged cards together, so each file forms one group.
QString damagedNotice(const Result &result)
{
    if (result.damaged.isEmpty())
        return QString();
    QStringList where;
    QString file;
    for (const auto &[name, card] : result.damaged) {
        if (name != file)
            where << name + QStringLiteral(": ") + QString::number(card);
        else
            where.last() += QStringLiteral(", ") + QString::number(card);
        file = name;
    }
    // Singular or plural wording, chosen by the total number of damaged cards rather than the
    // number of files.
    const QString cards = result.damaged.size() == 1
                              ? QStringLiteral("1 scheda danneggiata non è stata considerata")
                              : QStringLiteral("%1 schede danneggiate non sono state considerate").arg(result.damaged.size());
    return QStringLiteral("Attenzione: %1 nella ricerca (%2).").arg(cards, where.join(QStringLiteral("; ")));
}

}
