/*
 * Holds two search commands. trova filters one archive by its own find boxes, given as
 * --field=text options. cerca looks for a text in every archive of the data folder. Both refuse
 * bad arguments before touching the disk, then run the search and print the results through
 * LineWriter, one line per result.
 */
#include "cli/CommandArguments.h"
#include "cli/LineWriter.h"

#include "catalog/ArchiveKinds.h"
#include "catalog/SearchEverywhere.h"
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

int trova(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("trova");
    const Args args = parse(rawArgs);
    if (args.positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare un solo archivio"));
    const QString path = args.positional.first();
    // ArchiveKinds gives the kind for this path. An empty name is treated as an unrecognised
    // archive and reported as a usage error, not a file error.
    const QString kind = ArchiveKinds::forFile(path).name;
    if (kind.isEmpty())
        return usageError(io, self, QStringLiteral("tipo di archivio non riconosciuto: %1").arg(path));
    const SearchEverywhere::Kind *find = SearchEverywhere::kind(kind);
    if (!find) {
        io.err << "veltaro-cli trova: la ricerca nell'archivio " << kind << " (" << QFileInfo(path).fileName()
               << ") non è ancora disponibile\n";
        return ExitUsage;
    }

    // The options are the archive's own find boxes, by their field names in any case.
    const RecordLayout &layout = find->layout();
    QStringList fields, names;
    for (const Find::FilterBox &box : find->filters()) {
        fields << box.field;
        names << QStringLiteral("--") + box.field;
    }
    // Only the first fault is reported. The unknown-field message lists every valid option, built
    // from the same filter boxes.
    const QList<CommandLine::Fault> faults = args.faults(fields, {}, Qt::CaseInsensitive);
    if (!faults.isEmpty()) {
        const CommandLine::Fault &f = faults.first();
        switch (f.problem) {
        case CommandLine::Problem::Unknown:
            return usageError(io, self, QStringLiteral("campo sconosciuto: --%1 (campi: %2)").arg(f.name, names.join(QStringLiteral(", "))));
        case CommandLine::Problem::NoValue:
            return usageError(io, self, QStringLiteral("indicare il testo da cercare: --%1=testo").arg(f.name));
        case CommandLine::Problem::Repeated: return usageError(io, self, QStringLiteral("campo ripetuto: --%1").arg(f.name));
        }
    }
    QVector<Find::Filter> filters;
    // As typed: the match rule itself says what blanks count for.
    for (const Option &o : args.options)
        filters.append({layout.indexOf(CommandLine::declaredName(fields, o.name, Qt::CaseInsensitive)), o.value});
    if (!archiveExists(io, self, path))
        return ExitFile;

    // On a failed read nothing is printed and the read error is returned. An empty listing is not
    // an error.
    const Find::Listing found = Find::search(path, layout, filters, find->line());
    if (!found.ok)
        return readError(io, self, found.error);
    LineWriter out(io.out);
    out.lines(found.lines);
    return 0;
}

int cerca(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("cerca");
    const Args args = parse(rawArgs);
    // An option it does not know is refused, and so is the folder without its name, which
    // would search the current folder instead. Given twice, the first folder counts.
    for (const CommandLine::Fault &f : args.faults({QStringLiteral("cartella")})) {
        if (f.problem == CommandLine::Problem::Unknown)
            return usageError(io, self, QStringLiteral("opzione sconosciuta: --%1").arg(f.name));
        if (f.problem == CommandLine::Problem::NoValue)
            return usageError(io, self, QStringLiteral("indicare il valore: --%1=...").arg(f.name));
    }
    if (args.positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare il testo da cercare"));
    const QString text = args.positional.first();
    // The length is counted in UTF-16 units, as QString::size does. Too short a text is refused
    // before the data folder is even checked.
    if (text.size() < SearchEverywhere::MinimumLength)
        return usageError(io, self, QStringLiteral("il testo da cercare ha almeno %1 caratteri").arg(SearchEverywhere::MinimumLength));
    // Setting the folder changes what ProgramFolder::path returns on the next line. Without the
    // option, whatever ProgramFolder already holds is used.
    if (args.has(QStringLiteral("cartella")))
        ProgramFolder::set(args.value(QStringLiteral("cartella")));
    const QString data = ProgramFolder::path();
    if (!QFileInfo(data).isDir()) {
        io.err << "veltaro-cli cerca: cartella dei dati non trovata: " << QDir::toNativeSeparators(data) << "\n";
        return ExitFile;
    }
    const SearchEverywhere::Result found = SearchEverywhere::search(data, text);
    LineWriter out(io.out);
    // Each hit becomes four fields: archive file name, card number, field and line. Hits are
    // printed before the ok check, so a search that fails partway still shows what it found.
    for (const SearchEverywhere::Hit &h : found.hits)
        out.row({found.archives.at(h.archive).fileName, QString::number(h.card), h.field, h.line});
    out.flush();
    if (!found.ok)
        return readError(io, self, found.error);
    // A notice about damaged archives goes to stderr but leaves the exit status at 0.
    const QString notice = SearchEverywhere::damagedNotice(found);
    if (!notice.isEmpty())
        io.err << terminalText(notice) << "\n";
    return 0;
}

}
