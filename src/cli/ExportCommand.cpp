/*
 * Runs the export command: it checks that exactly one archive is given and that its options are
 * valid, then finds that archive's sheet description. It then writes either the usual sheet export
 * or, with --tutti-i-campi, a CSV or XLSX file of every field. Both writers' results go to
 * reportExport, which turns them into the printed message and the exit status. Usage checks come
 * before the archive is looked for on disk, so a bad call is reported as a usage error even when
 * the file is also missing.
 */
#include "cli/CommandArguments.h"

#include "output/FullExport.h"
#include "output/SheetExport.h"

#include <QFileInfo>

namespace Cli {

namespace {

// A failed read is checked first and goes through readError. A failed write prints the target and
// the error and returns ExitFile. Otherwise it reports the count of rows written and returns 0.
int reportExport(Io &io, const Command &self, const SheetWriter::Export &done, const QString &target)
{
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

int esporta(const QStringList &rawArgs, Io &io)
{
    const Command &self = command("esporta");
    const Args args = parse(rawArgs);
    // --tutti-i-campi takes no value: a word taken for one is the archive.
    const QString every = QStringLiteral("tutti-i-campi");
    const bool everyField = args.has(every);
    QStringList positional = args.positional;
    if (everyField && !args.value(every).isEmpty())
        positional.prepend(args.value(every));
    if (positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare un solo archivio"));
    const QString path = positional.first();
    const SheetWriter::Sheet *sheet = SheetExport::forArchive(path);
    if (!sheet)
        return usageError(io, self, QStringLiteral("archivio senza esportazione: %1").arg(path));
    int code = 0;
    if (!checkOptions(io, self, args, {QStringLiteral("file")}, code, {every}))
        return code;
    QString target = args.value(QStringLiteral("file"));
    if (everyField && target.isEmpty())
        return usageError(io, self, QStringLiteral("con --tutti-i-campi indicare il file: --file=FILE.csv o FILE.xlsx"));
    if (everyField && !target.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) && !FullExport::isXlsx(target))
        return usageError(io, self,
                          QStringLiteral("il file di tutti i campi ha l'estensione .csv o .xlsx: %1").arg(target));
    if (!archiveExists(io, self, path))
        return ExitFile;
    if (everyField)
        return reportExport(io, self, FullExport::write(*sheet, path, target), target);
    // Without --file the export is written beside the archive under the sheet's own file name. For
    // example, archive /data/A.pro with fileName out.csv gives /data/out.csv.
    if (!args.has(QStringLiteral("file")))
        target = QFileInfo(path).absolutePath() + QLatin1Char('/') + sheet->fileName;
    return reportExport(io, self, SheetWriter::exportArchive(*sheet, path, target), target);
}

}
