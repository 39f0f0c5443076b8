/*
 * Imports the rows of a spreadsheet file into an archive. After the options are checked, the
 * archive and the file come from the typed words, a sheet is picked by title or number, and a
 * column mapping is chosen. SheetImport::check builds a plan, which is printed column by column
 * and then as its report. With --prova the plan is only shown; otherwise SheetImport::write
 * applies it. The exit status tells apart success, refused rows and file errors.
 */
#include "cli/CommandArguments.h"

#include "catalog/SheetImport.h"
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

// These options take a value, so positionalWords skips the word after any of them that is written
// without '='.
const QStringList ValueOptions = {QStringLiteral("foglio"), QStringLiteral("colonne"), QStringLiteral("cartella")};
// These options take no value.
const QStringList Flags = {QStringLiteral("aggiorna"), QStringLiteral("prova"), QStringLiteral("parziale")};

// The positional words in the order typed: a flag never takes the word after it.
QStringList positionalWords(const QStringList &rawArgs)
{
    QStringList words;
    for (qsizetype i = 0; i < rawArgs.size(); ++i) {
        const QString &a = rawArgs.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            words << a;
            continue;
        }
        // A value option written as --colonne m swallows the next word, so ++i skips it;
        // --colonne=m carries its own value. For example, {A.pro, --colonne, m, f.xlsx} gives the
        // words A.pro and f.xlsx.
        if (!a.contains(QLatin1Char('=')) && ValueOptions.contains(a.mid(2)))
            ++i;
    }
    return words;
}

}

int importa(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("importa");
    const Args args = parse(rawArgs);
    int code = 0;
    if (!checkOptions(io, self, args, ValueOptions, code, Flags))
        return code;
    const QStringList positional = positionalWords(rawArgs);
    if (positional.size() != 2)
        return usageError(io, self, QStringLiteral("indicare l'archivio e il file da importare"));
    QString archive = positional.at(0);
    const QString file = positional.at(1);
    if (args.has(QStringLiteral("cartella"))) {
        ProgramFolder::set(args.value(QStringLiteral("cartella")));
        // Only a bare file name is placed inside the chosen folder. An absolute path, or one with
        // a slash, is kept as typed.
        if (QFileInfo(archive).isRelative() && !archive.contains(QLatin1Char('/')))
            archive = ProgramFolder::file(archive);
    }
    const ArchiveKind kind = ArchiveKinds::forFile(archive);
    if (!SheetImport::importable(kind))
        return usageError(io, self,
                          QStringLiteral("si importa in Dipendenti.pro, ANNO.prg o ANNO.lav, non in %1").arg(archive));

    QString error;
    const std::optional<SheetFile::Source> source = SheetFile::describe(file, &error);
    if (!source) {
        io.err << "veltaro-cli importa: " << error << "\n";
        return ExitFile;
    }
    int sheet = 0;
    if (args.has(QStringLiteral("foglio"))) {
        const QString wanted = args.value(QStringLiteral("foglio"));
        // A sheet title is tried first, then a 1-based number. With sheets Dati and 2024, the word
        // "2024" picks the sheet titled 2024, while "2" picks the second sheet. Without --foglio
        // the first sheet is used.
        sheet = int(source->sheets.indexOf(wanted));
        bool number = false;
        const int n = wanted.toInt(&number);
        if (sheet < 0 && number && n >= 1 && n <= source->sheets.size())
            sheet = n - 1;
        if (sheet < 0)
            return usageError(io, self, QStringLiteral("il file non ha il foglio %1 (fogli: %2)").arg(wanted, source->sheets.join(QStringLiteral(", "))));
    }
    const QString columns = args.value(QStringLiteral("colonne"));
    const bool chosen = args.has(QStringLiteral("colonne"));
    // The columns as titled, by a file of columns or a mapping saved from the screen.
    const SheetImport::MappingFor mappingFor = [&](const QStringList &titles, QString *why) -> std::optional<SheetImport::Mapping> {
        if (!chosen)
            return SheetImport::guess(kind, titles);
        if (QFileInfo::exists(columns) || !SheetImport::savedMappings(kind).contains(columns))
            return SheetImport::readMappingFile(columns, kind, titles, why);
        return SheetImport::loadMapping(kind, columns, titles, why);
    };
    SheetImport::Options options;
    // Duplicates are skipped unless --aggiorna asks for them to be updated.
    options.duplicates = args.has(QStringLiteral("aggiorna")) ? SheetImport::Duplicates::Update : SheetImport::Duplicates::Skip;
    options.partial = args.has(QStringLiteral("parziale"));
    const std::optional<SheetImport::Plan> plan = SheetImport::check(archive, file, sheet, mappingFor, options, {}, &error);
    if (!plan) {
        io.err << "veltaro-cli importa: " << error << "\n";
        return ExitFile;
    }
    io.out << "File: " << QDir::toNativeSeparators(file) << " (" << source->description << ")\n";
    const QVector<SheetImport::Choice> choices = SheetImport::choices(kind);
    // Each column title is printed with the text of the choice its mapping targets. A column whose
    // target matches no choice shows the first choice's text.
    for (int c = 0; c < plan->titles.size(); ++c) {
        const QString target = plan->mapping.columns.value(c);
        QString text = choices.first().text;
        for (const SheetImport::Choice &choice : choices)
            if (choice.target == target)
                text = choice.text;
        io.out << "Colonna «" << plan->titles.at(c) << "»: " << text << "\n";
    }
    io.out << SheetImport::report(*plan);
    if (args.has(QStringLiteral("prova"))) {
        io.out << "Prova: nessuna scheda è stata scritta.\n";
        // A trial returns ExitNegative when the plan refuses any row, and ExitOk otherwise.
        return plan->refused > 0 ? ExitNegative : ExitOk;
    }
    const SheetImport::Outcome outcome = SheetImport::write(*plan, options);
    io.out << terminalText(SheetImport::notice(outcome)) << "\n";
    if (!outcome.ok)
        return plan->refused > 0 && !options.partial ? ExitNegative : ExitFile;
    // After a successful write, rows refused during the write give ExitNegative.
    return outcome.refused > 0 ? ExitNegative : ExitOk;
}

}
