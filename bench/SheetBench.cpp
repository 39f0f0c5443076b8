// The sheet of every field of a registry of 20 000 workers: written as CSV and as XLSX, and
// each read back cell by cell as an import reads it, side by side.
#include "ArchiveGenerator.h"

#include "archive/SheetFile.h"
#include "output/FullExport.h"
#include "output/SheetExport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Set once in main before any benchmark runs: the generated registry, and the CSV and XLSX files
// that the export benchmarks rewrite on each iteration and the read benchmarks read.
QString archivePath, csvPath, xlsxPath;

// Each iteration exports every worker again over the same file, so the last size stays as the
// "bytes" counter. The CSV and XLSX variants differ only in the path passed in.
void exportFile(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const SheetWriter::Export e = FullExport::write(SheetExport::workers(), archivePath, path);
        // A failed export reports the exporter's own message as the benchmark's error rather than
        // a timing.
        if (!e.written)
            state.SkipWithError(qPrintable(e.error));
        // Keeps the row count in use, so the export is not optimised away.
        benchmark::DoNotOptimize(e.rows);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void readFile(benchmark::State &state, const QString &path)
{
    // Sheet 0 is read row by row and only the cells are counted. The callback returns true for
    // every row.
    for (auto _ : state) {
        qint64 cells = 0;
        QString error;
        if (!SheetFile::read(
                path, 0,
                [&](int, const SheetFile::Row &row) {
                    cells += row.size();
                    return true;
                },
                &error))
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(cells);
    }
}

void exportCsv(benchmark::State &state)
{
    exportFile(state, csvPath);
}
void exportXlsx(benchmark::State &state)
{
    exportFile(state, xlsxPath);
}
void readCsv(benchmark::State &state)
{
    readFile(state, csvPath);
}
void readXlsx(benchmark::State &state)
{
    readFile(state, xlsxPath);
}

}

BENCHMARK(exportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(exportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(readCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(readXlsx)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    archivePath = dir.filePath(QStringLiteral("Dipendenti.pro"));
    csvPath = dir.filePath(QStringLiteral("tutti.csv"));
    xlsxPath = dir.filePath(QStringLiteral("tutti.xlsx"));
    QString error;
    // The registry is generated only when the temporary folder exists. Either failure ends the run
    // with status 1 before any benchmark runs.
    if (!dir.isValid() || !ArchiveGenerator::writeWorkers(archivePath, 20000, 20240101, &error)) {
        std::fprintf(stderr, "cannot write the registry: %s\n", qPrintable(error));
        return 1;
    }
    // The files the readers read exist before the first of them runs.
    FullExport::write(SheetExport::workers(), archivePath, csvPath);
    // Results are not checked here: a failed export shows up later as an error in the read
    // benchmarks.
    FullExport::write(SheetExport::workers(), archivePath, xlsxPath);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
