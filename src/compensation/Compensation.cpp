/*
 * Holds what the pay summary, the project report and the monthly statistics share: the year-box
 * check, the notice listing left-out cards by reason and by log, and the readers of stored dates
 * and amounts. Each reader takes a fast path straight on the bytes for the plain form and hands
 * any other text, decoded from code page 1252, to the general parsers in Routines.
 */
#include "compensation/Compensation.h"

#include "archive/Cp1252.h"
#include "framework/Routines.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstring>

namespace Compensation {

std::optional<Refusal> checkYear(const QString &anno)
{
    // Only the length counts here: "20a4" passes, and callers that need digits test them
    // themselves, as statistiche does.
    if (anno.size() == 4)
        return std::nullopt;
    return Refusal{Refusal::Warning,
                   QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."),
                   QStringLiteral("txtAnno")};
}

namespace {

// Shows at most shown numbers, yet chooses "scheda" or "schede" by the whole list: a list of 3
// with shown 2 gives "schede n. 1, 2".
QString numbers(const QVector<qint64> &list, int shown)
{
    QStringList parts;
    for (int i = 0; i < list.size() && i < shown; ++i)
        parts << QString::number(list.at(i));
    return (list.size() == 1 ? QStringLiteral("scheda n. ") : QStringLiteral("schede n. "))
           + parts.join(QStringLiteral(", "));
}

// The cards of one reason, by log when they name one ("2023.lav scheda n. 4; 2024.lav schede
// n. 1, 2."): a card number alone would not say which year's log to open.
QString positions(const QVector<SkippedCard> &cards)
{
    // Enough numbers to find the cards with the work screen; the rest only counted.
    constexpr int shown = 10;
    // logs keeps the order in which each log first appears, which the hash cannot give.
    QStringList logs;
    QHash<QString, QVector<qint64>> byLog;
    for (const SkippedCard &c : cards) {
        if (!byLog.contains(c.log))
            logs << c.log;
        byLog[c.log].append(c.position);
    }
    QStringList groups;
    // left is one budget of numbers shared by all logs: a log of 7 cards then one of 5 shows 7,
    // then 3 of the 5, and any third log is dropped.
    int left = shown;
    for (const QString &log : std::as_const(logs)) {
        if (left <= 0)
            break;
        const QVector<qint64> &list = byLog[log];
        groups << (log.isEmpty() ? QString() : log + QLatin1Char(' ')) + numbers(list, left);
        left -= int(list.size());
    }
    QString text = groups.join(QStringLiteral("; "));
    // Counts everything past the first ten cards: 12 cards end in " e altre 2".
    if (cards.size() > shown)
        text += QStringLiteral(" e altre %1").arg(cards.size() - shown);
    return text + QLatin1Char('.');
}

}

QString skippedNotice(const QVector<SkippedCard> &skipped, const QString &where)
{
    // Empty means nothing to report; every caller tests isEmpty before writing.
    if (skipped.isEmpty())
        return QString();
    // In the order a reader checks a card: is it whole, then its date, its hours, its amount.
    static const std::pair<SkippedCard::Reason, const char *> reasons[] = {
        {SkippedCard::Damaged, "Scheda danneggiata (un campo oltre la sua larghezza): "},
        {SkippedCard::BadDate, "Data della prestazione non valida: "},
        {SkippedCard::BadTimes, "Orario di inizio o di fine non valido, o inizio uguale alla fine: "},
        {SkippedCard::NoTaxCode, "Codice fiscale mancante: "},
        {SkippedCard::BadHours, "Totale ore non valido: "},
        {SkippedCard::BadTotal, "Totale dovuto non valido: "},
    };
    QString text = skipped.size() == 1
                       ? QStringLiteral("Attenzione: 1 scheda dell'archivio non \u00e8 stata considerata nel %1.")
                             .arg(where)
                       : QStringLiteral("Attenzione: %1 schede dell'archivio non sono state considerate nel %2.")
                             .arg(skipped.size())
                             .arg(where);
    text += QStringLiteral("\n\r\n\r");
    QStringList lines;
    // One line per reason that has cards, in the table's order whatever the order of skipped.
    for (const auto &[reason, label] : reasons) {
        QVector<SkippedCard> cards;
        for (const SkippedCard &c : skipped)
            if (c.reason == reason)
                cards.append(c);
        if (!cards.isEmpty())
            lines << QString::fromUtf8(label) + positions(cards);
    }
    text += lines.join(QStringLiteral("\n\r"));
    text += QStringLiteral("\n\r\n\rCorreggere le schede indicate nella schermata di registrazione dei lavori.");
    return text;
}

namespace {
// Digits over the half-open range [from, to).
bool digitsAt(QByteArrayView t, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

// Expects the range already checked by digitsAt.
int number(QByteArrayView t, int from, int to)
{
    int v = 0;
    for (int i = from; i < to; ++i)
        v = v * 10 + (t[i] - '0');
    return v;
}
}

std::optional<QDate> storedDate(QByteArrayView t, const QDate &today)
{
    // Checked with the calendar's own rules (the Gregorian leap years, for every year from 1 on).
    if (t.size() == 10 && t[2] == '/' && t[5] == '/' && digitsAt(t, 0, 2) && digitsAt(t, 3, 5)
        && digitsAt(t, 6, 10)) {
        static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int d = number(t, 0, 2), m = number(t, 3, 5), y = number(t, 6, 10);
        if (y < 1 || m < 1 || m > 12 || d < 1)
            return std::nullopt;
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        // The bool adds one day, only in February of a leap year.
        if (d > Days[m - 1] + (m == 2 && leap))
            return std::nullopt;
        return QDate(y, m, d);
    }
    return Routines::parseDate(Cp1252::decode(t), today);
}

std::optional<double> storedAmount(QByteArrayView t)
{
    // "123,45" read as the whole number 12345 over 100: both exact, so the one rounding of
    // the division gives the double nearest to 123.45, as any correct reading of the text does.
    static constexpr double Tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The fast form is an optional minus, digits, then an optional comma with at least one digit,
    // and nothing after: "-123,45" gives whole 12345, digits 5, decimals 2, so -123.45.
    const bool negative = t.size() > 0 && t[0] == '-';
    qsizetype i = negative ? 1 : 0;
    const qsizetype intStart = i;
    quint64 whole = 0;
    int digits = 0, decimals = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits)
        whole = whole * 10 + quint64(t[i] - '0');
    bool plain = i > intStart;
    if (plain && i < t.size() && t[i] == ',') {
        const qsizetype fracStart = ++i;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits, ++decimals)
            whole = whole * 10 + quint64(t[i] - '0');
        plain = i > fracStart;
    }
    if (plain && i == t.size()) {
        // Up to 15 digits the whole number stays below 2^53 and is exact as a double; longer text
        // shorter than 64 bytes is read by from_chars with the comma turned into a dot.
        if (digits <= 15) {
            const double v = double(whole) / Tens[decimals];
            return negative ? -v : v;
        }
        char buf[64];
        if (t.size() < qsizetype(sizeof buf)) {
            std::memcpy(buf, t.data(), size_t(t.size()));
            std::replace(buf, buf + t.size(), ',', '.');
            double v = 0;
            const auto r = std::from_chars(buf, buf + t.size(), v);
            if (r.ec == std::errc() && r.ptr == buf + t.size())
                return v;
        }
    }
    // Everything else, such as "12,", ",5" or a leading plus, goes to the general number rule.
    return Routines::parseNumber(Cp1252::decode(t));
}

}
