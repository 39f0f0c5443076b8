/*
 * Dispatches the companion command line. main answers --help, --version and --completa itself; for
 * any other first word it looks up the command with that exact name in commands() and runs it on
 * the remaining words. Before a run it works out the data folder and, when that folder already
 * holds the FolderLock mark file, takes a shared mark on it, waiting while a restore holds it.
 * Help text is built from each Command's usage string plus the shared exit-status and tabbed-field
 * notes, so a new entry in the command table shows up in the overview without changes here.
 */
#include "cli/Cli.h"

#include "settings/ArchiveNames.h"
#include "settings/FolderLock.h"
#include "settings/ProgramVersion.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <iterator>

namespace Cli {

namespace {
// The numbers restate the Exit values 0 to 3 declared in Cli.h, so a change to one needs the same
// change in the other.
const char ExitStatuses[] = "Stato d'uscita:\n"
                            "  0  riuscito\n"
                            "  1  risposta negativa di un controllo (verifica, controlla, orari), schede lasciate (anonimizza),\n"
                            "     righe rifiutate (importa)\n"
                            "  2  errore d'uso: comando, opzione o argomento non validi\n"
                            "  3  un archivio, una cartella o un file che non si possono leggere o scrivere\n";

// The commands whose lines are fields separated by tabs, and how a field keeps to its column.
const char *const TabbedCommands[] = {"cerca", "rendiconto", "persona", "orari"};
// Printed by the overview and by the --help of each command named in TabbedCommands, so that list
// and this text must stay in step.
const char TabbedFields[] = "Campi separati da tabulazioni (cerca, rendiconto, persona, orari): una tabulazione, un a\n"
                            "capo o un altro carattere di controllo dentro un campo è scritto come uno spazio, così\n"
                            "ogni riga ha sempre lo stesso numero di campi.\n";

// The data folder a command works in: the one named by --cartella, else the folder of the
// first archive among its words; empty when it names none.
QString folderOf(const QStringList &rest)
{
    // --cartella wins even when an archive is also given among the positional words.
    const Args args = parse(rest);
    if (args.has(QStringLiteral("cartella")))
        return args.value(QStringLiteral("cartella"));
    // Positional words are tried in order. For "orari a/2023.lav b/2024.lav", a/2023.lav's
    // absolute folder is used if that file exists and ArchiveNames::kindOf gives its name a kind.
    for (const QString &word : args.positional) {
        const QFileInfo file(word);
        if (file.isFile() && !ArchiveNames::kindOf(file.fileName()).isEmpty())
            return file.absolutePath();
    }
    // With an empty result, main takes no mark at all.
    return QString();
}

// Compares the text of the names, since the names in commands() and in TabbedCommands are separate
// literals.
bool writesTabbedFields(const Command &c)
{
    return std::any_of(std::begin(TabbedCommands), std::end(TabbedCommands),
                       [&](const char *name) { return qstrcmp(c.name, name) == 0; });
}
}

int main(const QStringList &args, Io &io)
{
    // Writes to whichever stream it is given: stdout when help is asked for, stderr when the words
    // are wrong.
    const auto overview = [&](QTextStream &s) {
        s << "Uso: veltaro-cli COMANDO [ARGOMENTI]\n"
             "Interroga gli archivi di Veltaro senza aprire le finestre, con le stesse regole del programma.\n"
             "\nComandi:\n";
        for (const Command &c : commands())
            s << "  " << QString::fromUtf8(c.usage).section(QLatin1Char('\n'), 0, 0) << "\n";
        s << "\nOpzioni:\n"
             "  -h, --help     mostra questo aiuto (dopo un comando: l'aiuto del comando)\n"
             "      --version  mostra il nome e la versione del programma\n"
             "\nLe opzioni si scrivono --nome=valore oppure --nome valore.\n"
             "veltaro-cli COMANDO --help descrive un comando.\n\n"
          << TabbedFields << "\n"
          << ExitStatuses;
    };
    // With no words at all the overview goes to stderr and the status is a usage error (2), not
    // success.
    if (args.isEmpty()) {
        overview(io.err);
        return ExitUsage;
    }
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        overview(io.out);
        return ExitOk;
    }
    if (args.first() == QLatin1String("--version")) {
        io.out << ProgramVersion::text(QStringLiteral("veltaro-cli"));
        return ExitOk;
    }
    // Not listed in the overview; the shell's completion passes the typed words after it and reads
    // one candidate a line.
    if (args.first() == QLatin1String("--completa")) {
        for (const QString &c : completions(args.mid(1)))
            io.out << c << "\n";
        return ExitOk;
    }
    // The first word must equal a name exactly; there are no abbreviations, and global options are
    // recognised only as the first word.
    for (const Command &c : commands()) {
        if (args.first() != QLatin1String(c.name))
            continue;
        const QStringList rest = args.mid(1);
        // Help is answered before any folder mark is taken, so it works while a restore is running
        // or when no data folder exists.
        if (parse(rest).help) {
            io.out << "Uso: veltaro-cli " << QString::fromUtf8(c.usage) << "\n\n";
            if (writesTabbedFields(c))
                io.out << TabbedFields << "\n";
            io.out << ExitStatuses;
            return ExitOk;
        }
        // Like the desktop program, a command marks the data folder as in use while it works,
        // so that a restore waits for its end, and says once if the folder ignores locks. A
        // folder the program never opened (no mark file) is left without one.
        const QString folder = folderOf(rest);
        // Declared at this scope rather than inside the if, so the mark lives until c.run has
        // returned.
        FolderLock mark;
        if (!folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(FolderLock::FileName))) {
            // An ignoring folder only earns a warning; the command still runs.
            if (FolderLock::check(folder) == FolderLock::Locks::Ignored)
                io.err << "veltaro-cli: " << FolderLock::ignoredText(folder) << "\n";
            // ripristina takes no shared mark here: for it the loop condition is false at once.
            const bool restore = args.first() == QLatin1String("ripristina");
            // acquire is tried up to 101 times, with a 100 ms pause after each busy refusal, about
            // 10 seconds in all, before giving up with ExitFile. A refusal that is not busy ends
            // the loop, and the command runs without the mark.
            for (int attempt = 0; !restore && !mark.acquire(folder, FolderLock::Kind::Shared) && mark.busy(); ++attempt) {
                if (attempt == 100) {
                    io.err << "veltaro-cli: è in corso il ripristino degli archivi della cartella dei dati; "
                              "attenderne la fine e riprovare.\n";
                    return ExitFile;
                }
                QThread::msleep(100);
            }
        }
        // The command's own return value becomes the exit status.
        return c.run(rest, io);
    }
    // An unknown command gets its name echoed and the full overview on stderr, with a usage error
    // (2).
    io.err << "veltaro-cli: comando sconosciuto: " << args.first() << "\n";
    overview(io.err);
    return ExitUsage;
}

}
