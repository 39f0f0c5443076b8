/*
 * Checks workers' recorded hours against rest and working-time limits. check reads each log once,
 * from DaysBefore + 1 days before the period, and turns each card into a Work: an interval in
 * minutes on a Julian-day time line, sorted per scan range by worker, then time. Each worker's
 * runs across ranges are grouped, and the workers are split among threads. A Judge on each thread
 * reports overlaps, short daily and weekly rests, long calendar weeks and high averages over month
 * periods. The findings are joined in worker order and named from each worker's latest card. The
 * remaining functions parse the limits, choose the logs and turn findings into text or
 * tab-separated lines.
 */
#include "compensation/WorkingTime.h"

#include "archive/ArchiveFile.h"
#include "archive/ArchiveScan.h"
#include "archive/Cp1252.h"
#include "framework/Clock.h"
#include "framework/Routines.h"
#include "worklog/WorkRecord.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace WorkingTime {

namespace {

// Minutes in a day: 1440.
constexpr qint64 Day = 24 * 60;

// A work on the time line, in minutes from the start of the Julian day count.
struct Work {
    std::array<char, 16> code{};   // codice fiscale, trimmed, A-Z upper-cased
    quint8 codeSize = 0;
    quint16 log = 0;   // at most 65536 logs a check
    qint32 n = 0;      // the 2 913 bytes of a card keep a log's count far below 2^31
    qint64 start = 0, end = 0;

    QByteArrayView key() const { return QByteArrayView(code.data(), codeSize); }
};

// All 16 code bytes are compared; they are zero-filled past codeSize because code is
// value-initialised. The log and card number break ties between equal times, so the order is total
// and every sort gives the same result.
bool byWorkerAndTime(const Work &a, const Work &b)
{
    const int c = std::memcmp(a.code.data(), b.code.data(), 16);
    if (c != 0 || a.codeSize != b.codeSize)
        return c != 0 ? c < 0 : a.codeSize < b.codeSize;
    return std::tie(a.start, a.end, a.log, a.n) < std::tie(b.start, b.end, b.log, b.n);
}

// "08" or "8": a part of a time of day below limit.
std::optional<int> timePart(QByteArrayView t, int limit)
{
    // One or two digits below limit: "8" and "08" both give 8. With limit 60, "60" is refused, as
    // are "" and "123".
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    int v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v < limit ? std::optional<int>(v) : std::nullopt;
}

qint64 minuteOf(const QDate &date)
{
    return date.toJulianDay() * Day;
}

QDate dateOf(qint64 minute)
{
    // Floor division, so minutes before the day count's start still fall on the right day: -1
    // gives (-1 - 1440 + 1) / 1440 = -1.
    return QDate::fromJulianDay(minute >= 0 ? minute / Day : (minute - Day + 1) / Day);
}

// Busy time: the works of one worker merged where they touch or overlap.
struct Block {
    qint64 start, end;
    size_t last;    // the work that ends the block (the latest end)
    size_t first;   // the work that opens it
};

// Works must be sorted by start. A work starting at or before the open block's end joins it, so
// 08:00-12:00 and 12:00-14:00 form one block 08:00-14:00. last changes only when a work extends
// the end.
std::vector<Block> blocksOf(const std::vector<Work> &works, size_t from, size_t to)
{
    std::vector<Block> blocks;
    for (size_t i = from; i < to; ++i) {
        const Work &w = works[i];
        if (!blocks.empty() && w.start <= blocks.back().end) {
            if (w.end > blocks.back().end) {
                blocks.back().end = w.end;
                blocks.back().last = i;
            }
            continue;
        }
        blocks.push_back({w.start, w.end, i, i});
    }
    return blocks;
}

// Busy minutes of blocks inside [from, to).
qint64 busyIn(const std::vector<Block> &blocks, qint64 from, qint64 to)
{
    qint64 sum = 0;
    // Blocks are disjoint and ordered, so their ends rise; lower_bound finds the first block
    // ending after from. Each block is then clipped, so a block from 22:00 to 02:00 adds 120
    // minutes to a window starting at midnight.
    const auto first = std::lower_bound(blocks.begin(), blocks.end(), from,
                                        [](const Block &b, qint64 at) { return b.end <= at; });
    for (auto b = first; b != blocks.end() && b->start < to; ++b)
        sum += std::min(b->end, to) - std::max(b->start, from);
    return sum;
}

// The cards of the works of [from, to) that meet [spanStart, spanEnd).
std::vector<CardRef> cardsIn(const std::vector<Work> &works, size_t from, size_t to, qint64 spanStart, qint64 spanEnd)
{
    std::vector<CardRef> cards;
    // Works are sorted by start, so the loop stops at the first one starting at or after spanEnd.
    // Works ending at or before spanStart are passed over.
    for (size_t i = from; i < to && works[i].start < spanEnd; ++i)
        if (works[i].end > spanStart)
            cards.push_back({works[i].log, works[i].n, works[i].start, works[i].end});
    return cards;
}

CardRef cardOf(const Work &w)
{
    return {w.log, w.n, w.start, w.end};
}

// Applies the rules to one worker at a time. code must be set to the worker before the rules run,
// and every finding is appended to out.
struct Judge {
    const Request &request;
    qint64 first, last;   // the period: [first, last) in minutes
    std::vector<Finding> &out;
    QString code;   // the worker's, shared by the findings

