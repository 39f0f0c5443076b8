/*
 * Implements the rtf and stampa commands, each exporting one card of an archive to a file. Both
 * check their arguments and the archive kind, then share readCard, which validates the card
 * number, opens the archive and reads the card into a Record built on that kind's layout. rtf
 * writes the RTF document directly; stampa runs the veltaro program found next to this executable,
 * with the offscreen platform, and reports its last line of standard error on failure.
 */
#include "cli/CommandArguments.h"

#include "archive/ArchiveFile.h"
#include "catalog/ArchiveKinds.h"
#include "framework/Routines.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectRtf.h"

#include <QFileInfo>
#include <QProcess>

namespace Cli {

namespace {
// Card n of an archive, named in the command's second argument: 0 once read, or the exit
// status (said) when the number, the file or the card is not right.
int readCard(Io &io, const Command &self, const QString &path, const QString &number, Record &record)
{
    bool isNumber = false;
    const qint64 n = number.toLongLong(&isNumber);
    // Parsing alone is not enough: isDigits also requires every character to be a digit. Cards
    // count from 1, so 0 is refused.
    if (!isNumber || n < 1 || !Routines::isDigits(number))
        return usageError(io, self, QStringLiteral("numero di scheda non valido: %1").arg(number));
    if (!archiveExists(io, self, path))
        return ExitFile;
    // The archive is opened with the layout's record size, so the Record passed in must already
    // carry the layout of the archive's kind.
    ArchiveFile archive(path, record.layout().size());
    const auto failed = [&] { return readError(io, self, archive.errorText()); };
    if (!archive.openForReading())
        return failed();
    const qint64 count = archive.recordCount();
    // A negative count means the archive could not be measured.
    if (count < 0)
        return failed();
    // A number past the last card is a usage error rather than a file error: with 12 cards, asking
    // for 13 prints the count and returns ExitUsage.
    if (n > count) {
        io.err << "veltaro-cli " << self.name << ": l'archivio contiene " << count << " schede: la scheda " << n
               << " non esiste\n";
        return ExitUsage;
    }
    if (!archive.readRecord(n, record.bytes()))
        return failed();
    archive.close();
    return 0;
}
}

int rtf(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("rtf");
    const Args args = parse(rawArgs);
    if (int code = 0; !noOptions(io, self, args, code))
        return code;
    if (args.positional.size() != 3)
        return usageError(io, self, QStringLiteral("indicare l'archivio dei progetti, il numero della scheda e il file RTF"));
    // Positional order is archive, card number, target file.
    const QString path = args.positional.at(0), target = args.positional.at(2);
    if (ArchiveKinds::forFile(path).name != QLatin1String("progetti"))
        return usageError(io, self, QStringLiteral("non è un archivio dei progetti (ANNO.prg): %1").arg(path));
    Record record(ProjectRecord::layout());
    if (const int code = readCard(io, self, path, args.positional.at(1), record))
        return code;
    QString error;
    if (!ProjectRtf::write(target, ProjectRtf::document(record), &error)) {
        io.err << "veltaro-cli rtf: scrittura non riuscita: " << target << ": " << error << "\n";
        return ExitFile;
    }
    return 0;
}

int stampa(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("stampa");
    const Args args = parse(rawArgs);
    if (int code = 0; !noOptions(io, self, args, code))
        return code;
    if (args.positional.size() != 3)
        return usageError(io, self, QStringLiteral("indicare l'archivio, il numero della scheda e il file PDF"));
    const QString path = args.positional.at(0), target = args.positional.at(2);
    const ArchiveKind kind = ArchiveKinds::forFile(path);
    static const QStringList printable = {QStringLiteral("lavoratori"), QStringLiteral("orari"), QStringLiteral("turni"),
                                          QStringLiteral("settimanale"), QStringLiteral("lavori")};
    if (!printable.contains(kind.name))
        return usageError(io, self, QStringLiteral("archivio senza scheda da stampare: %1").arg(path));
    Record record(*kind.layout);
    // The card is read here first, so a wrong number or file is reported before any process is
    // started.
    if (const int code = readCard(io, self, path, args.positional.at(1), record))
        return code;
    // The page is drawn by the program itself, with the card loaded into its screen; no
    // window opens and no display is needed.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2)
                            + QStringLiteral("/veltaro");
    // The path comes from /proc/self/exe with its last component dropped by section(0, -2):
    // /opt/app/bin/veltaro-cli yields /opt/app/bin/veltaro.
    if (!QFileInfo(program).isExecutable()) {
        io.err << "veltaro-cli stampa: il programma veltaro non si trova accanto a veltaro-cli: " << program << "\n";
        return ExitFile;
    }
    QProcess drawing;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    drawing.setProcessEnvironment(env);
    // The paths are passed absolute, so the child resolves the same files whatever its working
    // directory.
    drawing.start(program, {QStringLiteral("--stampa-scheda"), QFileInfo(path).absoluteFilePath(), args.positional.at(1),
                            QFileInfo(target).absoluteFilePath()});
    // Both waits have no time limit; failing to start or to finish is reported with QProcess's
    // error text.
    if (!drawing.waitForStarted(-1) || !drawing.waitForFinished(-1)) {
        io.err << "veltaro-cli stampa: avvio di " << program << " non riuscito: " << drawing.errorString() << "\n";
        return ExitFile;
    }
    // The program's own word comes last, after whatever Qt may have had to say.
    const QString said = QString::fromUtf8(drawing.readAllStandardError()).trimmed().section(QLatin1Char('\n'), -1);
    // A crash or a nonzero exit code counts as failure; the child's last line is shown when it
    // said anything, otherwise a generic write failure naming the target.
    if (drawing.exitStatus() != QProcess::NormalExit || drawing.exitCode() != 0) {
        io.err << "veltaro-cli stampa: " << (said.isEmpty() ? QStringLiteral("scrittura non riuscita: ") + target : said)
               << "\n";
        return ExitFile;
    }
    return 0;
}

}
