#include "MixedCards.h"

#include "archive/ArchiveFile.h"
#include "settings/Backup.h"
#include "settings/FolderLock.h"
#include "settings/LeftBehind.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <map>
#include <memory>

// Several programs on one data folder at once, each doing at random what people do (saving
// new cards and stored ones, reading, finding, pay summaries, exports, imports, backups,
// restores), one of them killed now and then and another started, everything checked
// against what each program reported done. VELTARO_MIXED_SECONDS sets how long each seed
// runs (a longer run: 3600, in rounds of two minutes with the seeds that follow,
// QTEST_FUNCTION_TIMEOUT raised to match); VELTARO_MIXED_SEED replays one.
namespace {

constexpr int Programs = 5;
// A longer run is made of rounds, each on a new folder with the next seed, so the archive
// and the log stay the size of one round.
constexpr int RoundSeconds = 120;

int seconds()
{
    const int s = qEnvironmentVariableIntValue("VELTARO_MIXED_SECONDS");
    return s > 0 ? s : 25;
}

struct Write {
    qint64 begun = 0, done = 0;   // done 0: never reported
    qint64 serial = 0, id = 0, version = 0, previous = 0, position = 0;
    bool append = false, conflict = false;   // append: a new card, appended or imported
    QString kind;
};

struct Summary {
    qint64 start, end, total, lines;
};

// What the programs wrote to the log so far.
struct Log {
    std::vector<Write> writes;
    std::vector<Summary> summaries;
    QStringList faults;
    QMap<QString, int> operations;

    static Log read(const QString &path)
    {
        QFile f(path);
        Log log;
        if (!f.open(QIODevice::ReadOnly))
            return log;
        const QByteArray all = f.readAll();
        std::map<std::pair<qint64, qint64>, size_t> begun;   // (id, version) -> write
        for (const QByteArray &line : all.left(all.lastIndexOf('\n') + 1).split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() < 3)
                continue;
            const auto at = [&](int i) { return i < w.size() ? w.at(i).toLongLong() : 0; };
            if (w[0] == "B") {
                Write x;
                x.begun = at(1);
                x.serial = at(2);
                x.append = w[3] == "append" || w[3] == "import";
                x.kind = QString::fromUtf8(w[3]);
                x.id = at(4);
                x.version = at(5);
                x.previous = at(6);
                begun[{x.id, x.version}] = log.writes.size();
                log.writes.push_back(x);
            } else if (w[0] == "A" || w[0] == "C") {
                const auto it = begun.find({at(4), at(5)});
                if (it == begun.end()) {
                    log.faults << QString::fromUtf8("reported without a beginning: " + line);
                    continue;
                }
                Write &x = log.writes[it->second];
                x.done = at(1);
                x.conflict = w[0] == "C";
                x.position = at(6);
                ++log.operations[x.append ? x.kind + QString::fromLatin1(x.kind == "import" ? " (cards)" : "")
                                          : QString::fromLatin1(x.conflict ? "rewrite refused" : "rewrite")];
            } else if (w[0] == "T") {
                log.summaries.push_back({at(1), at(2), at(4), at(5)});
                ++log.operations[QStringLiteral("riepilogo")];
            } else if (w[0] == "D") {
                ++log.operations[QString::fromUtf8(w.value(3))];
            } else if (w[0] == "F") {
                log.faults << QString::fromUtf8(line);
            }
        }
        return log;
    }
};

// The whole cards of an archive, read as any reader reads them.
std::vector<QByteArray> cards(const QString &path, qint64 *bytes = nullptr)
{
    std::vector<QByteArray> out;
    ArchiveFile a(path, MixedCards::Size);
    a.scan([&](qint64, const char *card) {
        out.emplace_back(card, MixedCards::Size);
        return true;
    });
    if (bytes)
        *bytes = QFileInfo(path).size();
    return out;
}

}

class TestMixedWorkload : public QObject
{
    Q_OBJECT

    struct Program {
        std::unique_ptr<QProcess> process;
        qint64 serial = 0;
    };

    QString m_data, m_log;
    quint32 m_seed = 0;
    qint64 m_nextSerial = 1;
    std::vector<Program> m_programs;
    QSet<qint64> m_killed;   // serials of the programs killed

