/*
 * Holds two commands about one person, identified by codice fiscale. persona lists every card
 * found for that person and can also save them as JSON or as a PDF report. anonimizza plans how
 * those cards are to be anonymised, shows the plan, and applies it unless --prova is given. Both
 * start with personArguments, which checks the options, normalises the code and sets the data
 * folder. PersonData::resolve and PersonData::find then collect the matches. Damaged archives are
 * reported through the same notice the folder-wide search uses, and the PDF is drawn by a
 * companion executable run as a child process.
 */
#include "cli/CommandArguments.h"
#include "cli/LineWriter.h"

#include "catalog/Anonymiser.h"
#include "catalog/PersonData.h"
#include "framework/Clock.h"
#include "settings/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace Cli {

namespace {

// The codice fiscale and the data folder every person command starts from; 0 once set, or
// the exit status (said). Flags take no value: a word taken for one is the codice fiscale.
int personArguments(Io &io, const Command &self, const Args &args, const QStringList &allowed,
                    const QStringList &flags, QString &codFisc, QString &folder)
{
    // Only the first fault decides the message. A fault that is neither an unknown option nor a
    // missing value is reported as a repeated option.
    for (const CommandLine::Fault &f : args.faults(allowed, flags)) {
        if (f.problem == CommandLine::Problem::Unknown)
            return usageError(io, self, QStringLiteral("opzione sconosciuta: --%1").arg(f.name));
        if (f.problem == CommandLine::Problem::NoValue)
            return usageError(io, self, QStringLiteral("indicare il valore: --%1=...").arg(f.name));
        return usageError(io, self, QStringLiteral("opzione ripetuta: --%1").arg(f.name));
    }
    QStringList positional = args.positional;
    // A value parsed for a flag is put back among the positional words, so the word after a flag
    // still counts as the codice fiscale.
    for (const QString &f : flags)
        if (args.has(f) && !args.value(f).isEmpty())
            positional << args.value(f);
    if (positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare un solo codice fiscale"));
    // The code is trimmed, its spaces are removed and it is upper-cased, so " rss mra 80 " becomes
    // "RSSMRA80". Its length is then checked against the same minimum the folder-wide search uses.
    codFisc = positional.first().simplified().remove(QLatin1Char(' ')).toUpper();
    if (codFisc.size() < SearchEverywhere::MinimumLength)
        return usageError(io, self, QStringLiteral("codice fiscale non valido: %1").arg(positional.first()));
    if (args.has(QStringLiteral("cartella")))
        ProgramFolder::set(args.value(QStringLiteral("cartella")));
    // folder holds --cartella when given, or otherwise whatever ProgramFolder already holds.
    folder = ProgramFolder::path();
    if (!QFileInfo(folder).isDir()) {
        io.err << "veltaro-cli " << self.name << ": cartella dei dati non trovata: " << QDir::toNativeSeparators(folder)
               << "\n";
        return ExitFile;
    }
    return 0;
}

// The report's pages are drawn by the program itself, which reads the title and the lines
// from its input; no window opens and no display is needed.
QString writePdf(const QString &title, const QStringList &lines, const QString &target)
{
    // The companion program is looked for in the directory of the running executable, read through
    // /proc/self/exe. section(..., 0, -2) drops the last path component.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2)
                            + QStringLiteral("/veltaro");
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("il programma veltaro non si trova accanto a veltaro-cli: ") + program;
    QProcess drawing;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child draw with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    drawing.setProcessEnvironment(env);
    drawing.start(program, {QStringLiteral("--stampa-elenco"), QFileInfo(target).absoluteFilePath()});
    // A timeout of -1 makes QProcess wait with no time limit, here and for the finish below.
    if (!drawing.waitForStarted(-1))
        return QStringLiteral("avvio di %1 non riuscito: %2").arg(program, drawing.errorString());
    // The input is the title followed by each line, joined by newlines, in UTF-8. Closing the
    // write channel ends that input, so the child can finish.
    drawing.write((QStringList{title} + lines).join(QLatin1Char('\n')).toUtf8());
    drawing.closeWriteChannel();
    if (!drawing.waitForFinished(-1))
        return QStringLiteral("%1 non ha terminato: %2").arg(program, drawing.errorString());
    // Only the child's last stderr line is kept as the reason. For example, "warning\nerror: disk
    // full" gives "error: disk full".
    const QString said = QString::fromUtf8(drawing.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
    if (drawing.exitStatus() != QProcess::NormalExit || drawing.exitCode() != 0)
        return said.isEmpty() ? QStringLiteral("scrittura non riuscita: ") + target : said;
    return QString();
}

void tellDamaged(Io &io, const PersonData::Result &found)
{
    // damagedNotice takes a search result, so one is built that holds only the damaged list of the
    // person search.
    SearchEverywhere::Result shaped;
    shaped.damaged = found.damaged;
    const QString notice = SearchEverywhere::damagedNotice(shaped);
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
}

}

int persona(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("persona");
    const Args args = parse(rawArgs);
    QString codFisc, folder;
    if (const int code = personArguments(io, self, args,
                                         {QStringLiteral("nome"), QStringLiteral("pdf"), QStringLiteral("json"),
                                          QStringLiteral("cartella")},
                                         {}, codFisc, folder))
        return code;
    // resolve works out the person's name. Its surname stays empty when the name is not known,
    // which the warning below reports.
    const PersonData::Person person = PersonData::resolve(folder, codFisc, args.value(QStringLiteral("nome")));
    const PersonData::Result found = PersonData::find(folder, person);
    LineWriter out(io.out);
    // The matches are printed as four-field rows before the ok check, so a failed read still shows
    // what was found.
    for (const PersonData::Match &m : found.matches) {
        const QStringList c = PersonData::cells(found, m);
        out.row({c.at(0), c.at(1), c.at(2), c.at(3)});
    }
    out.flush();
    if (!found.ok)
        return readError(io, self, found.error);
    if (person.surname.isEmpty())
        io.err << "veltaro-cli persona: il nome della persona non è noto (nessuna scheda anagrafica con questo codice "
                  "fiscale e nessun --nome): cercato solo il codice fiscale\n";
    tellDamaged(io, found);
    // One date serves both the JSON and the PDF.
    const QDate today = Clock::today();
    // The JSON is written before the PDF, so a failed JSON write stops the command before any PDF
    // is drawn.
    if (args.has(QStringLiteral("json"))) {
        const QString target = args.value(QStringLiteral("json"));
        QString error;
        if (!PersonData::writeFile(target, PersonData::json(found, folder, today), &error)) {
            io.err << "veltaro-cli persona: scrittura non riuscita: " << target << ": " << error << "\n";
            return ExitFile;
        }
    }
    if (args.has(QStringLiteral("pdf"))) {
        const QString target = args.value(QStringLiteral("pdf"));
        const QString error = writePdf(PersonData::reportTitle(), PersonData::reportLines(found, folder, today), target);
        if (!error.isEmpty()) {
            io.err << "veltaro-cli persona: " << error << "\n";
            return ExitFile;
        }
    }
    return 0;
}

int anonimizza(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("anonimizza");
    const Args args = parse(rawArgs);
    QString codFisc, folder;
    if (const int code = personArguments(io, self, args,
                                         {QStringLiteral("nome"), QStringLiteral("termine"), QStringLiteral("conferma"),
                                          QStringLiteral("cartella")},
                                         {QStringLiteral("prova"), QStringLiteral("elimina-copie"), QStringLiteral("solo-codice-fiscale")},
                                         codFisc, folder))
        return code;
    // --termine must be a whole number of years from 0 to 100. For example, "7" is accepted, while
    // "7.5" or "101" is a usage error.
    int term = Anonymiser::DefaultTermYears;
    if (args.has(QStringLiteral("termine"))) {
        bool ok = false;
        term = args.value(QStringLiteral("termine")).toInt(&ok);
        if (!ok || term < 0 || term > 100)
            return usageError(io, self, QStringLiteral("termine non valido (anni, da 0 a 100): %1").arg(args.value(QStringLiteral("termine"))));
    }
    const PersonData::Person person = PersonData::resolve(folder, codFisc, args.value(QStringLiteral("nome")));
    const PersonData::Result found = PersonData::find(folder, person);
    if (!found.ok)
        return readError(io, self, found.error);
    tellDamaged(io, found);
    // The plan carries its own read result, which is checked separately from the search above.
    Anonymiser::Plan plan = Anonymiser::plan(folder, found, term, Clock::today());
    if (!plan.found.ok)
        return readError(io, self, plan.found.error);
    if (args.has(QStringLiteral("solo-codice-fiscale")))
        plan.dropNameOnly();
    // The cards confirmed although younger than the term: "FILE:N", separated by commas.
    QSet<int> confirmed;
    // Each item, once trimmed, must equal "FILE:N" for a planned card, for example
    // "Dipendenti.pro:12". A single unmatched item refuses the whole command before anything is
    // written.
    for (const QString &item : args.value(QStringLiteral("conferma")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool matched = false;
        for (int i = 0; i < plan.cards.size(); ++i) {
            const PersonData::Match &m = found.matches.at(plan.cards.at(i).match);
            if (item.trimmed() == found.archives.at(m.archive).fileName + QLatin1Char(':') + QString::number(m.card)) {
                // confirmed holds positions in plan.cards, not card numbers.
                confirmed.insert(i);
                matched = true;
            }
        }
        if (!matched)
            return usageError(io, self, QStringLiteral("--conferma: scheda non tra quelle da modificare: %1").arg(item));
    }
    // A run cut short after its last card still has its register line to write.
    if (plan.cards.isEmpty() && !plan.resumed) {
        io.out << "Nessuna scheda da modificare per il codice fiscale " << codFisc << ".\n";
        return 0;
    }
    LineWriter out(io.out);
    // The planned changes are listed both in a trial and before a real run.
    for (const QString &line : Anonymiser::dryRunLines(plan))
        out.line(line);
    out.flush();
    if (args.has(QStringLiteral("prova"))) {
        // In a trial, cards younger than the term only produce a warning, and the status stays 0.
        if (plan.youngCount() > 0)
            io.err << "veltaro-cli anonimizza: " << plan.youngCount()
                   << " schede sono più recenti del termine di conservazione: senza --conferma resterebbero come sono\n";
        return 0;
    }
    // The lists of the outcome are printed before its ok flag is checked, so the progress made is
    // shown even when apply fails.
    const Anonymiser::Outcome done = Anonymiser::apply(folder, plan, confirmed, QDateTime::currentDateTime(),
                                                       Anonymiser::account());
    for (const QString &w : done.written)
        io.out << "Schede anonimizzate: " << w << "\n";
    for (const QString &f : done.removedFiles)
        io.out << "File allegato eliminato: " << QDir::toNativeSeparators(f) << "\n";
    for (const QString &l : done.left)
        io.err << "veltaro-cli anonimizza: scheda lasciata: " << l << "\n";
    if (!done.left.isEmpty())
        io.err << "veltaro-cli anonimizza: con --conferma le schede lasciate avranno lo stesso pseudonimo, " << plan.pseudonym
               << "\n";
    for (const QString &c : done.changedMeanwhile)
        io.err << "veltaro-cli anonimizza: scheda lasciata: " << c << "\n";
    for (const QString &f : done.notRemoved)
        io.err << "veltaro-cli anonimizza: file allegato non eliminato: " << f << "\n";
    if (!done.ok) {
        io.err << "veltaro-cli anonimizza: " << done.error << "\n";
        return ExitFile;
    }
    // The register line is printed only after a successful apply.
    if (!done.registerLine.isEmpty())
        io.out << "Registrato in " << Anonymiser::RegisterName << ": " << done.registerLine << "\n";
    // Backups are removed only after a successful apply, and any failed removal makes the status
    // ExitFile. Without the flag, a notice about the remaining backups may go to stderr.
    if (args.has(QStringLiteral("elimina-copie"))) {
        const QStringList failed = Anonymiser::removeBackups(folder);
        for (const QString &f : failed)
            io.err << "veltaro-cli anonimizza: " << f << "\n";
        if (!failed.isEmpty())
            return ExitFile;
        io.out << "Copie di sicurezza eliminate.\n";
    } else if (const QString notice = Anonymiser::backupNotice(folder); !notice.isEmpty()) {
        io.err << notice << " (--elimina-copie)\n";
    }
    // Cards that were left, or that changed meanwhile, give ExitNegative even when everything else
    // succeeded.
    return done.left.isEmpty() && done.changedMeanwhile.isEmpty() ? 0 : ExitNegative;
}

}