    bool inPeriod(qint64 minute) const { return minute >= first && minute < last; }

    void add(QDate date, Rule rule, qint64 minutes, std::vector<CardRef> cards)
    {
        Finding f;
        f.codFisc = code;
        f.date = date;
        f.rule = rule;
        f.minutes = minutes;
        f.cards = std::move(cards);
        out.push_back(std::move(f));
    }

    void overlaps(const std::vector<Work> &works, size_t from, size_t to)
    {
        // The inner loop stops at the first later work that starts at or after work i ends. Each
        // overlapping pair is dated by the later start: 08:00-12:00 with 10:00-11:00 gives 60
        // minutes.
        for (size_t i = from; i < to; ++i)
            for (size_t j = i + 1; j < to && works[j].start < works[i].end; ++j)
                if (inPeriod(works[j].start))
                    add(dateOf(works[j].start), Rule::Overlap,
                        std::min(works[i].end, works[j].end) - works[j].start,
                        {cardOf(works[i]), cardOf(works[j])});
    }

    // For each work's start s, searches the 24 hours [s, s + Day) for the longest free stretch.
    // Starts only grow, so k only moves forward. Every work has a later end than start, so a block
    // ending after s always exists and the while loop stops.
    void dailyRest(const std::vector<Work> &works, size_t from, size_t to, const std::vector<Block> &blocks)
    {
        // Each rest is named once, however many 24 hours find it the longest.
        std::set<std::pair<size_t, size_t>> named;
        constexpr size_t None = size_t(-1);
        size_t k = 0;
        for (size_t i = from; i < to; ++i) {
            const qint64 s = works[i].start, windowEnd = s + Day;
            // A rest that ends inside the period may begin a long day before it.
            if (s < first - 2 * Day || s >= last)
                continue;
            while (blocks[k].end <= s)
                ++k;
            // The longest free stretch of the 24 hours: after a block, up to the next block or
            // to the 24th hour.
            qint64 longest = 0;
            size_t longestAfter = k;
            bool any = false;
            for (size_t b = k; b < blocks.size() && blocks[b].end < windowEnd; ++b) {
                const qint64 upTo = b + 1 < blocks.size() ? std::min(blocks[b + 1].start, windowEnd) : windowEnd;
                // The first block is always taken, even when the stretch after it is zero.
                if (!any || upTo - blocks[b].end > longest) {
                    longest = upTo - blocks[b].end;
                    longestAfter = b;
                    any = true;
                }
            }
            if (longest >= request.limits.dailyRest)
                continue;
            // The rest is the one that ends with the next work when that comes within the 24
            // hours or still too soon; otherwise the day was too long to leave room for it,
            // and the work that opens the 24 hours dates it.
            const Block &b = blocks[longestAfter];
            // With a limit of 660 minutes, a work from 08:00 to 20:00 followed by one at 05:00
            // gives a rest of 9 hours. The 05:00 start lies inside the 24 hours, so next is true;
            // the finding is dated by that work and names both cards. A single work from 06:00 to
            // 04:00 leaves 2 hours up to 06:00 with no next block. That finding is dated by s and
            // names the work that opens the 24 hours.
            const bool next = any && longestAfter + 1 < blocks.size()
                              && (blocks[longestAfter + 1].start <= windowEnd
                                  || blocks[longestAfter + 1].start - b.end < request.limits.dailyRest);
            const size_t before = b.last, after = next ? blocks[longestAfter + 1].first : None;
            const qint64 rest = next ? blocks[longestAfter + 1].start - b.end : longest;
            const qint64 dated = next ? works[after].start : s;
            // Several starts can find the same rest. The pair of the work before the rest and the
            // one after it, or the opening work, reports it only once.
            if (!inPeriod(dated) || !named.insert({before, next ? after : i}).second)
                continue;
            std::vector<CardRef> cards{cardOf(works[before])};
            if (next)
                cards.push_back(cardOf(works[after]));
            else if (i != before)
                cards.insert(cards.begin(), cardOf(works[i]));
            add(dateOf(dated), Rule::DailyRest, rest, std::move(cards));
        }
    }