    void start(std::vector<Program>::iterator where)
    {
        where->serial = m_nextSerial++;
        where->process = std::make_unique<QProcess>();
        where->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        where->process->start(MIXED_CHILD_PATH, {m_data, m_log, VELTARO_CLI_PATH, QString::number(m_seed),
                                                 QString::number(where->serial)});
        QVERIFY(where->process->waitForStarted());
    }

    // Every card the programs reported written is in the archive as they wrote it, or as a
    // write under way when its program was killed left it, and nothing else is there.
    void checkArchive(const Log &log, const std::vector<QByteArray> &now, qint64 checkedAt, bool final)
    {
        std::map<qint64, qint64> positionOf;   // id -> position in the archive
        for (size_t i = 0; i < now.size(); ++i) {
            const MixedCards::Seen s = MixedCards::read(now[i]);
            QVERIFY2(s.whole, qPrintable(QStringLiteral("card %1 torn").arg(i + 1)));
            QVERIFY2(positionOf.emplace(s.id, qint64(i + 1)).second, qPrintable(QStringLiteral("card %1 twice").arg(s.id)));
        }
        std::map<qint64, std::vector<const Write *>> rewrites;   // by id
        QSet<qint64> appended;
        for (const Write &w : log.writes) {
            if (w.append) {
                appended.insert(w.id);
                if (w.done && w.done < checkedAt)
                    QVERIFY2(positionOf.count(w.id) && (w.position == 0 || positionOf[w.id] == w.position),
                             qPrintable(QStringLiteral("card %1 reported at %2 missing").arg(w.id).arg(w.position)));
            } else {
                rewrites[w.id].push_back(&w);
            }
        }
        for (const auto &[id, at] : positionOf)
            QVERIFY2(appended.contains(id), qPrintable(QStringLiteral("card %1 never written").arg(id)));
        // An import is all or none: the cards of one sheet (numbered together, in fours) are
        // all in the archive or none is.
        std::map<qint64, std::pair<int, int>> sheets;   // sheet -> cards begun, cards present
        for (const Write &w : log.writes)
            if (w.kind == QLatin1String("import")) {
                auto &[begun, present] = sheets[w.id / 4];
                ++begun;
                present += int(positionOf.count(w.id));
            }
        if (final)
            for (const auto &[sheet, counts] : sheets)
                QVERIFY2(counts.second == 0 || counts.second == counts.first,
                         qPrintable(QStringLiteral("import of cards %1..: %2 of %3").arg(sheet * 4).arg(counts.second).arg(counts.first)));
        if (!final)
            return;
        // Saves form one chain per card: each wrote over the version it had loaded. The card
        // holds the chain's last reported version, or a save under way from a program killed.
        for (const auto &[id, at] : positionOf) {
            const auto &list = rewrites[id];
            const auto from = [&](qint64 v) {
                std::vector<const Write *> next;
                for (const Write *w : list)
                    if (w->previous == v && !w->conflict)
                        next.push_back(w);
                return next;
            };
            // Reaches a reported save from v through saves of killed programs?
            std::function<bool(qint64, int)> leadsOn = [&](qint64 v, int depth) {
                for (const Write *w : from(v))
                    if ((w->done && !w->conflict) || (depth < 8 && m_killed.contains(w->serial) && leadsOn(w->version, depth + 1)))
                        return true;
                return false;
            };
            qint64 last = 0;
            for (bool moved = true; moved;) {
                moved = false;
                for (const Write *w : from(last))
                    if ((w->done && !w->conflict) || (m_killed.contains(w->serial) && !w->done && leadsOn(w->version, 0))) {
                        last = w->version;
                        moved = true;
                        break;
                    }
            }
            const qint64 holds = MixedCards::read(now[size_t(at - 1)]).version;
            bool allowed = holds == last;
            for (const Write *w : from(last))
                allowed = allowed || (w->version == holds && !w->done && m_killed.contains(w->serial));
            QVERIFY2(allowed, qPrintable(QStringLiteral("card %1 holds version %2, last reported %3").arg(id).arg(holds).arg(last)));
        }
        // Each pay summary added up the first cards of the archive at one moment: at least
        // those reported before it began, at most those begun before it ended.
        std::vector<qint64> prefix{0};
        for (const QByteArray &c : now)
            prefix.push_back(prefix.back() + MixedCards::amount(MixedCards::read(c).id));
        for (const Summary &s : log.summaries) {
            qint64 least = 0, most = 0;
            for (const Write &w : log.writes)
                if (w.append) {
                    least += w.done && w.done < s.start;
                    most += w.begun < s.end;
                }
            const bool fits = s.lines >= least && s.lines <= most && s.lines < qint64(prefix.size())
                              && prefix[size_t(s.lines)] == s.total;
            QVERIFY2(fits, qPrintable(QStringLiteral("summary of %1 cards totals %2 (%3..%4 cards)")
                                          .arg(s.lines)
                                          .arg(s.total)
                                          .arg(least)
                                          .arg(most)));
        }
    }

