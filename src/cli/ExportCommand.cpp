#include "cli/CommandArguments.h"

#include "output/SheetExport.h"

#include <QFileInfo>

namespace Cli {

int esporta(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("esporta");
    const Args args = parse(rawArgs);
    if (args.positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare un solo archivio"));
    const QString path = args.positional.first();
    const SheetWriter::Sheet *sheet = SheetExport::forArchive(path);
    if (!sheet)
        return usageError(io, self, QStringLiteral("archivio senza esportazione: %1").arg(path));
    int code = 0;
    if (!checkOptions(io, self, args, {QStringLiteral("file")}, code))
        return code;
    if (!archiveExists(io, self, path))
        return ExitFile;
    const QString target = args.has(QStringLiteral("file"))
                               ? args.value(QStringLiteral("file"))
                               : QFileInfo(path).absolutePath() + QLatin1Char('/') + sheet->fileName;
    const SheetWriter::Export done = SheetWriter::exportArchive(*sheet, path, target);
    if (!done.readOk)
        return readError(io, self, done.error);
    if (!done.written) {
        io.err << "veltaro-cli esporta: scrittura non riuscita: " << target << ": " << done.error << "\n";
        return ExitFile;
    }
    io.out << done.rows << " schede esportate in " << target << "\n";
    return 0;
}

}
