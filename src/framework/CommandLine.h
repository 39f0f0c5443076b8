#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The words given to either program, read one way: an option is written "--name=VALUE" or
// "--name VALUE", "-h" and "--help" ask for help, every other word is positional.
//
// A value given apart never starts with "--" (such a value needs the "="), and an option the
// caller does not know still takes its value: "--dal --al=..." names the date left out,
// "--help" after an option still asks for help and a stray "--forza sì" is refused by its
// name rather than taking "sì" for one more argument. The declared options, their values
// and the unknown ones are then QCommandLineParser's work (faults()).
class CommandLine
{
public:
    struct Option {
        QString name;
        QString value;
        bool hasValue;   // "--name" alone has none, "--name=" an empty one
        QString word;    // as written: "--name=VALUE", or "--name" when the value came apart
    };
    enum class Problem {
        Unknown,    // not among the declared options
        NoValue,    // a declared option without its value
        Repeated,   // a declared option given a second time
    };
    struct Fault {
        Problem problem;
        QString name;   // as declared; as written for an unknown option
        QString word;
    };

    CommandLine() = default;
    // The words after the program's name (or after the command's).
    explicit CommandLine(const QStringList &words);

    QStringList positional;
    QList<Option> options;   // in the order written
    bool help = false;

    // The first value given to the option, empty when it has none; whether it was given.
    QString value(const QString &name) const;
    bool has(const QString &name) const;

    // What is wrong with the options, against the declared ones: those taking a value and
    // the flags, which need none (a word taken for a flag's value is let go). One fault at
    // most per option, in the order written. With Qt::CaseInsensitive a name written in any
    // case counts as the declared one, and the fault names it as declared.
    QList<Fault> faults(const QStringList &values, const QStringList &flags = {},
                        Qt::CaseSensitivity names = Qt::CaseSensitive) const;
    // The declared name an option stands for, empty when it stands for none.
    static QString declaredName(const QStringList &declared, const QString &name, Qt::CaseSensitivity names);
};