    struct Totals {
        QMap<QString, int> operations;
        int kills = 0, checkpoints = 0, rounds = 0;
        qint64 cards = 0;
    };

    void round(quint32 seed, int secs, Totals &totals)
    {
        m_seed = seed;
        m_killed.clear();
        m_programs.clear();
        m_nextSerial = 1;
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        m_data = dir.path() + QStringLiteral("/dati/");
        m_log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(m_data));
        QFile(m_log).open(QIODevice::WriteOnly);
        const QString archive = m_data + QLatin1String(MixedCards::Archive);
        {
            ArchiveFile a(archive, MixedCards::Size);
            QVERIFY(a.openOrCreate());
        }
        m_programs.resize(Programs);
        for (auto p = m_programs.begin(); p != m_programs.end(); ++p)
            start(p);
        const qint64 until = MixedCards::now() + qint64(secs) * 1000000000;
        qint64 nextCheck = MixedCards::now() + 3000000000LL;
        int kills = 0, checkpoints = 0;
        bool failed = false;
        auto finish = qScopeGuard([&] {
            QFile(dir.path() + QStringLiteral("/stop")).open(QIODevice::WriteOnly);
            for (Program &p : m_programs)
                if (p.process && !p.process->waitForFinished(30000))
                    ::kill(-pid_t(p.process->processId()), SIGKILL);
            if (failed || QTest::currentTestFailed())
                qWarning("mixed workload failed while the programs ran with seed %u (VELTARO_MIXED_SEED=%u VELTARO_MIXED_SECONDS=%d replays it)",
                         seed, seed, secs);
        });
        while (MixedCards::now() < until) {
            QThread::msleep(100 + random.bounded(700));
            for (Program &p : m_programs)
                if (p.process->state() == QProcess::NotRunning) {
                    failed = true;
                    QFAIL(qPrintable(QStringLiteral("program %1 ended by itself (%2)").arg(p.serial).arg(p.process->exitCode())));
                }
            if (random.bounded(3) == 0) {
                const auto victim = m_programs.begin() + random.bounded(Programs);
                // The program and whatever it started; itself alone if it has not made its group yet.
                ::kill(-pid_t(victim->process->processId()), SIGKILL);
                ::kill(pid_t(victim->process->processId()), SIGKILL);
                victim->process->waitForFinished();
                m_killed.insert(victim->serial);
                ++kills;
                start(victim);
            }
            if (MixedCards::now() >= nextCheck) {
                // The archive after the moment and before the log: every card reported done
                // before the moment is in it, and every card in it has begun in the log.
                const qint64 at = MixedCards::now();
                const std::vector<QByteArray> now = cards(archive);
                checkArchive(Log::read(m_log), now, at, false);
                if (QTest::currentTestFailed())
                    return;
                ++checkpoints;
                nextCheck = MixedCards::now() + 3000000000LL;
            }
        }
        finish.dismiss();
        QFile(dir.path() + QStringLiteral("/stop")).open(QIODevice::WriteOnly);
        for (Program &p : m_programs)
            QVERIFY2(p.process->waitForFinished(60000) && p.process->exitCode() == 0,
                     qPrintable(QStringLiteral("program %1 did not end well").arg(p.serial)));

