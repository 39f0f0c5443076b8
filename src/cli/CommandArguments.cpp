/*
 * Gives the commands their shared word handling. It parses arguments, checks options and archive
 * paths, and writes refusals to stderr in the form "veltaro-cli NAME: message". The checking
 * functions write the message, put the exit status in the caller's code and return false or
 * nullopt, so a command just returns code. Usage errors end with the command's full usage text; a
 * missing archive or a read failure gets only the one-line message.
 */
#include "cli/CommandArguments.h"

#include "catalog/ArchiveKinds.h"
#include "framework/Clock.h"
#include "framework/Routines.h"

#include <QFileInfo>

namespace Cli {

Args parse(const QStringList &args)
{
    return CommandLine(args);
}

// The full usage, description lines included, follows the message, and the status is always
// ExitUsage.
int usageError(Io &io, const Command &command, const QString &message)
{
    io.err << "veltaro-cli " << command.name << ": " << message << "\n"
           << "Uso: veltaro-cli " << QString::fromUtf8(command.usage) << "\n";
    return ExitUsage;
}

// The name must be one in commands(). The end of the loop is declared unreachable, so callers
// should pass only names from the table.
const Command &command(const char *name)
{
    for (const Command &c : commands())
        if (qstrcmp(c.name, name) == 0)
            return c;
    Q_UNREACHABLE();
}

// Order matters: "\n\r" is replaced first, so "a\n\rb" becomes "a\nb". Replacing lone CRs first
// would turn it into "a\n\nb", a blank line.
QString terminalText(QString text)
{
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool checkOptions(Io &io, const Command &self, const Args &args, const QStringList &allowed, int &code,
                  const QStringList &flags)
{
    // Only the first fault is reported, so a user with several bad options sees them one run at a
    // time.
    const QList<CommandLine::Fault> faults = args.faults(allowed, flags);
    if (faults.isEmpty())
        return true;
    const CommandLine::Fault &f = faults.first();
    switch (f.problem) {
    case CommandLine::Problem::Unknown: code = usageError(io, self, QStringLiteral("opzione sconosciuta: --%1").arg(f.name)); break;
    case CommandLine::Problem::NoValue: code = usageError(io, self, QStringLiteral("indicare il valore: --%1=...").arg(f.name)); break;
    case CommandLine::Problem::Repeated: code = usageError(io, self, QStringLiteral("opzione ripetuta: --%1").arg(f.name)); break;
    }
    return false;
}

bool noOptions(Io &io, const Command &self, const Args &args, int &code)
{
    // An empty allowed list, so any option given is reported as unknown.
    return checkOptions(io, self, args, {}, code);
}

bool archiveExists(Io &io, const Command &self, const QString &path)
{
    if (QFileInfo(path).isFile())
        return true;
    io.err << "veltaro-cli " << self.name << ": archivio non trovato: " << path << "\n";
    return false;
}

int readError(Io &io, const Command &self, const QString &error)
{
    io.err << "veltaro-cli " << self.name << ": lettura dell'archivio non riuscita: " << error << "\n";
    return ExitFile;
}

// The text is read against today's date. On failure code holds ExitUsage and the empty optional is
// returned, which the caller must check before using the date.
std::optional<QDate> dateOption(Io &io, const Command &self, const Args &args, const QString &name, int &code)
{
    const QString text = args.value(name);
    const auto date = Routines::parseDate(text, Clock::today());
    if (!date)
        code = usageError(io, self, QStringLiteral("data non valida in --%1: \"%2\" (indicare gg/mm/aaaa)").arg(name, text));
    return date;
}

// Checks run in a fixed order: exactly one positional word, then its kind by file name, then the
// options. "trova a b --x" is therefore refused for the count before the option is looked at.
std::optional<QString> archiveArgument(Io &io, const Command &self, const Args &args, const char *kind,
                                       const QString &named, const QStringList &allowed, int &code)
{
    // Zero words and two or more words are refused alike.
    if (args.positional.size() != 1) {
        code = usageError(io, self, QStringLiteral("indicare un solo ") + named);
        return std::nullopt;
    }
    const QString path = args.positional.first();
    // Only the name decides the kind here; whether the file exists is left to archiveExists or to
    // the command.
    if (ArchiveKinds::forFile(path).name != QLatin1String(kind)) {
        code = usageError(io, self, QStringLiteral("non è un %1: %2").arg(named, path));
        return std::nullopt;
    }
    if (!checkOptions(io, self, args, allowed, code))
        return std::nullopt;
    return path;
}

}
