// Search and sort over a generated worker archive, against reading the file once.
//   find_bench [--cards=N] [--keep=FILE] plus the usual --benchmark_* options, e.g.
//   find_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "archive/Find.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerRecord.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// Set by --cards=N before the archive is generated.
int cards = 20000;
// How many listed lines each search touches per iteration, standing for one screenful.
constexpr qsizetype ScreenRows = 50;
QString archivePath;

// A seeded archive of plausible cards: names drawn from short lists, so that filters find
// a realistic share of them, and long free-text fields as users fill them.
void generate(const QString &path, int count)
{
    // Surnames from stems and endings (a few hundred, as in a large registry), first names
    // from a short list: most names recur a few times, as they do in real registers.
    static const char *const stems[] = {"Ross", "Russ", "Ferr", "Espos", "Bianch", "Rom", "Colomb", "Ricc",
                                        "Marin", "Grec", "Brun", "Gall", "Cont", "De Luc", "Mancin", "Cost",
                                        "Giord", "Rizz", "Lombard", "Morett", "Gross", "Barbier", "Font",
                                        "Santor", "Marian", "Rinald", "Carus", "Leon", "Long", "Gentil",
                                        "Martinell", "Vitál", "Serr", "Coppol", "De Angel", "D'Amic"};
    // Each surname is a stem plus an ending, 36 × 10 = 360 combinations at most.
    static const char *const endings[] = {"i", "o", "a", "elli", "etti", "ini", "oni", "ucci", "ato", "ese"};
    static const char *const names[] = {"Mario", "Luca", "Giulia", "Francesca", "Marco", "Anna", "Paolo", "Sara",
                                        "Andrea", "Chiara", "Giuseppe", "Elena", "Nicolò", "Lucia", "Matteo",
                                        "Alessandro", "Federica", "Davide", "Valentina", "Simone", "Martina",
                                        "Stefano", "Silvia", "Lorenzo", "Roberta", "Fabio", "Ilaria", "Michele",
                                        "Laura", "Antonio", "Giorgia", "Riccardo", "Serena", "Emanuele", "Alessia",
                                        "Daniele", "Paola", "Tommaso", "Beatrice", "Gabriele"};
    static const char *const jobs[] = {"Istruttore", "Educatore", "Animatore", "Segreteria", "Tecnico",
                                       "Coordinatore", "Custode"};
    // A fixed seed, so every run builds the same archive for a given card count.
    std::mt19937 rng(20170531);
    // Modulo the array length picks an entry; std::size works because each list is a real array,
    // not a pointer.
    const auto pick = [&](const auto &list) { return QString::fromUtf8(list[rng() % std::size(list)]); };
    const auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('0' + int(rng() % 10));
        return s;
    };
    const auto words = [&](int n) {
        static const char *const w[] = {"disponibile", "lunedì", "mercoledì", "venerdì", "mattina", "pomeriggio",
                                        "sera", "patente", "B", "auto", "propria", "tuta", "scarpe", "badge",
                                        "chiavi", "corso", "sicurezza", "primo", "soccorso", "aggiornato"};
        QString s;
        for (int i = 0; i < n; ++i)
            s += QString::fromUtf8(w[rng() % std::size(w)]) + QLatin1Char(' ');
        return s;
    };
    Record r(WorkerRecord::layout());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray all;
    // All cards are gathered in one buffer, sized up front to count times the record size, and
    // written with a single call.
    all.reserve(qsizetype(count) * r.bytes().size());
    for (int i = 0; i < count; ++i) {
        // Clearing the buffer per card leaves no stale bytes from a longer previous text.
        r.bytes().fill('\0');
        r.set("Cognome", pick(stems) + pick(endings));
        r.set("Nome", pick(names));
        // Only two digits vary, so at most 100 distinct codes recur across the archive.
        r.set("CodFisc", QStringLiteral("RSSMRA%1A01H501Z").arg(digits(2)));
        r.set("Iva", digits(11));
        r.set("Recapito", QStringLiteral("3%1").arg(digits(9)));
        r.set("Codice", pick(jobs));
        r.set("Categoria", QStringLiteral("Cat. %1").arg(rng() % 5));
        r.set("Familiari", words(12));
        r.set("Prodotti", words(8));
        r.set("Acquisto", rng() % 2 ? QStringLiteral("Tempo determinato") : QStringLiteral("Collaborazione"));
        r.set("Note", words(20));
        r.set("Qualifiche", words(15));
        // Expiry dates as dd/mm/20yy with the day capped at 28 and years 2015 to 2020.
        r.set("Scadenza", QStringLiteral("%1/%2/20%3").arg(1 + rng() % 28, 2, 10, QLatin1Char('0')).arg(1 + rng() % 12, 2, 10, QLatin1Char('0')).arg(15 + rng() % 6));
        r.set("Preavviso", QString::number(rng() % 60));
        r.set("Totale", QStringLiteral("1200,00"));
        r.set("Rata", QStringLiteral("100,00"));
        // Both attachment fields get a long path followed by four words.
        for (const char *a : {"File01", "Desc01"})
            r.set(a, QStringLiteral("/home/ufficio/documenti/contratti/") + words(4));
        all += r.bytes();
    }
    f.write(all);
}

