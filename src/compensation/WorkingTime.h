#pragma once
#include "archive/ResultLines.h"
#include "compensation/Compensation.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The working-time check of the work log: for each worker (by codice fiscale) the works of a
// period are laid on a time line and held against the rest and working-hour limits. Only the
// works recorded in the log are seen; the check is an aid, not a legal opinion.
//
// A work runs from its date at the start time to the end time; an end earlier than the start
// is on the next day (a night shift). A worker's busy time is the union of the works, so two
// works booked at once count once towards rests and hours. The rules:
// - overlap: two works of one worker that share time; dated by the later start.
// - daily rest: every 24 hours from the start of a work must hold a free stretch of at least
//   the daily rest (between two works, or from the last work to the 24th hour). The pause
//   between the two halves of a split shift is therefore no missed rest when the night after
//   is long enough. The finding names the rest that the longest free stretch of those 24
//   hours belongs to, whole, and the two works around it, dated by the work that ends it;
//   when that work comes a full daily rest later, the day itself was too long to leave room
//   for the rest: the finding then names the free stretch up to the 24th hour, dated by the
//   work that opens the 24 hours.
// - weekly rest: every 7 days from a midnight, the 7 days lying in the period, must hold a
//   free stretch of at least the weekly rest, counted inside the 7 days. A run of such 7-day
//   spans one day apart is one finding, dated by its first day, with the longest free stretch
//   of that first span.
// - weekly hours: the busy time of each calendar week (Monday to Sunday) that meets the
//   period, over the limit; dated by its Monday. The days before the period are read for it.
// - average: the period is cut into blocks of the reference months from its first day (the
//   last block ending with the period); a block whose busy time averages over the weekly limit
//   per week (busy hours x 7 / days of the block) is a finding dated by its first day.
// Findings are judged inside the period only; the works of the days before it are read to
// judge a rest or a week that begins before the period's first day.
namespace WorkingTime {

// The thresholds, in minutes (hours as the user gives them, to the minute) and months.
struct Limits {
    int dailyRest = 11 * 60;
    int weeklyRest = 24 * 60;
    int weeklyHours = 48 * 60;
    int periodMonths = 4;
};

// Hours as typed: a number with a decimal comma (or point), from 0 to 168 for a limit over a
// week; none when it does not read. Minutes rounded to the nearest.
std::optional<int> hoursOption(const QString &text, int maxHours);
// Months of the reference period: a whole number from 1 to 12.
std::optional<int> monthsOption(const QString &text);

struct Request {
    QStringList logs;   // the year logs to read, in any order; a missing log counts as empty
    QDate from, to;     // the period, both included
    QString codFisc;    // blank: every worker; else a part of the codice fiscale (any case)
    Limits limits;
};

// How many days before the period are read, for the rests and the week that begin before it.
constexpr int DaysBefore = 7;

// The logs of the whole years from..to in folder, and the previous year's when the days read
// before the period fall in it; only those that exist.
QStringList logsFor(const QString &folder, const QDate &from, const QDate &to);
// The logs given, with the previous year's log of the same folder added when the days read
// before the period fall in that year, it exists and it was not given.
QStringList withYearBefore(const QStringList &logs, const QDate &from);

enum class Rule {
    Overlap,
    DailyRest,
    WeeklyRest,
    WeeklyHours,
    AverageHours
};

struct CardRef {
    int log = 0;                 // index into Result::logs
    qint64 n = 0;                // 1-based position in that log
    qint64 start = 0, end = 0;   // the work's times, in minutes
};

struct Finding {
    QString codFisc;   // trimmed, upper-cased
    QString name;      // "Cognome Nome" as the worker's latest card has it
    QDate date;
    Rule rule = Rule::Overlap;
    qint64 minutes = 0;             // the overlap, the longest rest or the hours of the week
    qint64 averageHundredths = 0;   // average hours a week (AverageHours), in hundredths
    QDate until;                    // the last day of an average's block
    std::vector<CardRef> cards;     // in time order; empty for an average
};

struct Result {
    bool ok = true;   // false: a log could not be read to its end (error names it)
    QString error;
    QStringList logs;                // paths of the logs read, as CardRef::log counts them
    std::vector<Finding> findings;   // by codice fiscale, then date, then rule
    int workers = 0;                 // workers with works in the period
    int works = 0;                   // works judged in the period
    // Cards left out: damaged, no codice fiscale, date or times unreadable (in the days read).
    QVector<Compensation::SkippedCard> skipped;
};

Result check(const Request &request);

// The words of each rule, as the lines write them.
QString ruleName(Rule rule);
// "9,50": hours of minutes with a decimal comma and two decimals.
QString hoursText(qint64 minutes);
// The figures of a finding: "9,50 ore di riposo", "52,00 ore".
QString figures(const Finding &finding);
// "2025.lav 12, 40; 2026.lav 3": the cards of a finding by log.
QString cardsText(const Finding &finding, const QStringList &logs);
// The thresholds used, in one line.
QString limitsText(const Limits &limits);
// "Dal gg/mm/aaaa al gg/mm/aaaa".
QString periodText(const QDate &from, const QDate &to);
// What the check can and cannot say.
QString disclaimer();
// The tab-separated fields of a finding: codice fiscale, name, date, rule, figures, cards.
QStringList fields(const Finding &finding, const Result &result);
// The command line's lines: the fields above joined by tabs, as code-page bytes, in the
// check's order; a control character inside the code or the name is written as a blank.
// Written byte by byte: a whole year has thousands of findings.
ResultLines tabbedLines(const Result &result);
// A line of the screen's list: the same fields in columns of fixed width.
QString line(const Finding &finding, const Result &result);
// The chooser's line for one card of a finding: log, number, date and times.
QString cardLine(const CardRef &card, const Result &result);
// "12 rilievi; 3 lavoratori e 840 lavori esaminati."
QString countText(const Result &result);

// The notice for the cards left out, empty when none was.
QString skippedNotice(const Result &result);

}