    // Slides a seven-day span one day at a time through the period and finds the longest free
    // stretch in each, edges included. A run of consecutive short spans gives one finding: if the
    // spans starting on the 3rd, 4th and 5th are short, one finding is dated the 3rd. A sufficient
    // span on the 6th ends that run.
    void weeklyRest(const std::vector<Work> &works, size_t from, size_t to, const std::vector<Block> &blocks)
    {
        const qint64 week = 7 * Day;
        bool inRun = false;
        size_t k = 0;
        // Only spans lying wholly inside the period are checked, so a period shorter than seven
        // days has no weekly-rest findings.
        for (qint64 spanStart = first; spanStart + week <= last; spanStart += Day) {
            const qint64 spanEnd = spanStart + week;
            while (k < blocks.size() && blocks[k].end <= spanStart)
                ++k;
            qint64 longest = 0, free = spanStart;
            for (size_t b = k; b < blocks.size() && blocks[b].start < spanEnd; ++b) {
                longest = std::max(longest, blocks[b].start - free);
                free = std::max(free, blocks[b].end);
            }
            longest = std::max(longest, spanEnd - free);
            const bool short_ = longest < request.limits.weeklyRest;
            if (short_ && !inRun)
                add(dateOf(spanStart), Rule::WeeklyRest, longest,
                    cardsIn(works, from, to, spanStart, spanEnd));
            inRun = short_;
        }
    }

    void weeklyHours(const std::vector<Work> &works, size_t from, size_t to, const std::vector<Block> &blocks)
    {
        const QDate firstDay = dateOf(first);
        // dayOfWeek is 1 for Monday, so a Wednesday (3) steps back two days. The first week can
        // begin before the period, and its busy time includes the works read from before it.
        qint64 monday = minuteOf(firstDay.addDays(1 - firstDay.dayOfWeek()));
        for (; monday < last; monday += 7 * Day) {
            // Busy time comes from merged blocks, so overlapping works are not counted twice.
            const qint64 busy = busyIn(blocks, monday, monday + 7 * Day);
            if (busy > request.limits.weeklyHours)
                add(dateOf(monday), Rule::WeeklyHours, busy,
                    cardsIn(works, from, to, monday, monday + 7 * Day));
        }
    }

    void average(const std::vector<Block> &blocks)
    {
        const QDate start = request.from, end = request.to;
        for (int k = 0;; ++k) {
            // Each period is counted from request.from rather than from the previous period, and
            // Qt's addMonths clamps to a month's last day. A 31 January start thus gives a second
            // period starting at the end of February.
            const QDate blockStart = start.addMonths(k * request.limits.periodMonths);
            if (blockStart > end)
                break;
            const QDate blockEnd = std::min(start.addMonths((k + 1) * request.limits.periodMonths).addDays(-1), end);
            const qint64 days = blockStart.daysTo(blockEnd) + 1;
            const qint64 busy = busyIn(blocks, minuteOf(blockStart), minuteOf(blockEnd) + Day);
            // The average is compared by cross-multiplying, with no division. For example, 28 days
            // busy for 10080 minutes give 70560 against 2880 × 28 = 80640, so there is no finding.
            // If there were, the average would be stored as 10080 × 700 / 1680 = 4200, that is
            // "42,00".
            if (busy * 7 <= qint64(request.limits.weeklyHours) * days)
                continue;
            add(blockStart, Rule::AverageHours, busy, {});
            out.back().until = blockEnd;
            out.back().averageHundredths = std::llround(double(busy) * 7 * 100 / (double(days) * 60));
        }
    }
};

}

std::optional<int> hoursOption(const QString &text, int maxHours)
{
    // A dot is read as a decimal comma. A value read as 11.5 gives 690 minutes. A minus sign, a
    // negative value or more than maxHours are refused.
    QString t = Routines::trimmed(text);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    const auto v = Compensation::storedAmount(Cp1252::encode(t));
    if (!v || !std::isfinite(*v) || *v < 0 || *v > maxHours || t.contains(QLatin1Char('-')))
        return std::nullopt;
    return int(std::llround(*v * 60));
}

std::optional<int> monthsOption(const QString &text)
{
    const QString t = Routines::trimmed(text);
    bool ok = false;
    const int v = t.toInt(&ok);
    // Only whole months from 1 to 12, written as plain digits, are accepted.
    if (!ok || !Routines::isDigits(t) || v < 1 || v > 12)
        return std::nullopt;
    return v;
}

QStringList logsFor(const QString &folder, const QDate &from, const QDate &to)
{
    QStringList logs;
    // Years run from the one holding the earliest day read back before from, up to to's year.
    // Years whose log file is absent are not listed.
    for (int year = from.addDays(-DaysBefore - 1).year(); year <= to.year(); ++year) {
        const QString path = QDir(folder).filePath(WorkRecord::fileName(QString::number(year)));
        if (QFileInfo(path).isFile())
            logs << path;
    }
    return logs;
}

