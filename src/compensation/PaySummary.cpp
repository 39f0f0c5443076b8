/*
 * Builds the pay summary of a date interval from one year's work log. check turns the set-up
 * screen's year, days and month names into two dates, or into the first refusal met. build reads
 * the archive once, keeps the cards of the interval and, when a code is given, those of the
 * matching worker, and writes each kept card as a fixed-column Windows-1252 line. Lines are
 * written straight into per-range buffers from a blank frame that holds the captions; each range's
 * lines are sorted and the ranges merged, while the amounts are added in file order. The remaining
 * functions give the texts that the summary screen and its printout show.
 */
#include "compensation/PaySummary.h"

#include "archive/ArchiveScan.h"
#include "archive/Find.h"
#include "archive/ResultLines.h"
#include "archive/Cp1252.h"
#include "framework/Clock.h"
#include "framework/Routines.h"
#include "worklog/WorkRecord.h"

#include <cstring>

using Routines::trimmed;

namespace PaySummary {

namespace {

// Separates the paragraphs of a notice; missingDate and the interval-order refusal both use it.
const QString LfCr = QStringLiteral("\n\r\n\r");

// Day, month name and year into "dd/mm/yyyy"; empty when the month is not one of ours.
QString dateFromLists(const QString &day, const QString &month, const QString &year)
{
    // Only A to Z are lowered, on both sides, so a month name matches in any case; day and year
    // are only trimmed.
    const QString name = Routines::lowerAZ(trimmed(month));
    for (int m = 0; m < 12; ++m) {
        const auto &n = Compensation::MonthNames[m];
        if (name == Routines::lowerAZ(QString::fromLatin1(n.data(), qsizetype(n.size()))))
            return trimmed(day) + QStringLiteral("/%1/").arg(m + 1, 2, 10, QLatin1Char('0'))
                   + trimmed(year);
    }
    return QString();
}

Refusal missingDate(const QString &date, const char *end, const char *focus)
{
    // A Notice, not a Warning, whose focus names the day box of the failing end; end supplies the
    // word for that interval end in the text.
    return Refusal{Refusal::Notice,
                   QStringLiteral("Attenzione: la data ") + trimmed(date)
                       + QStringLiteral(" di %1 intervallo non esiste.").arg(QLatin1String(end)) + LfCr
                       + QStringLiteral("Per poter visualizzare il riepilogo \u00e8 necessario indicare "
                                        "una data valida."),
                   QString::fromLatin1(focus)};
}

// Column widths of a list line, and the captions between them, as Windows-1252 bytes.
constexpr int AttivitaWidth = ActivityColumnWidth, DataWidth = 10, NameWidth = 28, CodFiscWidth = 16, RecapitoWidth = 14;
// Each caption sits just before the column it names; their byte counts (7, 2, 7, 7 and 9) are the
// extra terms in LineBytes and in the offsets below.
const QByteArray DataCaption = " Data: ";
const QByteArray NameCaption = "  ";
const QByteArray CodFiscCaption = "  C.F. ";
const QByteArray RecapitoCaption = "  Tel. ";
const QByteArray TotalCaption = "  Tot. \x80 ";

// The longest line: every column full and the widest stored amount.
constexpr int LineBytes = AttivitaWidth + DataWidth + NameWidth + CodFiscWidth + RecapitoWidth + 7 + 2 + 7 + 7 + 9 + 15;

// Where each column begins: every column before the total has a fixed width, so a line is
// its blank frame with the captions, copied whole, and the fields put into it.
constexpr int AttivitaAt = 0, DataAt = AttivitaAt + AttivitaWidth + 7, NameAt = DataAt + DataWidth + 2,
              CodFiscAt = NameAt + NameWidth + 7, RecapitoAt = CodFiscAt + CodFiscWidth + 7,
              TotalAt = RecapitoAt + RecapitoWidth + 9;

// Holds TotalAt bytes, 144 with these widths: everything up to the amount, whose length varies.
// The other columns start at 51, 63, 98 and 121, and LineBytes comes to 159.
struct Frame {
    char bytes[TotalAt];
};

Frame makeFrame()
{
    Frame f;
    // Spaces go in first, so any column a card leaves short is padded by the frame itself.
    std::memset(f.bytes, ' ', sizeof f.bytes);
    const auto put = [&](int at, const QByteArray &text) { std::memcpy(f.bytes + at, text.constData(), size_t(text.size())); };
    // Each caption ends where its column begins; the date caption fills bytes 44 to 50, right
    // after the activity column.
    put(DataAt - DataCaption.size(), DataCaption);
    put(NameAt - NameCaption.size(), NameCaption);
    put(CodFiscAt - CodFiscCaption.size(), CodFiscCaption);
    put(RecapitoAt - RecapitoCaption.size(), RecapitoCaption);
    put(TotalAt - TotalCaption.size(), TotalCaption);
    return f;
}

// Puts at most width bytes of text at out.
void fill(char *out, QByteArrayView text, qsizetype width)
{
    // Longer text is cut at the width; shorter text leaves the frame's spaces after it as padding.
    Find::copyShort(out, text.data(), qMin<qsizetype>(text.size(), width));
}

// Writes a card's line at `line`, which has room for LineBytes; returns its end.
char *writeLine(char *line, const char *rec)
{
    using WorkRecord::place;
    using WorkRecord::trimmedBytes;
    // The field places are worked out at compile time, so no card pays for a lookup.
    static constexpr auto Attivita = place("Attivita"), Data = place("Data"),
                          Cognome = place("Cognome"), Nome = place("Nome"),
                          CodFisc = place("CodFisc"), Recapito = place("Recapito"),
                          TotDovuto = place("TotDovuto");
    // The frame is built once, on first use, and copied whole into every line.
    static const Frame frame = makeFrame();
    std::memcpy(line, frame.bytes, sizeof frame.bytes);
    fill(line + AttivitaAt, trimmedBytes(rec, Attivita), AttivitaWidth);
    fill(line + DataAt, trimmedBytes(rec, Data), DataWidth);
    // "Cognome Nome" in one column.
    const QByteArrayView surname = trimmedBytes(rec, Cognome);
    fill(line + NameAt, surname, NameWidth);
    // The first name goes one byte after the surname, on a space the frame already holds, and gets
    // what is left of the column. A 10-byte surname leaves 17 bytes from NameAt + 11; a surname of
    // 27 bytes or more leaves no room, and the first name is dropped.
    if (surname.size() + 1 < NameWidth)
        fill(line + NameAt + surname.size() + 1, trimmedBytes(rec, Nome), NameWidth - surname.size() - 1);
    fill(line + CodFiscAt, trimmedBytes(rec, CodFisc), CodFiscWidth);
    fill(line + RecapitoAt, trimmedBytes(rec, Recapito), RecapitoWidth);
    const QByteArrayView total = trimmedBytes(rec, TotDovuto);
    // The total is copied whole, never cut, and the line ends right after it, with no trailing
    // spaces.
    Find::copyShort(line + TotalAt, total.data(), total.size());
    return line + TotalAt + total.size();
}

// The line goes straight into the list's buffer.
void appendLine(ResultLines &lines, const char *rec)
{
    lines.appendWritten([rec](QByteArray &text) {
        const qsizetype at = text.size();
        // The buffer grows by LineBytes, the longest possible line, and the line is written in
        // place. It then shrinks back to the line's real length, so no temporary is needed per
        // line.
        text.resize(at + LineBytes);
        char *const line = text.data() + at;
        text.resize(at + (writeLine(line, rec) - line));
    });
}

// The date rule, as the day's number, which orders as the dates do (an invalid date's number
// lies before every valid one's). Compared as numbers, the date is never split back into year,
// month and day.
std::optional<qint64> dayOf(QByteArrayView t, const QDate &today)
{
    const auto date = Compensation::storedDate(t, today);
    // An empty result means the stored text did not convert, and build counts that card as
    // BadDate.
    return date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
}

}

Checked check(const Request &r)
{
    Checked out;
    // The checks run in a fixed order and the first failure returns at once, leaving the dates,
    // days and file name of out empty.
    if (auto refusal = Compensation::checkYear(r.anno)) {
        out.refusal = refusal;
        return out;
    }
    const struct {
        const QString &value;
        const char *what;
        const char *focus;
    } lists[] = {
        {r.giornoInizio, "il giorno di inizio", "txtGiornoInizio"},
        {r.meseInizio, "il mese di inizio", "txtMeseInizio"},
        {r.giornoFine, "il giorno di fine", "txtGiornoFine"},
        {r.meseFine, "il mese di fine", "txtMeseFine"},
    };
    // The four lists are checked in screen order, so the refusal and the focus go to the first
    // blank one.
    for (const auto &l : lists)
        if (trimmed(l.value).isEmpty()) {
            // A Warning carrying the box's object name as its focus, while the later date refusals
            // are Notices.
            out.refusal = Refusal{Refusal::Warning,
                                  QStringLiteral("Attenzione: indicare %1 intervallo selezionandolo "
                                                 "dall'elenco a cascata.")
                                      .arg(QLatin1String(l.what)),
                                  QString::fromLatin1(l.focus)};
            return out;
        }

    // The dates take the trimmed year, while the file name below takes r.anno as given.
    const QString year = trimmed(r.anno);
    out.dataInizio = dateFromLists(r.giornoInizio, r.meseInizio, year);
    // Whether the built text is a real date is left to Routines::parseDate, and a text it cannot
    // read is refused as built.
    const auto start = Routines::parseDate(out.dataInizio);
    if (!start) {
        out.refusal = missingDate(out.dataInizio, "inizio", "txtGiornoInizio");
        return out;
    }
    out.dataFine = dateFromLists(r.giornoFine, r.meseFine, year);
    const auto end = Routines::parseDate(out.dataFine);
    if (!end) {
        out.refusal = missingDate(out.dataFine, "fine", "txtGiornoFine");
        return out;
    }
    // Equal dates pass, so an interval of a single day is allowed.
    if (*start > *end) {
        out.refusal = Refusal{
            Refusal::Notice,
            QStringLiteral("Attenzione: la data di fine intervallo (") + trimmed(out.dataFine)
                + QStringLiteral(") non pu\u00f2 essere anteriore a quella di inizio intervallo (")
                + trimmed(out.dataInizio) + QStringLiteral(").") + LfCr
                + QStringLiteral("Per poter visualizzare il riepilogo \u00e8 necessario indicare un "
                                 "intervallo di tempo valido."),
            QString()};
        return out;
    }
    out.start = *start;
    out.end = *end;
    out.fileName = WorkRecord::fileName(r.anno);
    return out;
}

QString archiveNotice()
{
    return QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");
}

QString heading(const QString &codFisc)
{
    const QString t = trimmed(codFisc);
    return t.isEmpty() ? QStringLiteral("Tutti i lavoratori") : t;
}

QString intervalText(const QString &dataInizio, const QString &dataFine)
{
    return QStringLiteral("Dal   ") + trimmed(dataInizio) + QStringLiteral("   al   ") + trimmed(dataFine);
}

QString line(const QString &attivita, const QString &data, const QString &cognome,
             const QString &nome, const QString &codFisc, const QString &recapito,
             const QString &totDovuto)
{
    // Each column is trimmed, then padded or cut to the same width the byte lines use.
    const auto col = [](const QString &text, int width) {
        return trimmed(text).leftJustified(width, QLatin1Char(' '), true);
    };
    // The captions are decoded from the very bytes the frame uses; surname and first name are
    // joined first and then fitted to the column as one text.
    return col(attivita, AttivitaWidth) + Cp1252::decode(DataCaption) + col(data, DataWidth)
           + Cp1252::decode(NameCaption)
           + (trimmed(cognome) + QLatin1Char(' ') + trimmed(nome)).leftJustified(NameWidth, QLatin1Char(' '), true)
           + Cp1252::decode(CodFiscCaption) + col(codFisc, CodFiscWidth)
           + Cp1252::decode(RecapitoCaption) + col(recapito, RecapitoWidth)
           + Cp1252::decode(TotalCaption) + trimmed(totDovuto);
}

QString totalText(double total)
{
    return Routines::amountRule(Routines::numberText(total), 4);
}

Summary build(const QString &path, const Filter &filter)
{
    Summary out;
    // A blank or spaces-only code means no filter, so every worker's cards count.
    const bool filtered = !trimmed(filter.codFisc).isEmpty();
    const QString lowered = Routines::lowerAZ(filter.codFisc);
    const QByteArray needle = Cp1252::encode(lowered);
    // A code with a character the code page lacks can occur in no stored field.
    const bool needleStorable = Cp1252::decode(needle) == lowered;
    // Julian day numbers turn the interval test into two integer comparisons, with both ends
    // included.
    const qint64 first = filter.start.toJulianDay(), last = filter.end.toJulianDay();
    const QDate today = Clock::today();

    static constexpr auto CodFisc = WorkRecord::place("CodFisc"), Data = WorkRecord::place("Data"),
                          TotDovuto = WorkRecord::place("TotDovuto");

    // Each range of the archive gets its own Part, with its own lines, amounts and skipped cards,
    // so no two ranges write to the same output.
    struct Part {
        explicit Part(const ArchiveScan::Range &range)
        {
            // A line per card at most: reserving for all of them only maps memory, it touches none.
            lines.reserve(range.count, range.count * LineBytes);
        }
        ResultLines lines;
        std::vector<double> amounts;   // of the listed cards, in file order
        QVector<SkippedCard> skipped;
    };
    auto scan = ArchiveScan::parts<Part>(
        path, WorkRecord::Size,
        [&](Part &part, qint64 n, const char *rec) {
            if (filtered) {
                // With a code that cannot be stored nothing can match, so every card is passed
                // over before its code is even read.
                if (!needleStorable)
                    return true;
                const QByteArrayView code = WorkRecord::trimmedBytes(rec, CodFisc);
                // A stack copy of the stored code with A to Z lowered, the same lowering the
                // needle had, so the match ignores case for those letters only.
                char low[CodFisc.width];
                for (qsizetype i = 0; i < code.size(); ++i)
                    low[i] = code[i] >= 'A' && code[i] <= 'Z' ? char(code[i] + 32) : code[i];
                if (!QByteArrayView(low, code.size()).contains(needle))
                    return true;
            }
            // The tests run in this order: worker, date, interval, then total. An overlong field
            // counts as Damaged. A card outside the interval is dropped silently even if its total
            // is bad, so only cards kept by date can report BadTotal.
            if (WorkRecord::overlong(rec, Data)) {
                part.skipped.append({n, SkippedCard::Damaged});
                return true;
            }
            const auto day = dayOf(WorkRecord::trimmedBytes(rec, Data), today);
            if (!day) {
                part.skipped.append({n, SkippedCard::BadDate});
                return true;
            }
            // Both ends are included, so a card dated on filter.end is listed.
            if (*day < first || *day > last)
                return true;
            if (WorkRecord::overlong(rec, TotDovuto)) {
                part.skipped.append({n, SkippedCard::Damaged});
                return true;
            }
            const auto amount = Compensation::storedAmount(WorkRecord::trimmedBytes(rec, TotDovuto));
            if (!amount) {
                part.skipped.append({n, SkippedCard::BadTotal});
                return true;
            }
            // The amount and the line are appended together, so each listed card has exactly one
            // of each.
            part.amounts.push_back(*amount);
            appendLine(part.lines, rec);
            return true;
        },
        [](Part &part) { part.lines.sort(); });
    // After a read failure the parts still hold what was read before it, and the summary keeps
    // that.
    out.readOk = scan.ok;
    out.errorText = scan.error;
    // Added card after card in file order, as the total has always been: a sum taken range by
    // range could differ in its last bit.
    double total = 0;
    std::vector<ResultLines> sorted;
    // Ranges are visited in their order in scan.parts and their amounts added one by one; the
    // lines are moved into the merge, not copied.
    for (Part &part : scan.parts) {
        for (const double amount : part.amounts)
            total += amount;
        out.skipped += part.skipped;
        sorted.push_back(std::move(part.lines));
    }
    out.lines = ResultLines::merged(std::move(sorted));
    out.total = total;
    out.totalText = totalText(total);
    return out;
}

QString skippedNotice(const Summary &summary)
{
    // The word passed names the summary inside the shared notice text.
    return Compensation::skippedNotice(summary.skipped, QStringLiteral("riepilogo"));
}

QString emptyPrintWarning()
{
    return QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.");
}

QString printQuestion()
{
    return QStringLiteral("Si vuole stampare il presente riepilogo?");
}

QString printTitle(const QString &heading)
{
    return QStringLiteral("Riepilogo compensi   -   C.F. lavoratore:  ") + trimmed(heading);
}

QStringList printBody(const QStringList &lines, const QString &intervalText, const QString &totalText)
{
    // The list lines come first, then the dashes, the interval and the total, each with its text
    // trimmed.
    QStringList body = lines;
    body << QStringLiteral("- - - - - - - - - - - - - - - -")
         << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimmed(intervalText)
         << QStringLiteral("TOTALE COMPENSI:           \u20ac ") + trimmed(totalText);
    return body;
}

}