        // The next start: alone in the folder, it sweeps what the killed programs left, then
        // takes its backup; the next save opens the archive.
        {
            FolderLock alone;
            QVERIFY(alone.acquire(m_data, FolderLock::Kind::Exclusive));
            LeftBehind::sweep(m_data);
            QCOMPARE(Backup::finishInterrupted(m_data), QString());
            QVERIFY(Backup::run(m_data, QDateTime::currentDateTime().addDays(1)).status != Backup::Outcome::Failed);
            ArchiveFile a(archive, MixedCards::Size);
            QVERIFY(a.openOrCreate());
        }
        const Log log = Log::read(m_log);
        for (const QString &f : log.faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(log.faults.isEmpty(), qPrintable(QStringLiteral("seed %1: %2 faults").arg(seed).arg(log.faults.size())));
        qint64 bytes = 0;
        const std::vector<QByteArray> now = cards(archive, &bytes);
        QCOMPARE(bytes, qint64(now.size()) * MixedCards::Size);
        checkArchive(log, now, MixedCards::now(), true);
        if (QTest::currentTestFailed()) {
            qWarning("mixed workload failed in the final check with seed %u (VELTARO_MIXED_SEED=%u VELTARO_MIXED_SECONDS=%d replays it)",
                     seed, seed, secs);
            return;
        }
        // Every backup holds whole cards, each where the archive has it.
        const QVector<Backup::Entry> backups = Backup::list(m_data);
        QVERIFY(!backups.isEmpty());
        for (const Backup::Entry &b : backups) {
            const std::vector<QByteArray> copy = cards(Backup::folder(m_data) + b.name + QLatin1Char('/') + MixedCards::Archive);
            QVERIFY(copy.size() <= now.size());
            for (size_t i = 0; i < copy.size(); ++i) {
                const MixedCards::Seen s = MixedCards::read(copy[i]);
                QVERIFY2(s.whole && s.id == MixedCards::read(now[i]).id,
                         qPrintable(QStringLiteral("backup %1, card %2").arg(b.name).arg(i + 1)));
            }
        }
        // Nothing half written is left: no temporary file, journal, part of a copy.
        const QStringList left = QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                 + QDir(Backup::folder(m_data)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &f : left)
            QVERIFY2(!f.startsWith(QLatin1Char('.')) && !f.contains(QStringLiteral(".~")), qPrintable(f));

        QStringList counts;
        int total = 0;
        for (auto it = log.operations.cbegin(); it != log.operations.cend(); ++it) {
            counts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
            total += it.value();
        }
        qInfo("seed %u, %d s, %d programs: %d operations (%s), %d kills, %d checkpoints, %zu cards, %lld backups",
              seed, secs, Programs, total, qPrintable(counts.join(QStringLiteral(", "))), kills, checkpoints,
              now.size(), qint64(backups.size()));
        for (auto it = log.operations.cbegin(); it != log.operations.cend(); ++it)
            totals.operations[it.key()] += it.value();
        totals.kills += kills;
        totals.checkpoints += checkpoints;
        totals.cards += qint64(now.size());
        ++totals.rounds;
    }

private slots:
    void mixed_data()
    {
        QTest::addColumn<quint32>("seed");
        if (const int s = qEnvironmentVariableIntValue("VELTARO_MIXED_SEED"); s > 0)
            QTest::newRow("replay") << quint32(s);
        else
            for (quint32 s : {20170615u, 31415926u})
                QTest::newRow(qPrintable(QString::number(s))) << s;
    }

    void mixed()
    {
        QFETCH(quint32, seed);
        Totals totals;
        for (int left = seconds(), r = 0; left > 0; ++r) {
            const int secs = qMin(left, RoundSeconds);
            round(seed + quint32(r), secs, totals);
            if (QTest::currentTestFailed())
                return;
            left -= secs;
        }
        if (totals.rounds < 2)
            return;
        QStringList counts;
        int total = 0;
        for (auto it = totals.operations.cbegin(); it != totals.operations.cend(); ++it) {
            counts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
            total += it.value();
        }
        qInfo("in all: seeds %u..%u, %d s, %d rounds: %d operations (%s), %d kills, %d checkpoints, %lld cards", seed,
              seed + quint32(totals.rounds) - 1, seconds(), totals.rounds, total, qPrintable(counts.join(QStringLiteral(", "))),
              totals.kills, totals.checkpoints, totals.cards);
    }
};

QTEST_MAIN(TestMixedWorkload)
#include "TestMixedWorkload.moc"