QStringList withYearBefore(const QStringList &logs, const QDate &from)
{
    const int year = from.addDays(-DaysBefore - 1).year();
    // Adds nothing when the list is empty or the read-back stays in from's own year.
    if (logs.isEmpty() || year >= from.year())
        return logs;
    const QString before = QFileInfo(logs.first()).dir().filePath(WorkRecord::fileName(QString::number(year)));
    if (!QFileInfo(before).isFile())
        return logs;
    // Compared as canonical paths, so a differently written path to the same file is not added
    // twice.
    for (const QString &log : logs)
        if (QFileInfo(log).canonicalFilePath() == QFileInfo(before).canonicalFilePath())
            return logs;
    return QStringList{before} + logs;
}

namespace {

// "Cognome Nome" of the given cards of a log, as the load rule trims them; read with one
// opening of the log.
std::vector<QString> workerNames(const QString &log, const std::vector<qint64> &cards)
{
    std::vector<QString> names(cards.size());
    ArchiveFile file(log, WorkRecord::Size);
    if (!file.openForReading())
        return names;
    QByteArray bytes;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!file.readRecord(cards[i], bytes) || bytes.size() != WorkRecord::Size)
            continue;
        const auto text = [&](WorkRecord::Place p) { return Cp1252::decode(WorkRecord::trimmedBytes(bytes.constData(), p)); };
        names[i] = Routines::trimmed(text(WorkRecord::place("Cognome")) + QLatin1Char(' ') + text(WorkRecord::place("Nome")));
    }
    file.close();
    return names;
}

}

