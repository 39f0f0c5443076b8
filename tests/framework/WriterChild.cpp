// Runs one writer over and over on DIR, each time with a new version, and prints the number
// of every version it completed: the kill test stops it at random moments and checks DIR.
#include "archive/ArchiveFile.h"
#include "catalog/SheetImport.h"
#include "framework/FileReplacement.h"
#include "output/SheetExport.h"
#include "projects/ProjectRtf.h"
#include "settings/Backup.h"
#include "settings/PasswordFile.h"
#include "support/Numbered.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// Replaces the file's whole content through FileReplacement. The && chain stops at the first step
// that fails, so commit runs only after open and write have both succeeded, and any failure
// returns false.
bool replace(const QString &path, const QByteArray &bytes)
{
    FileReplacement f(path);
    return f.open() && f.write(bytes) && f.commit();
}

// Performs one write of the given kind in directory d. The run number i makes each run's content
// differ from the one before, so the kill test can tell which run a file holds. An unknown kind
// returns false, which makes main exit with code 1.
bool step(const QString &kind, const QString &d, int i)
{
    const QDateTime base(QDate(2017, 6, 15), QTime(8, 0));
    if (kind == "append") {
        // Each completed run adds one 4043-byte record built from i, so the archive grows by
        // exactly one record per run.
        ArchiveFile a(d + "Dipendenti.pro", 4043);
        return a.openOrCreate() && a.appendRecord(Numbered::bytes(i, 4043)) > 0;
    }
    if (kind == "rewrite") {
        ArchiveFile a(d + "Dipendenti.pro", 4043);
        return a.openOrCreate() && a.writeRecord(2, Numbered::bytes(i + 1, 4043));
    }
    if (kind == "password")
        return PasswordFile::write(d + "unins000.dll", "P" + QString::number(i + 1));
    if (kind == "export") {
        // Alternates the source archive by parity, so consecutive exports differ: run 3 reads from
        // "uno/" and run 4 from "due/".
        const QString from = d + (i % 2 ? "uno/" : "due/") + "Dipendenti.pro";
        return SheetWriter::exportArchive(*SheetExport::forArchive(from), from, d + "Anagrafica_Lavoratori.xls").written;
    }
    if (kind == "rtf")
        return ProjectRtf::write(d + "Progetto.rtf", Numbered::bytes(i + 1, 300000));
    // The backup time moves forward one second per run through base.addSecs(i), so every run's
    // backup gets a timestamp distinct from the previous one.
    if (kind == "backup")
        return replace(d + "Dipendenti.pro", Numbered::bytes(i + 1, Numbered::WorkersSize))
               && replace(d + "2017.lav", Numbered::bytes(i + 1, Numbered::LogSize))
               && Backup::run(d, base.addSecs(i)).status == Backup::Outcome::Made;
    if (kind == "import") {
        // Twenty works a run into the year's log, each naming its run and row.
        QByteArray sheet = "Data prestazione;Cognome;Nome;Codice fiscale;Attivit\xC3\xA0 svolta\r\n";
        for (int r = 0; r < 20; ++r)
            sheet += "01/03/2017;Rossi;Maria;RSSMRA80A01H501U;" + QByteArray::number(i) + "/" + QByteArray::number(r) + "\r\n";
        if (!replace(d + "lavori.csv", sheet))
            return false;
        const QString archive = d + "2017.lav";
        const auto head = SheetImport::preview(d + "lavori.csv", 0, 0);
        if (!head)
            return false;
        const auto plan = SheetImport::check(archive, d + "lavori.csv", 0,
                                             SheetImport::guess(ArchiveKinds::forFile(archive), head->titles), {});
        return plan && SheetImport::write(*plan, {}).ok;
    }
    if (kind == "restore")
        return Backup::restore(d, i % 2 ? "2017-06-01_080000" : "2017-06-02_080000", base.addSecs(i)).ok;
    return false;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2, which keeps it apart from a failed step (1).
    if (argc != 3)
        return 2;
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString dir = QString::fromLocal8Bit(argv[2]) + '/';
    // The loop never ends by itself; it stops on a failing step or when killed. A number is
    // printed only after its step has returned true, and the flush pushes it out at once, so a
    // kill cannot lose a run that was reported as completed.
    for (int i = 0;; ++i) {
        if (!step(kind, dir, i)) {
            std::fprintf(stderr, "%s %d failed\n", argv[1], i);
            return 1;
        }
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
