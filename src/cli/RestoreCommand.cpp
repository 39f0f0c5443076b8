/*
 * Restores the data folder from one of its backup copies, or lists the copies when none is named.
 * A copy is named either by its name or by its 1-based number in that listing, which comes from
 * the same Backup::list. Before restoring, the command takes an exclusive lock on the folder and
 * stops if the lock is refused, unless --forza is given. It then finishes any interrupted restore
 * and reports what was set aside, restored and kept.
 */
#include "cli/CommandArguments.h"

#include "settings/Backup.h"
#include "settings/FolderLock.h"
#include "settings/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace Cli {

int ripristina(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("ripristina");
    const Args args = parse(rawArgs);
    int code = 0;
    // The only value option is --cartella and the only flag is --forza. When checkOptions refuses
    // the call, the status it leaves in code is returned.
    if (!checkOptions(io, self, args, {QStringLiteral("cartella")}, code, {QStringLiteral("forza")}))
        return code;
    // --forza takes no value: a word taken for one is the copy.
    QStringList positional = args.positional;
    const bool forced = args.has(QStringLiteral("forza"));
    if (forced && !args.value(QStringLiteral("forza")).isEmpty())
        positional << args.value(QStringLiteral("forza"));
    // No word lists the copies; more than one word is a usage error.
    if (positional.size() > 1)
        return usageError(io, self, QStringLiteral("indicare al più una copia"));
    if (args.has(QStringLiteral("cartella")))
        ProgramFolder::set(args.value(QStringLiteral("cartella")));
    const QString data = ProgramFolder::path();
    if (!QFileInfo(data).isDir()) {
        io.err << "veltaro-cli ripristina: cartella dei dati non trovata: " << QDir::toNativeSeparators(data) << "\n";
        return ExitFile;
    }
    const QVector<Backup::Entry> entries = Backup::list(data);
    if (positional.isEmpty()) {
        for (const QString &line : Backup::folderFacts())
            io.out << line << "\n";
        io.out << "\n";
        if (entries.isEmpty())
            io.out << "Nessuna copia di sicurezza da ripristinare.\n";
        // Numbers are right-aligned in three columns and start at 1, matching the numbers accepted
        // below.
        for (qsizetype i = 0; i < entries.size(); ++i)
            io.out << qSetFieldWidth(3) << Qt::right << i + 1 << qSetFieldWidth(0) << Qt::left << "  "
                   << entries[i].name << "  " << entries[i].files.join(QStringLiteral(", ")) << " ("
                   << entries[i].bytes << " byte)\n";
        return 0;
    }
    QString name = positional.first();
    bool isNumber = false;
    // A word that parses as a whole number is taken as a list position, for example "2" picks
    // entries[1]. So a copy whose name is all digits can be chosen only by its number.
    const qsizetype number = name.toLongLong(&isNumber);
    if (isNumber) {
        if (number < 1 || number > entries.size())
            return usageError(io, self, QStringLiteral("non c'è la copia numero %1 (copie: %2)").arg(name).arg(entries.size()));
        name = entries[number - 1].name;
    }
    // Archives replaced under an open program would be overwritten by its next save, or
    // read half old, half new: the program's mark on the folder says it is open.
    FolderLock lock;
    // With --forza the restore goes ahead even when the lock was not taken. lock stays in scope
    // until the function returns, which covers the whole restore.
    if (!lock.acquire(data, FolderLock::Kind::Exclusive) && !forced) {
        // busy tells a folder in use apart from a lock that could not be checked at all. Both
        // messages offer --forza.
        if (lock.busy())
            io.err << "veltaro-cli ripristina: la cartella dei dati è in uso: il programma è aperto su questa cartella "
                      "(su questo o su un altro computer), oppure è in corso un altro ripristino. Chiudere il programma "
                      "ovunque e riprovare, oppure usare --forza.\n";
        else
            io.err << "veltaro-cli ripristina: non è possibile verificare se la cartella dei dati è in uso ("
                   << lock.errorText() << "); usare --forza per ripristinare comunque.\n";
        return ExitFile;
    }
    // A restore that was cut short is completed first. If that fails, nothing new is restored.
    if (const QString left = Backup::finishInterrupted(data); !left.isEmpty()) {
        io.err << "veltaro-cli ripristina: " << left << "\n";
        return ExitFile;
    }
    const Backup::Restored r = Backup::restore(data, name, QDateTime::currentDateTime());
    // What was set aside and what was restored are printed before ok is checked, so a failed
    // restore still shows how far it got.
    if (!r.aside.isEmpty())
        io.out << "Archivi attuali messi da parte in: " << QDir::toNativeSeparators(Backup::folder(data) + r.aside) << "\n";
    for (const QString &f : r.restored)
        io.out << "Ripristinato: " << f << "\n";
    if (!r.ok) {
        io.err << "veltaro-cli ripristina: " << r.error << "\n";
        return ExitFile;
    }
    // Files that were kept are listed only after a successful restore.
    for (const QString &f : r.kept)
        io.out << "Lasciato com'era (non presente nella copia): " << f << "\n";
    return 0;
}

}
