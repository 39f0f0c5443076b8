/*
 * Runs the command-line summaries: each command parses its arguments, checks the archive argument
 * and its options, then calls one builder from the compensation, project, worker or work-log code.
 * It writes the builder's lines to standard output and any notice of left-out cards to standard
 * error. Every command finishes its usage checks before testing that the archive exists, so a bad
 * option is reported even for a missing file. Contracts and projects due at a date share the
 * template dueAtDate, and orari also tells through its exit code whether the check found anything.
 */
#include "cli/CommandArguments.h"
#include "cli/LineWriter.h"

#include "compensation/MonthlyStats.h"
#include "compensation/PaySummary.h"
#include "compensation/ProjectReport.h"
#include "compensation/WorkingTime.h"
#include "catalog/ArchiveKinds.h"
#include "framework/Clock.h"
#include "framework/Routines.h"
#include "projects/ProjectFind.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkFind.h"

#include <QFileInfo>

namespace Cli {

namespace {
// The summaries of what is due at a date (contracts, projects): one archive of a kind, an
// optional --oggi, the lines, and the cards left out counted on stderr.
template <class Due>
int dueAtDate(const QStringList &rawArgs, Io &io, const char *name, const char *kind, const QString &named,
              Due (*summary)(const QString &, const QDate &), QString (*unreadableNotice)(int))
{
    const Command &self = command(name);
    const Args args = parse(rawArgs);
    int code = 0;
    // Only --oggi is accepted beside the single archive of the given kind; on a refusal no path
    // comes back and code already holds the exit code, which is returned as it is.
    const auto archive = archiveArgument(io, self, args, kind, named, {QStringLiteral("oggi")}, code);
    if (!archive)
        return code;
    const QString path = *archive;
    // The clock's date is the default; --oggi replaces it, so the same listing can be asked for at
    // any other date.
    QDate today = Clock::today();
    if (args.has(QStringLiteral("oggi"))) {
        const auto date = dateOption(io, self, args, QStringLiteral("oggi"), code);
        if (!date)
            return code;
        today = *date;
    }
    // Checked only after the options, so a usage error is reported before a missing file.
    if (!archiveExists(io, self, path))
        return ExitFile;

    // summary is WorkerFind::expiring or ProjectFind::expired; its listing holds either the lines
    // or a read error, and unreadable counts the cards left out, which are told on stderr after
    // the list so stdout carries only the lines.
    const Due due = summary(path, today);
    if (!due.listing.ok)
        return readError(io, self, due.listing.error);
    LineWriter out(io.out);
    out.lines(due.listing.lines);
    out.flush();
    if (due.unreadable > 0)
        io.err << terminalText(unreadableNotice(due.unreadable)) << "\n";
    return 0;
}
}

int scadenze(const QStringList &rawArgs, Io &io)
{
    // The archive is named with the worker archive's own file name in the usage messages.
    return dueAtDate(rawArgs, io, "scadenze", "lavoratori",
                     QStringLiteral("archivio dei lavoratori (%1)").arg(WorkerRecord::fileName()),
                     &WorkerFind::expiring, &WorkerFind::unreadableNotice);
}

int riepilogo(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("riepilogo");
    const Args args = parse(rawArgs);
    int code = 0;
    const auto archive = archiveArgument(io, self, args, "lavori", QStringLiteral("registro dei lavori (ANNO.lav)"),
                                         {QStringLiteral("dal"), QStringLiteral("al"), QStringLiteral("cf")}, code);
    if (!archive)
        return code;
    const QString path = *archive;
    // Both ends are required here, unlike rendiconto and orari, where the interval can be left out
    // whole.
    if (!args.has(QStringLiteral("dal")) || !args.has(QStringLiteral("al")))
        return usageError(io, self, QStringLiteral("indicare l'intervallo con --dal=gg/mm/aaaa e --al=gg/mm/aaaa"));
    const auto start = dateOption(io, self, args, QStringLiteral("dal"), code);
    if (!start)
        return code;
    const auto end = dateOption(io, self, args, QStringLiteral("al"), code);
    if (!end)
        return code;
    // Formatted before the order check so the refusal can quote both dates, the end first:
    // --dal=10/05/2024 --al=01/05/2024 is refused naming 01/05/2024, then 10/05/2024.
    const QString dal = Routines::dateText(*start), al = Routines::dateText(*end);
    if (*start > *end)
        return usageError(io, self, QStringLiteral("la data di fine intervallo (%1) non può essere anteriore a quella di "
                                                   "inizio intervallo (%2)")
                                        .arg(al, dal));
    // The code box holds at most 16 characters and rewrites itself trimmed and in capitals.
    const QString codFisc = Routines::upperAZ(Routines::trimmed(args.value(QStringLiteral("cf"))));
    // Measured after trimming, so surrounding blanks never push a 16-character code over the
    // limit.
    if (codFisc.size() > 16)
        return usageError(io, self, QStringLiteral("il codice fiscale ha al massimo 16 caratteri: %1").arg(codFisc));
    if (!archiveExists(io, self, path))
        return ExitFile;

    // The summary lines come first, then the closing body built from the interval text and the
    // total, all through one LineWriter flushed before the notice.
    const PaySummary::Summary summary = PaySummary::build(path, {codFisc, *start, *end});
    if (!summary.readOk)
        return readError(io, self, summary.errorText);
    LineWriter out(io.out);
    out.lines(summary.lines);
    for (const QString &line : PaySummary::printBody({}, PaySummary::intervalText(dal, al), summary.totalText))
        out.line(line);
    out.flush();
    // Empty when no card was left out, in which case nothing goes to stderr.
    const QString notice = PaySummary::skippedNotice(summary);
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
    return 0;
}

int rendiconto(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("rendiconto");
    const Args args = parse(rawArgs);
    int code = 0;
    const auto archive = archiveArgument(io, self, args, "lavori", QStringLiteral("registro dei lavori (ANNO.lav)"),
                                         {QStringLiteral("codice"), QStringLiteral("dal"), QStringLiteral("al")}, code);
    if (!archive)
        return code;
    // Trimmed first, so a code of only blanks is refused like an absent one.
    const QString projectCode = Routines::trimmed(args.value(QStringLiteral("codice")));
    if (projectCode.isEmpty())
        return usageError(io, self, QStringLiteral("indicare il codice del progetto con --codice=CODICE"));
    // The single archive is the whole log list; from and to stay nullopt unless both dates are
    // given.
    ProjectReport::Request request{{*archive}, projectCode, std::nullopt, std::nullopt};
    // Giving exactly one of --dal and --al is refused; both or neither pass.
    if (args.has(QStringLiteral("dal")) != args.has(QStringLiteral("al")))
        return usageError(io, self, QStringLiteral("indicare l'intervallo con --dal=gg/mm/aaaa e --al=gg/mm/aaaa"));
    QString interval;
    if (args.has(QStringLiteral("dal"))) {
        request.from = dateOption(io, self, args, QStringLiteral("dal"), code);
        if (!request.from)
            return code;
        request.to = dateOption(io, self, args, QStringLiteral("al"), code);
        if (!request.to)
            return code;
        if (*request.from > *request.to)
            return usageError(io, self, QStringLiteral("la data di fine intervallo (%1) non può essere anteriore a quella "
                                                       "di inizio intervallo (%2)")
                                            .arg(Routines::dateText(*request.to), Routines::dateText(*request.from)));
        // Appended to the heading, for example " dal 01/03/2024 al 31/03/2024"; it stays empty
        // without dates.
        interval = QStringLiteral(" dal %1 al %2").arg(Routines::dateText(*request.from), Routines::dateText(*request.to));
    }
    if (!archiveExists(io, self, *archive))
        return ExitFile;

    const ProjectReport::Report report = ProjectReport::build(request);
    if (!report.ok)
        return readError(io, self, report.error);
    LineWriter out(io.out);
    // The works count, then hours and amount due as hundredths text, tab-separated.
    const auto sums = [](const ProjectReport::Sums &s) {
        return QStringLiteral("%1\t%2\t%3").arg(s.works).arg(ProjectReport::hundredths(s.hours), ProjectReport::hundredths(s.due));
    };
    // Layout: a heading row, a LAVORATORE row per worker, a MESE row per month, and a TOTALE row
    // with hours and amount due but no works count.
    out.row({QStringLiteral("Rendiconto del progetto %1%2").arg(projectCode, interval)});
    for (const ProjectReport::WorkerLine &w : report.workers)
        out.row({QStringLiteral("LAVORATORE"), w.codFisc, Routines::trimmed(w.cognome + QLatin1Char(' ') + w.nome),
                 QString::number(w.sums.works), ProjectReport::hundredths(w.sums.hours), ProjectReport::hundredths(w.sums.due)});
    for (const ProjectReport::MonthLine &m : report.months)
        out.line(QStringLiteral("MESE\t%1/%2\t").arg(m.month, 2, 10, QLatin1Char('0')).arg(m.year) + sums(m.sums));
    out.line(QStringLiteral("TOTALE\t%1\t%2").arg(ProjectReport::hundredths(report.total.hours), ProjectReport::hundredths(report.total.due)));
    out.flush();
    const QString notice = Compensation::skippedNotice(report.skipped, QStringLiteral("rendiconto"));
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
    return 0;
}

int statistiche(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("statistiche");
    const Args args = parse(rawArgs);
    int code = 0;
    const auto archive = archiveArgument(io, self, args, "lavori", QStringLiteral("registro dei lavori (ANNO.lav)"),
                                         {QStringLiteral("anno")}, code);
    if (!archive)
        return code;
    const QString path = *archive;
    const bool given = args.has(QStringLiteral("anno"));
    // Without --anno the year is the file name up to its last suffix: "2024.lav" gives "2024",
    // while "copia.2024.lav" gives "copia.2024" and is refused.
    const QString anno = given ? args.value(QStringLiteral("anno")) : QFileInfo(path).completeBaseName();
    // The year box takes four digits and nothing else.
    if (MonthlyStats::checkYear(anno) || !Routines::isDigits(anno))
        return usageError(io, self, given ? QStringLiteral("anno non valido: \"%1\" (indicare quattro cifre)").arg(anno) : QStringLiteral("il nome del file non indica l'anno: indicarlo con --anno=AAAA"));
    if (!archiveExists(io, self, path))
        return ExitFile;

    const MonthlyStats::Stats stats = MonthlyStats::compute(path, anno);
    if (!stats.readOk)
        return readError(io, self, stats.errorText);
    // One line per month index 0 to 11: the label from Points, a tab, and the rounded total's
    // label text.
    for (int m = 0; m < 12; ++m) {
        const std::string_view label = MonthlyStats::Points[size_t(m)].label;
        io.out << QLatin1String(label.data(), qsizetype(label.size())) << '\t' << stats.labels[size_t(m)] << '\n';
    }
    const QString notice = MonthlyStats::skippedNotice(stats);
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
    return 0;
}

int scaduti(const QStringList &rawArgs, Io &io)
{
    // Same flow as scadenze over the project archive, listing what is expired at the date.
    return dueAtDate(rawArgs, io, "scaduti", "progetti", QStringLiteral("archivio dei progetti (ANNO.prg)"),
                     &ProjectFind::expired, &ProjectFind::unreadableNotice);
}

int incompleti(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("incompleti");
    const Args args = parse(rawArgs);
    int code = 0;
    // No options; the incomplete cards are listed as found and no notice goes to stderr.
    const auto archive = archiveArgument(io, self, args, "lavori", QStringLiteral("registro dei lavori (ANNO.lav)"), {}, code);
    if (!archive)
        return code;
    if (!archiveExists(io, self, *archive))
        return ExitFile;
    const Find::Listing found = WorkFind::incomplete(*archive);
    if (!found.ok)
        return readError(io, self, found.error);
    LineWriter out(io.out);
    out.lines(found.lines);
    return 0;
}

int orari(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("orari");
    const Args args = parse(rawArgs);
    int code = 0;
    const QString named = QStringLiteral("registro dei lavori (ANNO.lav)");
    // One or more logs, each of which must be of the lavori kind; the kinds are checked before any
    // option.
    if (args.positional.isEmpty())
        return usageError(io, self, QStringLiteral("indicare almeno un ") + named);
    for (const QString &path : args.positional)
        if (ArchiveKinds::forFile(path).name != QLatin1String("lavori"))
            return usageError(io, self, QStringLiteral("non è un %1: %2").arg(named, path));
    const QStringList hours = {QStringLiteral("riposo-giornaliero"), QStringLiteral("riposo-settimanale"),
                               QStringLiteral("ore-settimanali")};
    // The three hour limits join dal, al, cf and periodo as the only options accepted.
    if (!checkOptions(io, self, args, QStringList{QStringLiteral("dal"), QStringLiteral("al"), QStringLiteral("cf"), QStringLiteral("periodo")} + hours,
                      code))
        return code;

    WorkingTime::Request request;
    if (args.has(QStringLiteral("dal")) != args.has(QStringLiteral("al")))
        return usageError(io, self, QStringLiteral("indicare l'intervallo con --dal=gg/mm/aaaa e --al=gg/mm/aaaa"));
    if (args.has(QStringLiteral("dal"))) {
        const auto from = dateOption(io, self, args, QStringLiteral("dal"), code);
        if (!from)
            return code;
        const auto to = dateOption(io, self, args, QStringLiteral("al"), code);
        if (!to)
            return code;
        if (*from > *to)
            return usageError(io, self, QStringLiteral("la data di fine intervallo (%1) non può essere anteriore a quella "
                                                       "di inizio intervallo (%2)")
                                            .arg(Routines::dateText(*to), Routines::dateText(*from)));
        request.from = *from;
        request.to = *to;
    } else {
        // The whole years the logs are named after.
        for (const QString &path : args.positional) {
            const QString year = QFileInfo(path).completeBaseName();
            // Exactly four digits and not "0000"; any log not named after a year makes --dal and
            // --al necessary.
            if (year.size() != 4 || !Routines::isDigits(year) || year.toInt() < 1)
                return usageError(io, self, QStringLiteral("il nome del file non indica l'anno: %1 (indicare il periodo con "
                                                           "--dal e --al)")
                                                .arg(path));
            // The interval spans every log: with 2023.lav and 2024.lav, from becomes 01/01/2023
            // and to 31/12/2024.
            const QDate first(year.toInt(), 1, 1), last(year.toInt(), 12, 31);
            if (!request.from.isValid() || first < request.from)
                request.from = first;
            if (!request.to.isValid() || last > request.to)
                request.to = last;
        }
    }
    const QString codFisc = Routines::upperAZ(Routines::trimmed(args.value(QStringLiteral("cf"))));
    if (codFisc.size() > 16)
        return usageError(io, self, QStringLiteral("il codice fiscale ha al massimo 16 caratteri: %1").arg(codFisc));
    request.codFisc = codFisc;
    // In the order of hours, so limits[i] receives the value of the option hours.at(i); an absent
    // option leaves its limit untouched.
    int *const limits[] = {&request.limits.dailyRest, &request.limits.weeklyRest, &request.limits.weeklyHours};
    for (int i = 0; i < hours.size(); ++i) {
        if (!args.has(hours.at(i)))
            continue;
        // Accepts a value from 0 to 168 written with the decimal comma, as the refusal text
        // states.
        const auto minutes = WorkingTime::hoursOption(args.value(hours.at(i)), 168);
        if (!minutes)
            return usageError(io, self, QStringLiteral("ore non valide in --%1: \"%2\" (un numero da 0 a 168, con la "
                                                       "virgola per i decimali)")
                                            .arg(hours.at(i), args.value(hours.at(i))));
        *limits[i] = *minutes;
    }
    if (args.has(QStringLiteral("periodo"))) {
        const auto months = WorkingTime::monthsOption(args.value(QStringLiteral("periodo")));
        if (!months)
            return usageError(io, self, QStringLiteral("mesi non validi in --periodo: \"%1\" (da 1 a 12)").arg(args.value(QStringLiteral("periodo"))));
        request.limits.periodMonths = *months;
    }
    // Every log must exist, checked only after all the options have passed.
    for (const QString &path : args.positional)
        if (!archiveExists(io, self, path))
            return ExitFile;
    // The list checked is the one withYearBefore builds from the given paths and the interval's
    // start.
    request.logs = WorkingTime::withYearBefore(args.positional, request.from);

    const WorkingTime::Result result = WorkingTime::check(request);
    if (!result.ok)
        return readError(io, self, result.error);
    LineWriter out(io.out);
    out.lines(WorkingTime::tabbedLines(result));
    out.flush();
    const QString notice = WorkingTime::skippedNotice(result);
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
    // ExitNegative when the check found anything, so a script can test the result without reading
    // the lines.
    return result.findings.empty() ? ExitOk : ExitNegative;
}

}