Result check(const Request &request)
{
    using WorkRecord::place;
    static constexpr auto CodFisc = place("CodFisc"), Data = place("Data"), DaOre = place("DaOre"),
                          DaMin = place("DaMin"), AOre = place("AOre"), AMin = place("AMin");
    const QDate today = Clock::today();
    // Works from DaysBefore + 1 days before the period are read, so rests and weeks at its start
    // see the work that came before. Rules report only what starts inside the period.
    const QDate readFrom = request.from.addDays(-DaysBefore - 1);
    // The match is a substring test on the upper-cased code, so a partial codice fiscale keeps
    // every worker whose code contains it.
    const QByteArray needle = Cp1252::encode(Routines::upperAZ(Routines::trimmed(request.codFisc)));
    const bool filtered = !needle.isEmpty();

    Result result;
    // The works of every log, each range's sorted on its own thread and merged afterwards.
    std::vector<std::vector<Work>> sorted;
    struct Part {
        explicit Part(const ArchiveScan::Range &range) { works.reserve(size_t(range.count)); }
        std::vector<Work> works;
        QVector<Compensation::SkippedCard> skipped;
    };
    QStringList read;   // canonical paths: a log named twice would book every work twice
    for (const QString &log : request.logs) {
        const QFileInfo info(log);
        if (!info.isFile() || read.contains(info.canonicalFilePath()))
            continue;
        read << info.canonicalFilePath();
        // The index into result.logs that each Work and CardRef carries as log.
        const int logIndex = int(result.logs.size());
        const QString file = QFileInfo(log).fileName();
        result.logs << log;
        auto scan = ArchiveScan::parts<Part>(
            log, WorkRecord::Size,
            [&](Part &part, qint64 n, const char *rec) {
                const auto skip = [&](Compensation::SkippedCard::Reason reason) {
                    part.skipped.push_back({n, reason, file});
                    return true;
                };
                // The codice fiscale is checked for damage before the filter reads it.
                if (WorkRecord::overlong(rec, CodFisc))
                    return skip(Compensation::SkippedCard::Damaged);
                const QByteArrayView code = WorkRecord::trimmedBytes(rec, CodFisc);
                Work w;
                w.codeSize = quint8(code.size());
                for (qsizetype i = 0; i < code.size(); ++i)
                    w.code[size_t(i)] = code[i] >= 'a' && code[i] <= 'z' ? char(code[i] - 32) : code[i];
                // Other workers' cards leave here and are never counted as skipped.
                if (filtered && !w.key().contains(needle))
                    return true;
                // Only the fields read are asked whether they are whole: the rest of the card is
                // never touched.
                for (const WorkRecord::Place p : {Data, DaOre, DaMin, AOre, AMin})
                    if (WorkRecord::overlong(rec, p))
                        return skip(Compensation::SkippedCard::Damaged);
                const auto date = Compensation::storedDate(WorkRecord::trimmedBytes(rec, Data), today);
                if (!date)
                    return skip(Compensation::SkippedCard::BadDate);
                // Cards dated outside the read window are left out silently. This test comes
                // before the missing-code test, so cards without a code are reported only inside
                // the window.
                if (*date < readFrom || *date > request.to)
                    return true;
                if (code.isEmpty())
                    return skip(Compensation::SkippedCard::NoTaxCode);
                const auto startHour = timePart(WorkRecord::trimmedBytes(rec, DaOre), 24),
                           startMinute = timePart(WorkRecord::trimmedBytes(rec, DaMin), 60),
                           endHour = timePart(WorkRecord::trimmedBytes(rec, AOre), 24),
                           endMinute = timePart(WorkRecord::trimmedBytes(rec, AMin), 60);
                if (!startHour || !startMinute || !endHour || !endMinute)
                    return skip(Compensation::SkippedCard::BadTimes);
                const int startAt = *startHour * 60 + *startMinute, endAt = *endHour * 60 + *endMinute;
                // The same start and end says nothing of how long the work lasted.
                if (startAt == endAt)
                    return skip(Compensation::SkippedCard::BadTimes);
                w.log = quint16(logIndex);
                w.n = qint32(n);
                w.start = minuteOf(*date) + startAt;
                // An end earlier than the start crosses midnight: 22:00 to 06:00 gives start 1320
                // and end 360 + 1440 = 1800, that is 8 hours. Each work therefore lasts from 1
                // minute to 23 h 59.
                w.end = minuteOf(*date) + endAt + (endAt < startAt ? Day : 0);
                part.works.push_back(w);
                return true;
            },
            [](Part &part) { std::sort(part.works.begin(), part.works.end(), byWorkerAndTime); });
        for (Part &part : scan.parts) {
            sorted.push_back(std::move(part.works));
            result.skipped += part.skipped;
        }
        // A failed scan returns at once with no findings, keeping the logs and skipped cards
        // gathered so far.
        if (!scan.ok) {
            result.ok = false;
            result.error = file + QStringLiteral(": ") + scan.error;
            return result;
        }
    }
    size_t total = 0;
    for (const auto &part : sorted)
        total += part.size();
    // The workers: each one's works lie in one run of each range that has any, the ranges
    // sorted alike; the runs of one worker, by range.
    struct Run {
        QByteArrayView key;
        size_t part, from, to;
    };
    std::vector<Run> runs;
    // In each sorted range, consecutive works with the same code form one run.
    for (size_t p = 0; p < sorted.size(); ++p)
        for (size_t from = 0; from < sorted[p].size();) {
            size_t to = from + 1;
            // The keys view the codes stored in sorted, which does not change after this point.
            while (to < sorted[p].size() && sorted[p][to].key() == sorted[p][from].key())
                ++to;
            runs.push_back({sorted[p][from].key(), p, from, to});
            from = to;
        }
    // stable_sort keeps one worker's runs in range order. Keys compare by their common bytes, then
    // by length.
    std::stable_sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
        const int c = std::memcmp(a.key.data(), b.key.data(), size_t(std::min(a.key.size(), b.key.size())));
        return c != 0 ? c < 0 : a.key.size() < b.key.size();
    });
    std::vector<std::pair<size_t, size_t>> workers;   // runs from, to
    for (size_t from = 0; from < runs.size();) {
        size_t to = from + 1;
        while (to < runs.size() && runs[to].key == runs[from].key)
            ++to;
        workers.push_back({from, to});
        from = to;
    }

    // The workers judged on as many threads as the scan used, in shares of about as many works
    // that follow each other; the first share keeps room for every finding, so that the others
    // are added after its own without moving them.
    const int threads = int(std::clamp<size_t>(workers.size() / 8, 1, size_t(ArchiveScan::threads())));
    std::vector<size_t> bounds{0};
    for (size_t w = 0, seen = 0; w < workers.size(); ++w) {
        for (size_t r = workers[w].first; r < workers[w].second; ++r)
            seen += runs[r].to - runs[r].from;
        // A share closes once the works seen reach its fraction of the total. With 2 threads and
        // 100 works, the first bound falls after the worker that brings the count to 50.
        if (seen * size_t(threads) >= total * bounds.size() && bounds.size() < size_t(threads))
            bounds.push_back(w + 1);
    }
    // Pads bounds to threads + 1 entries, so every thread has a [begin, end) of workers, even an
    // empty one.
    while (bounds.size() <= size_t(threads))
        bounds.push_back(workers.size());
    struct Share {
        std::vector<Finding> findings;
        std::vector<size_t> counts;    // findings of each worker of the share
        std::vector<CardRef> latest;   // and the worker's latest card
        int workers = 0, works = 0;
    };
    std::vector<Share> shares(static_cast<size_t>(threads));
    ArchiveScan::onThreads(threads, [&](int t) {
        Share &share = shares[size_t(t)];
        // Room for a finding a work: only what is used is touched.
        share.findings.reserve(t == 0 ? 2 * total + 16 : (bounds[size_t(t) + 1] - bounds[size_t(t)]) * 16 + 16);
        Judge judge{request, minuteOf(request.from), minuteOf(request.to) + Day, share.findings, QString()};
        std::vector<Work> gathered;
        for (size_t w = bounds[size_t(t)]; w < bounds[size_t(t) + 1]; ++w) {
            // A worker's works in one range are judged where they lie; from several, gathered.
            const std::vector<Work> *works = &sorted[runs[workers[w].first].part];
            size_t from = runs[workers[w].first].from, to = runs[workers[w].first].to;
            if (workers[w].second - workers[w].first > 1) {
                gathered.clear();
                for (size_t r = workers[w].first; r < workers[w].second; ++r) {
                    const std::vector<Work> &part = sorted[runs[r].part];
                    const auto middle = gathered.insert(gathered.end(), part.begin() + qsizetype(runs[r].from),
                                                        part.begin() + qsizetype(runs[r].to));
                    std::inplace_merge(gathered.begin(), middle, gathered.end(), byWorkerAndTime);
                }
                works = &gathered;
                from = 0;
                to = gathered.size();
            }
            const size_t findingsBefore = share.findings.size();
            // An entry is pushed for every worker, even one passed over below, so counts and
            // latest stay aligned with the workers. The latest card is the last work in time
            // order.
            share.counts.push_back(0);
            share.latest.push_back(cardOf((*works)[to - 1]));
            int inPeriod = 0;
            for (size_t i = from; i < to; ++i)
                inPeriod += judge.inPeriod((*works)[i].start);
            // Workers with no work starting in the period give no findings and are not counted.
            if (inPeriod == 0)
                continue;
            ++share.workers;
            share.works += inPeriod;
            judge.code = Cp1252::decode((*works)[from].key());
            // The blocks are built once and shared by the rules that need busy time.
            const std::vector<Block> blocks = blocksOf(*works, from, to);
            judge.overlaps(*works, from, to);
            judge.dailyRest(*works, from, to, blocks);
            judge.weeklyRest(*works, from, to, blocks);
            judge.weeklyHours(*works, from, to, blocks);
            judge.average(blocks);
            share.counts.back() = share.findings.size() - findingsBefore;
            // Only this worker's findings are sorted: by date, rule and first card's start.
            // Findings without cards use 0. The stable sort keeps the order the rules produced for
            // ties.
            std::stable_sort(share.findings.begin() + qsizetype(findingsBefore), share.findings.end(),
                             [](const Finding &a, const Finding &b) {
                                 const qint64 aCard = a.cards.empty() ? 0 : a.cards.front().start,
                                              bCard = b.cards.empty() ? 0 : b.cards.front().start;
                                 return std::tie(a.date, a.rule, aCard) < std::tie(b.date, b.rule, bCard);
                             });
        }
    });
    // Back in the order of the workers. Each worker found is named as their latest card names
    // them: the cards to read, by log, and the findings each one names.
    std::vector<std::vector<qint64>> cards(size_t(result.logs.size()));
    std::vector<std::vector<std::pair<size_t, size_t>>> named(size_t(result.logs.size()));
    // at counts findings in share order, which is the order the shares are appended in, so [at, at
    // + count) is the worker's range in result.findings.
    size_t at = 0;
    for (size_t t = 0; t < shares.size(); ++t) {
        Share &share = shares[t];
        for (size_t i = 0; i < share.counts.size(); ++i) {
            if (share.counts[i] > 0) {
                cards[size_t(share.latest[i].log)].push_back(share.latest[i].n);
                named[size_t(share.latest[i].log)].push_back({at, at + share.counts[i]});
            }
            at += share.counts[i];
        }
        if (t == 0)
            result.findings = std::move(share.findings);
        else
            std::move(share.findings.begin(), share.findings.end(), std::back_inserter(result.findings));
    }
    for (const Share &share : shares) {
        result.workers += share.workers;
        result.works += share.works;
    }
    // One opening per log: names[i] belongs to cards[log][i] and to the range named[log][i].
    for (size_t log = 0; log < cards.size(); ++log) {
        if (cards[log].empty())
            continue;
        const std::vector<QString> names = workerNames(result.logs.at(qsizetype(log)), cards[log]);
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t f = named[log][i].first; f < named[log][i].second; ++f)
                result.findings[f].name = names[i];
    }
    return result;
}

