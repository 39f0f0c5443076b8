#pragma once
#include "cli/Cli.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What every command does with its words: the options it allows, the archive it reads, a
// date option, and the messages of a refusal. A refusal returns false (or nothing) with the
// exit status in code, the message already written.
namespace Cli {

const Command &command(const char *name);

// The screens break message lines with LF CR pairs; a terminal wants one LF.
QString terminalText(QString text);

// Options must be among `allowed`, each given once and with a value.
// The options given against those allowed: those taking a value, and the flags, which need
// none ("--forza" last, or before another option).
bool checkOptions(Io &io, const Command &self, const Args &args, const QStringList &allowed, int &code,
                  const QStringList &flags = {});
// Commands without options name the first one given, as the others do.
bool noOptions(Io &io, const Command &self, const Args &args, int &code);

// The commands only read: a missing archive is an error here, never an empty file left
// behind as the screens would make it.
bool archiveExists(Io &io, const Command &self, const QString &path);
int readError(Io &io, const Command &self, const QString &error);

// The date rule of the program's date boxes, against today.
std::optional<QDate> dateOption(Io &io, const Command &self, const Args &args, const QString &name, int &code);

// The one archive a command reads, which must be of the given kind, with no options but
// the allowed ones.
std::optional<QString> archiveArgument(Io &io, const Command &self, const Args &args, const char *kind,
                                       const QString &named, const QStringList &allowed, int &code);

}