// The same raw-read baseline in 128 KiB chunks, comparing the searches with one read of the file.
void readFile(benchmark::State &state)
{
    std::vector<char> buffer(128 << 10);
    for (auto _ : state) {
        const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY);
        qint64 total = 0;
        for (ssize_t r; (r = ::read(fd, buffer.data(), buffer.size())) > 0;)
            total += r;
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

// Turns each field name and text into a filter through the layout's field index, then times
// Find::search; a failed read marks the benchmark as skipped with an error.
void search(benchmark::State &state, const QVector<QPair<QString, QString>> &typed)
{
    const RecordLayout &layout = WorkerRecord::layout();
    QVector<Find::Filter> filters;
    for (const auto &[field, text] : typed)
        filters.append({layout.indexOf(field), text});
    qsizetype listed = 0;
    for (auto _ : state) {
        const Find::Listing l = Find::search(archivePath, layout, filters, WorkerFind::line());
        if (!l.ok)
            state.SkipWithError("archive not readable");
        listed = l.lines.size();
        // The list turns into text only the rows on screen: count a screenful of them.
        for (qsizetype i = 0; i < std::min<qsizetype>(listed, ScreenRows); ++i)
            benchmark::DoNotOptimize(l.lines.at(i));
    }
    // Reports how many lines the last search listed.
    state.counters["lines"] = double(listed);
}

void allCards(benchmark::State &state) { search(state, {}); }
// Lower-case "ross" against surnames built from the "Ross" stem.
void surname(benchmark::State &state) { search(state, {{"Cognome", "ross"}}); }
void threeFilters(benchmark::State &state)
{
    search(state, {{"Cognome", "R"}, {"Note", "sicurezza"}, {"Familiari", "Sera "}});
}
// The generated notes come only from the word list, and none of its words contains "xyz".
void notesFilter(benchmark::State &state) { search(state, {{"Note", "xyz"}}); }
void contracts(benchmark::State &state)
{
    for (auto _ : state) {
        // The generated Scadenza years, 2015 to 2020, lie on both sides of the 31 May 2017
        // reference date.
        const WorkerFind::Expiring e = WorkerFind::expiring(archivePath, QDate(2017, 5, 31));
        for (qsizetype i = 0; i < std::min<qsizetype>(e.listing.lines.size(), ScreenRows); ++i)
            benchmark::DoNotOptimize(e.listing.lines.at(i));
    }
}

}

// With repetitions, "min" is the figure to compare on a machine shared with other work.
double fastest(const std::vector<double> &v)
{
    // v must not be empty.
    return *std::min_element(v.begin(), v.end());
}
// Each benchmark reports in milliseconds and, with repetitions, adds a "min" statistic to those
// the library computes.
#define FIND_BENCHMARK(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest)
FIND_BENCHMARK(readFile);
FIND_BENCHMARK(allCards);
FIND_BENCHMARK(surname);
FIND_BENCHMARK(threeFilters);
FIND_BENCHMARK(notesFilter);
FIND_BENCHMARK(contracts);

int main(int argc, char **argv)
{
    QString keep;
    std::vector<char *> rest;
    // Strips --cards= and --keep= before the benchmark library sees the arguments; argv[0] and
    // every other argument pass through in order.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--cards=", 8) == 0)
            cards = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--keep=", 7) == 0)
            keep = QString::fromLocal8Bit(argv[i] + 7);
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir dir;
    // With --keep the archive goes to the given path and outlives the run; otherwise it sits in
    // the temporary directory and is removed with it.
    archivePath = keep.isEmpty() ? dir.filePath(WorkerRecord::fileName()) : keep;
    // Generation happens before Initialize, outside every timed loop.
    generate(archivePath, cards);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