QString ruleName(Rule rule)
{
    switch (rule) {
    case Rule::Overlap: return QStringLiteral("sovrapposizione");
    case Rule::DailyRest: return QStringLiteral("riposo giornaliero");
    case Rule::WeeklyRest: return QStringLiteral("riposo settimanale");
    // Both hour rules share a name; figures tells them apart.
    case Rule::WeeklyHours:
    case Rule::AverageHours: return QStringLiteral("ore settimanali");
    }
    return QString();
}

QString hoursText(qint64 minutes)
{
    // Hundredths of an hour, rounded half up: 10 h 59 is 10,98.
    const qint64 hundredths = (minutes * 100 + 30) / 60;
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString figures(const Finding &f)
{
    switch (f.rule) {
    case Rule::Overlap: return hoursText(f.minutes) + QStringLiteral(" ore sovrapposte");
    case Rule::DailyRest:
    case Rule::WeeklyRest: return hoursText(f.minutes) + QStringLiteral(" ore di riposo");
    case Rule::WeeklyHours: return hoursText(f.minutes) + QStringLiteral(" ore");
    case Rule::AverageHours:
        // The average shows its stored hundredths and the period's last day rather than a count of
        // minutes.
        return QStringLiteral("%1,%2 ore in media fino al %3")
            .arg(f.averageHundredths / 100)
            .arg(f.averageHundredths % 100, 2, 10, QLatin1Char('0'))
            .arg(Routines::dateText(f.until));
    }
    return QString();
}

QString cardsText(const Finding &f, const QStringList &logs)
{
    // A finding names a few cards of one or two logs: each log once, its numbers in turn.
    QString text;
    std::vector<int> done;
    // Card numbers are listed once per log, in order of first appearance. For example, cards (a,
    // 5), (b, 7), (a, 5) give "a 5; b 7". Only the part after the last '/' of the path is shown.
    for (const CardRef &c : f.cards) {
        if (std::find(done.begin(), done.end(), c.log) != done.end())
            continue;
        done.push_back(c.log);
        const QString &path = logs.at(c.log);
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QStringView(path).sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
        text += QLatin1Char(' ');
        std::vector<qint64> numbers;
        for (const CardRef &other : f.cards)
            if (other.log == c.log && std::find(numbers.begin(), numbers.end(), other.n) == numbers.end())
                numbers.push_back(other.n);
        for (size_t i = 0; i < numbers.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + QString::number(numbers[i]);
    }
    return text;
}

QString limitsText(const Limits &l)
{
    // The limits are in minutes and are shown as hours: a daily rest of 660 reads "11,00".
    return QStringLiteral("Soglie: riposo giornaliero %1 ore, riposo settimanale %2 ore, ore settimanali %3, "
                          "media su %4 %5")
        .arg(hoursText(l.dailyRest), hoursText(l.weeklyRest), hoursText(l.weeklyHours))
        .arg(l.periodMonths)
        .arg(l.periodMonths == 1 ? QStringLiteral("mese") : QStringLiteral("mesi"));
}

QString periodText(const QDate &from, const QDate &to)
{
    return QStringLiteral("Dal %1 al %2").arg(Routines::dateText(from), Routines::dateText(to));
}

QString disclaimer()
{
    return QStringLiteral("La verifica considera soltanto i lavori registrati nell'archivio: \u00e8 un aiuto, non un "
                          "parere legale.");
}

QStringList fields(const Finding &f, const Result &result)
{
    return {f.codFisc, f.name, Routines::dateText(f.date), ruleName(f.rule), figures(f), cardsText(f, result.logs)};
}

namespace {

void appendNumber(QByteArray &out, qint64 v)
{
    char digits[24];
    int n = 0;
    // The digits are produced in reverse and then written out. The do-while writes "0" for zero;
    // the value is expected to be zero or positive.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0)
        out += digits[--n];
}

// "9,50" from hundredths.
void appendHundredths(QByteArray &out, qint64 hundredths)
{
    // Like hundredths in ProjectReport, but with no sign handling.
    appendNumber(out, hundredths / 100);
    out += ',';
    out += char('0' + hundredths % 100 / 10);
    out += char('0' + hundredths % 10);
}

void appendDate(QByteArray &out, const QDate &date)
{
    out += Cp1252::encode(Routines::dateText(date));
}

// A text of the cards, with no control character left to split the line.
QByteArray flat(const QString &text)
{
    QByteArray bytes = Cp1252::encode(text);
    // Control characters and DEL become spaces, so a tab or line break in a name or file name
    // cannot split a field or a line.
    for (char &c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return bytes;
}

}

// Writes the same fields as fields() directly as Cp1252 bytes, one line per finding. The
// reservation allows about 120 bytes a line.
ResultLines tabbedLines(const Result &result)
{
    ResultLines lines;
    lines.reserve(qsizetype(result.findings.size()), qsizetype(result.findings.size()) * 120);
    QStringList fileNames;
    for (const QString &log : result.logs)
        fileNames << QFileInfo(log).fileName();
    std::vector<QByteArray> logNames;
    for (const QString &name : std::as_const(fileNames))
        logNames.push_back(flat(name));
    const QString *code = nullptr;
    QByteArray worker;   // the code and the name, each followed by a tab
    for (const Finding &f : result.findings) {
        // The worker prefix is rebuilt when the code changes or the name differs from the previous
        // finding. The first finding is never compared with anything before it.
        if (!code || f.codFisc != *code || (&f != result.findings.data() && f.name != (&f - 1)->name)) {
            code = &f.codFisc;
            worker = flat(f.codFisc) + '\t' + flat(f.name) + '\t';
        }
        lines.appendWritten([&](QByteArray &out) {
            out += worker;
            appendDate(out, f.date);
            out += '\t';
            out += Cp1252::encode(ruleName(f.rule));
            out += '\t';
            switch (f.rule) {
            case Rule::Overlap:
                // Rounded as hoursText rounds, so the two outputs agree.
                appendHundredths(out, (f.minutes * 100 + 30) / 60);
                out += " ore sovrapposte";
                break;
            case Rule::DailyRest:
            case Rule::WeeklyRest:
                appendHundredths(out, (f.minutes * 100 + 30) / 60);
                out += " ore di riposo";
                break;
            case Rule::WeeklyHours:
                appendHundredths(out, (f.minutes * 100 + 30) / 60);
                out += " ore";
                break;
            case Rule::AverageHours:
                appendHundredths(out, f.averageHundredths);
                out += " ore in media fino al ";
                appendDate(out, f.until);
                break;
            }
            out += '\t';
            // The cards by log, each log once, in the order they come.
            for (size_t i = 0; i < f.cards.size(); ++i) {
                bool seen = false;
                for (size_t j = 0; j < i && !seen; ++j)
                    seen = f.cards[j].log == f.cards[i].log;
                if (seen)
                    continue;
                // The first card's log is never marked as seen, so i > 0 here only at a later log.
                if (i > 0)
                    out += "; ";
                out += logNames[size_t(f.cards[i].log)];
                out += ' ';
                bool firstNumber = true;
                for (size_t j = i; j < f.cards.size(); ++j) {
                    if (f.cards[j].log != f.cards[i].log)
                        continue;
                    bool repeated = false;
                    for (size_t k = i; k < j && !repeated; ++k)
                        repeated = f.cards[k].log == f.cards[j].log && f.cards[k].n == f.cards[j].n;
                    if (repeated)
                        continue;
                    if (!std::exchange(firstNumber, false))
                        out += ", ";
                    appendNumber(out, f.cards[j].n);
                }
            }
        });
    }
    return lines;
}

QString line(const Finding &f, const Result &result)
{
    const QStringList field = fields(f, result);
    static constexpr int Widths[] = {16, 28, 10, 18, 38};
    QString text;
    // Each field is padded or cut to its width, followed by two spaces; the cards come last and
    // are never cut.
    for (int i = 0; i < 5; ++i)
        text += field.at(i).leftJustified(Widths[i], QLatin1Char(' '), true) + QStringLiteral("  ");
    return text + field.at(5);
}

QString cardLine(const CardRef &card, const Result &result)
{
    const auto clock = [](qint64 minute) {
        // Keeps the time of day in 0-1439 even for negative minutes. An end at minute 1800 of its
        // start's day reads "06:00", while the date comes from the start.
        const qint64 inDay = ((minute % Day) + Day) % Day;
        return QStringLiteral("%1:%2").arg(inDay / 60, 2, 10, QLatin1Char('0')).arg(inDay % 60, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1  scheda n. %2  del %3  dalle %4 alle %5")
        .arg(QFileInfo(result.logs.value(card.log)).fileName())
        .arg(card.n)
        .arg(Routines::dateText(dateOf(card.start)), clock(card.start), clock(card.end));
}

QString countText(const Result &result)
{
    const qsizetype n = qsizetype(result.findings.size());
    return QStringLiteral("%1 %2; %3 %4 e %5 %6 esaminati.")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("rilievo") : QStringLiteral("rilievi"))
        .arg(result.workers)
        .arg(result.workers == 1 ? QStringLiteral("lavoratore") : QStringLiteral("lavoratori"))
        .arg(result.works)
        .arg(result.works == 1 ? QStringLiteral("lavoro") : QStringLiteral("lavori"));
}

QString skippedNotice(const Result &result)
{
    // The skip notice is shared with the pay summary and names this check.
    return Compensation::skippedNotice(result.skipped, QStringLiteral("controllo degli orari"));
}

}
