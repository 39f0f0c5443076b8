/*
 * Splits the words into positional ones, help requests and options kept in the order written;
 * value() and has() search those options linearly, so the first match wins. faults() hands a
 * rebuilt word list to a QCommandLineParser, with each option under its declared spelling, then
 * walks the options again to give each at most one fault.
 */
#include "framework/CommandLine.h"

#include <QCommandLineParser>

CommandLine::CommandLine(const QStringList &words)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &s = words.at(i);
        if (s == QLatin1String("--help") || s == QLatin1String("-h")) {
            help = true;
        } else if (s.startsWith(QLatin1String("--"))) {
            const qsizetype eq = s.indexOf(QLatin1Char('='));
            // Without "=", the next word becomes the value unless it starts with "--", and ++i
            // stops it from also being read as positional.
            if (eq >= 0)
                options.append({s.mid(2, eq - 2), s.mid(eq + 1), true, s});
            else if (i + 1 < words.size() && !words.at(i + 1).startsWith(QLatin1String("--")))
                options.append({s.mid(2), words.at(++i), true, s});
            else
                options.append({s.mid(2), QString(), false, s});
        } else {
            positional << s;
        }
    }
}

QString CommandLine::value(const QString &name) const
{
    for (const Option &o : options)
        if (o.name == name)
            return o.value;
    return QString();
}

bool CommandLine::has(const QString &name) const
{
    for (const Option &o : options)
        if (o.name == name)
            return true;
    return false;
}

QString CommandLine::declaredName(const QStringList &declared, const QString &name, Qt::CaseSensitivity names)
{
    for (const QString &d : declared)
        if (d.compare(name, names) == 0)
            return d;
    return QString();
}

QList<CommandLine::Fault> CommandLine::faults(const QStringList &values, const QStringList &flags,
                                              Qt::CaseSensitivity names) const
{
    // The parser sees every option by its declared spelling, a value joined by "=": given
    // apart, an option left without its value would take the next option for it.
    QCommandLineParser parser;
    for (const QString &v : values)
        parser.addOption(QCommandLineOption(v, QString(), QStringLiteral("valore")));
    for (const QString &f : flags)
        parser.addOption(QCommandLineOption(f));
    const QStringList declared = values + flags;
    // The first word stands for the program's name, which QCommandLineParser::parse skips.
    QStringList joined{QString()};
    for (const Option &o : options) {
        const QString d = declaredName(declared, o.name, names);
        // A flag is passed bare, so a value it took is dropped; an option without a value is left
        // out, since its fault comes from hasValue alone.
        if (flags.contains(d))
            joined << QStringLiteral("--") + d;
        else if (o.hasValue)
            joined << QStringLiteral("--") + (d.isEmpty() ? o.name : d) + QLatin1Char('=') + o.value;
    }
    parser.parse(joined);
    const QStringList unknown = parser.unknownOptionNames();

    QList<Fault> found;
    QStringList seen;
    for (const Option &o : options) {
        const QString d = declaredName(declared, o.name, names);
        if (d.isEmpty() || unknown.contains(o.name))
            found.append({Problem::Unknown, o.name, o.word});
        else if (flags.contains(d))
            continue;
        else if (!o.hasValue)
            found.append({Problem::NoValue, d, o.word});
        else if (seen.contains(d) && parser.values(d).size() > 1)
            found.append({Problem::Repeated, d, o.word});
        seen << d;
    }
    return found;
}
