/*
 * Answers the shell's completion from the words typed after the program name, the last being the
 * one completed. With at most one word it offers the command names and the global options. After a
 * command and a word starting with '-', it offers the options its usage text names. Otherwise the
 * command's synopsis chooses alternatives, spreadsheets for importa's second argument, or archive
 * files. Every list is cut to the candidates that begin with the current word.
 */
#include "cli/Cli.h"

#include "settings/ProgramFolder.h"

#include <QDir>
#include <QRegularExpression>

#include <utility>

namespace Cli {

namespace {
// The archives a command may be given: the data folder's, and those of the folder being typed.
QStringList archiveNames(const QString &typed, const QString &dataFolder)
{
    // The five archive extensions, matched case by case as QDir's name filters do.
    static const QStringList patterns = {QStringLiteral("*.pro"), QStringLiteral("*.ore"), QStringLiteral("*.set"),
                                         QStringLiteral("*.prg"), QStringLiteral("*.lav")};
    QStringList names;
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    // Keeps the typed text up to and including the last slash, e.g. "dati/20" gives "dati/", so
    // each candidate starts with what was typed and survives the final prefix filter.
    const QString typedFolder = slash >= 0 ? typed.left(slash + 1) : QString();
    const QDir here(typedFolder.isEmpty() ? QStringLiteral(".") : typedFolder);
    for (const QString &f : here.entryList(patterns, QDir::Files, QDir::Name))
        names << typedFolder + f;
    // A folder being typed is the one looked into; otherwise the data folder's archives are
    // offered too, by their whole path.
    if (!typedFolder.isEmpty())
        return names;
    // Data-folder archives are added by full path and pass the final filter only when the current
    // word is empty or a prefix of that path.
    const QDir data(dataFolder);
    if (!dataFolder.isEmpty() && data.exists())
        for (const QString &f : data.entryList(patterns, QDir::Files, QDir::Name))
            names << data.filePath(f);
    return names;
}
}

QStringList completions(const QStringList &words)
{
    // With no words the current word is empty, and every candidate matches.
    const QString current = words.isEmpty() ? QString() : words.last();
    QStringList candidates;
    const Command *command = nullptr;
    // A command is chosen only when a word follows its name, i.e. when an argument is being
    // completed.
    for (const Command &c : commands())
        if (words.size() > 1 && words.first() == QLatin1String(c.name))
            command = &c;
    // One word or none: the command name itself is being typed.
    if (words.size() <= 1) {
        for (const Command &c : commands())
            candidates << QString::fromLatin1(c.name);
        candidates << QStringLiteral("--help") << QStringLiteral("--version");
    } else if (command && current.startsWith(QLatin1Char('-'))) {
        // The options its help names, so that the two never disagree.
        static const QRegularExpression option(QStringLiteral("--[A-Za-z][A-Za-z0-9-]*"));
        // Matches every "--name" in the whole usage. For esporta, --file is found twice, which
        // removeDuplicates later drops.
        for (const QRegularExpressionMatch &m : option.globalMatch(QString::fromUtf8(command->usage)))
            candidates << m.captured();
        candidates << QStringLiteral("--help");
    } else if (command) {
        // Only the words between the command and the word being completed:
        // ["orari","2024.lav","2"] gives ["2024.lav"].
        const Args args = parse(words.mid(1, words.size() - 2));
        const QString synopsis = QString::fromUtf8(command->usage).section(QLatin1Char('\n'), 0, 0);
        // The synopsis's second word, e.g. "cf|iva|iban|carta" for controlla or "ARCHIVIO" for
        // verifica.
        const QString first = synopsis.section(QLatin1Char(' '), 1, 1);
        // "ANNO.lav [ANNO.lav...]": a command reading several archives takes another one.
        const bool several = synopsis.section(QLatin1Char(' '), 2, 2) == QLatin1Char('[') + first + QLatin1String("...]");
        // Alternatives are offered only for the first positional word, e.g. cf, iva, iban and
        // carta for controlla.
        if (args.positional.isEmpty() && first.contains(QLatin1Char('|'))) {
            candidates = first.split(QLatin1Char('|'));
        } else if (QLatin1String(command->name) == QLatin1String("importa") && args.positional.size() == 1) {
            // The file to import: the spreadsheets of the folder being typed.
            const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
            // As in archiveNames, the typed folder prefix is kept on each file so the prefix
            // filter still matches.
            const QString folder = slash >= 0 ? current.left(slash + 1) : QString();
            const QDir here(folder.isEmpty() ? QStringLiteral(".") : folder);
            for (const QString &f : here.entryList({QStringLiteral("*.csv"), QStringLiteral("*.txt"), QStringLiteral("*.xlsx"),
                                                    QStringLiteral("*.ods")},
                                                   QDir::Files, QDir::Name))
                candidates << folder + f;
        } else if ((args.positional.isEmpty() || several) && first != QLatin1String("[COPIA]")
                   && first != QLatin1String("CODICE_FISCALE")) {
            // A --cartella typed earlier on the line is handed to ProgramFolder::set before
            // ProgramFolder::path() is read.
            if (args.has(QStringLiteral("cartella")))
                ProgramFolder::set(args.value(QStringLiteral("cartella")));
            candidates = archiveNames(current, ProgramFolder::path());
        }
    }
    // Duplicates are removed before filtering, so each candidate prints once.
    candidates.removeDuplicates();
    QStringList matching;
    // The prefix test is case-sensitive, so "Dip" does not match "dipendenti".
    for (const QString &c : std::as_const(candidates))
        if (c.startsWith(current))
            matching << c;
    return matching;
}

}
