/*
 * Shared text, number and date helpers built on plain character tests rather than locale rules.
 * Dates are read by parseDate, which walks "d/m[/y[/]]" with a small Cursor and settles two-digit
 * years against today, and are written back by dateText. Amounts are prepared by amountReading,
 * then parsed by parseNumber, rounded by roundTo and written by numberText inside amountRule. The
 * only state kept between calls is the static regular expression in amountReading.
 */
#include "framework/Routines.h"

#include "framework/Clock.h"

#include <QRegularExpression>

#include <cmath>

namespace Routines {

// Only ASCII 0-9 pass; on empty text the loop never runs, so the result is true.
bool isDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A zero or negative count gives empty text; a count past the end gives the whole text, as
// QString::left does.
QString leftPart(const QString &text, int n)
{
    return n <= 0 ? QString() : text.left(n);
}

// Same rule, counted from the right end.
QString rightPart(const QString &text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

// Example: roundTo(-1.25, 1) recurses to roundTo(1.25, 1), where 12.5 + 0.5 = 13 is truncated and
// divided by 10, giving 1.3, so the result is -1.3. A decimals of zero or less leaves f at 1 and
// rounds to a whole number.
double roundTo(double x, int decimals)
{
    // Taken literally, trunc(x * f + 0.5) turns -1 into -0,9999; negatives round as their
    // opposite does.
    if (x < 0)
        return -roundTo(-x, decimals);
    // Extended precision on purpose: this is what makes 2,345 give 2,35 while
    // 1,005 gives 1,00 and 2,675 gives 2,67, the figures users already have on paper.
    long double f = 1.0L;
    for (int i = 0; i < decimals; ++i)
        f *= 10.0L;
    const long double r = std::trunc(static_cast<long double>(x) * f + 0.5L) / f;
    return static_cast<double>(r) + 0.0;   // + 0.0 turns -0 into 0
}

QString trimmed(const QString &text)
{
    // Only code points up to 32 (space and control characters) are cut; non-breaking and other
    // Unicode blanks stay.
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString upperAZ(const QString &text)
{
    // ASCII only: accented letters such as "à" keep their case, unlike with QString::toUpper.
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString lowerAZ(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

namespace {
// Reads s forward from position i; it holds a reference, so the text must outlive the cursor.
struct Cursor {
    const QString &s;
    qsizetype i = 0;
    void skipBlanks()
    {
        while (i < s.size() && s.at(i) == QLatin1Char(' '))
            ++i;
    }
    bool atEnd() const { return i >= s.size(); }
    bool take(QChar c)
    {
        if (i < s.size() && s.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Digits after optional blanks; returns the count of digits read (0 if none).
    int number(int &value)
    {
        skipBlanks();
        int count = 0;
        value = 0;
        // The isDigit test alone would also accept digits of other scripts; the code-below-128
        // test limits it to ASCII.
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            // Digits past the cap are still consumed and counted, so the caller sees the true
            // digit count while value cannot overflow; a number that large then fails the date
            // checks.
            if (value < 100000)
                value = value * 10 + (s.at(i).unicode() - '0');
            ++i;
            ++count;
        }
        return count;
    }
};
}

std::optional<QDate> parseDate(const QString &text, const QDate &today)
{
    Cursor c{text};
    int day = 0, month = 0, year = today.year();
    // Blanks are skipped only before each number and after the whole date, so "1 /2" fails while "
    // 1/ 2 " is accepted.
    if (c.number(day) == 0 || !c.take(QLatin1Char('/')) || c.number(month) == 0)
        return std::nullopt;
    if (c.take(QLatin1Char('/'))) {
        int y = 0;
        const int digits = c.number(y);
        if (digits == 0 || digits > 4)
            return std::nullopt;
        if (digits <= 2) {
            // Example: with today's year 2024, first is 1974; "30" gives 1930, which is below
            // first, so 2030; "80" gives 1980.
            const int first = today.year() - 50;
            year = first / 100 * 100 + y;
            if (year < first)
                year += 100;
        } else {
            year = y;
        }
        // One trailing slash after the year is allowed.
        c.take(QLatin1Char('/'));
    }
    c.skipBlanks();
    if (!c.atEnd())
        return std::nullopt;
    // A written year 0 ("1/1/0000") is refused here, and day and month must form a real calendar
    // date, so "31/4" fails.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QDate> parseDate(const QString &text)
{
    return parseDate(text, Clock::today());
}

bool isDate(const QString &text)
{
    return parseDate(text).has_value();
}

QString dateText(const QDate &date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Written digit by digit: whole-archive commands write one for every line, and reading the
    // format each time costs more than the rest of the line. Years outside 1..9999 are left to Qt.
    if (!date.isValid() || y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // Example: 5 March of year 987 is written "05/03/0987"; the year is always padded to four
    // digits.
    const char16_t text[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/',
                               char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'/',
                               char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

std::optional<double> parseNumber(const QString &text)
{
    // Optional blanks and sign, digits with an optional decimal comma (",5" and "5," are
    // numbers), an optional exponent, optional blanks; nothing else.
    QString s = text.trimmed();
    qsizetype i = 0;
    QByteArray c;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        c += char(s[i++].unicode());
    // Counts digits on both sides of the comma, so "," or "-" alone is refused while ",5" is
    // accepted.
    int digits = 0;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
        c += char(s[i++].unicode());
        ++digits;
    }
    if (i < s.size() && s[i] == QLatin1Char(',')) {
        c += '.';
        ++i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            c += char(s[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            c += char(s[i++].unicode());
        int exp = 0;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            c += char(s[i++].unicode());
            ++exp;
        }
        if (exp == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    bool ok = false;
    // Example: " -1,5e3 " becomes "-1.5e3" and gives -1500; a value too large for a double is
    // refused by the ok or finiteness test.
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString numberText(double value)
{
    // The test is true for -0 as well, since -0 == 0, and the assignment stores +0.
    if (value == 0)
        value = 0;   // no "-0"
    // Example: 1e20 comes out of 'g' as "1e+20", so it is rewritten with no decimals as
    // "100000000000000000000"; magnitudes below 1 get 15 decimals instead.
    QString s = QString::number(value, 'g', 15);
    // Amounts never show an exponent: a figure that large is written out in full.
    if (s.contains(QLatin1Char('e')))
        s = QString::number(value, 'f', std::fabs(value) >= 1 ? 0 : 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString amountRule(const QString &text, int keptDecimals)
{
    // Both an empty box and text that is not a number give "0,00".
    const auto value = parseNumber(text);
    if (trimmed(text).isEmpty() || !value)
        return QStringLiteral("0,00");
    QString s = numberText(roundTo(*value, keptDecimals));
    // Padding comes after rounding: "7" becomes "7,00", "3,4" becomes "3,40", and a third decimal
    // kept by keptDecimals stays as it is.
    if (!s.contains(QLatin1Char(',')))
        s += QStringLiteral(",00");
    else if (s.size() >= 2 && s.at(s.size() - 2) == QLatin1Char(','))
        s += QLatin1Char('0');
    return s;
}

QString amountReading(const QString &text)
{
    QString t = trimmed(text);
    // Beside a comma every point is a separator: "1.234,5" reads as "1234,5".
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        return t;
    }
    // Italian thousands: one to three digits, then groups of exactly three after each point.
    static const QRegularExpression thousands(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+$"));
    // Tried before the decimal-point rule, so "1.234" reads as 1234 rather than 1,234, and
    // "1.234.567" as 1234567.
    if (thousands.match(t).hasMatch())
        return t.remove(QLatin1Char('.'));
    // Only a lone point with one or two digits after it becomes the comma, so "12.5" becomes
    // "12,5"; "1.2345" and "1.2.3" are returned unchanged.
    if (const qsizetype point = t.indexOf(QLatin1Char('.')); point >= 0 && t.count(QLatin1Char('.')) == 1) {
        const qsizetype after = t.size() - point - 1;
        if (after >= 1 && after <= 2)
            t[point] = QLatin1Char(',');
    }
    return t;
}

}
