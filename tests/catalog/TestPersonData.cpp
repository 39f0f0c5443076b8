#include "archive/ArchiveFile.h"
#include "catalog/Anonymiser.h"
#include "catalog/PersonData.h"
#include "framework/Clock.h"
#include "framework/FileOps.h"
#include "support/CliRun.h"

#include "PersonFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

// Everything the archives hold about one person, and the anonymisation of a former worker.
namespace {
using CliRun::cli;

const QDate Today(2026, 12, 12);

QStringList found(const PersonData::Result &r)
{
    QStringList out;
    for (const PersonData::Match &m : r.matches)
        out << PersonData::cells(r, m).mid(0, 3).join('\t');
    out.sort();
    return out;
}

PersonData::Result findPerson(const QString &folder)
{
    return PersonData::find(folder, PersonData::resolve(folder, PersonFolder::Code));
}

// The cards of the plan that the user confirms: all of them, young ones included.
QSet<int> all(const Anonymiser::Plan &plan)
{
    QSet<int> every;
    for (int i = 0; i < plan.cards.size(); ++i)
        every.insert(i);
    return every;
}

Anonymiser::Outcome anonymise(const QString &folder, bool confirmYoung = true)
{
    const Anonymiser::Plan plan = Anonymiser::plan(folder, findPerson(folder), 10, Today);
    return Anonymiser::apply(folder, plan, confirmYoung ? all(plan) : QSet<int>{}, QDateTime(Today, QTime(10, 0)),
                             QStringLiteral("ufficio@pc"));
}

bool containsFolded(const QByteArray &bytes, const QString &text)
{
    return bytes.toLower().contains(text.toLatin1().toLower());
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(f.filePath(), QDir(to).filePath(f.fileName())));
}

// Record n of an archive's bytes.
QByteArray record(const QMap<QString, QByteArray> &archives, const QString &file, int n)
{
    const int size = PersonFolder::recordSize(file);
    return archives.value(file).mid((n - 1) * size, size);
}

// Each card of `now` is whole, either as it was or as the finished anonymisation left it.
void checkWholeCards(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &now,
                     const QMap<QString, QByteArray> &after)
{
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const int size = PersonFolder::recordSize(it.key());
        QCOMPARE(it->size(), before.value(it.key()).size());
        for (int n = 1; n * size <= it->size(); ++n) {
            const QByteArray card = record(now, it.key(), n);
            QVERIFY2(card == record(before, it.key(), n) || card == record(after, it.key(), n),
                     qPrintable(it.key() + " " + QString::number(n)));
        }
    }
}

// The closing lines of the pay summary and the months of the statistics, for every year.
QStringList totals(const QString &folder)
{
    QStringList out;
    for (const QString &year : {QStringLiteral("2014"), QStringLiteral("2024")}) {
        const QString log = QDir(folder).filePath(year + ".lav");
        const CliRun::Run summary = cli({"riepilogo", log, "--dal", "01/01/" + year, "--al", "31/12/" + year});
        const CliRun::Run stats = cli({"statistiche", log});
        const QStringList lines = summary.out.trimmed().split('\n');
        out << QString::number(lines.size()) << lines.mid(lines.size() - 2) << stats.out;
    }
    return out;
}

}

class TestPersonData : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString folder;

private slots:
    void initTestCase()
    {
        Clock::setToday(Today);
        folder = dir.filePath("dati");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(PersonFolder::write(folder));
    }

    // By codice fiscale in the worker card and the logs of every year; by name in the shift
    // tables (full and short forms), a project and another worker's note; never the
    // namesake's own cards, nor "Grossi Anna" or "Rossini A.".
    void everyCardOfThePersonAndNoOther()
    {
        const PersonData::Result r = findPerson(folder);
        QVERIFY(r.ok);
        QCOMPARE(r.person.fullName(), QString("Rossi Anna"));
        QCOMPARE(found(r), PersonFolder::expectedMatches());
        for (const PersonData::Match &m : r.matches) {
            const QString file = r.archives.at(m.archive).fileName;
            if (file == "2014.prg")
                QCOMPARE(m.fields, QStringList({"Responsabile", "Recapito"}));
            if (file == "2014.set")
                QCOMPARE(m.fields, QStringList({"Lun01", "Mar02"}));
            if (file == "Dipendenti.pro") {
                QCOMPARE(m.attachments.size(), 1);
                QCOMPARE(m.attachments.first().size, qint64(10));
            }
        }
        // Without a worker card the name comes from --nome; the command line says the same.
        const CliRun::Run run = cli({"persona", PersonFolder::Code.toLower(), "--cartella", folder});
        QCOMPARE(run.code, 0);
        QStringList lines;
        for (const QString &l : run.out.trimmed().split('\n'))
            lines << l.section('\t', 0, 2);
        lines.sort();
        QCOMPARE(lines, PersonFolder::expectedMatches());
        QVERIFY(run.out.contains("Dipendenti.pro\t2\tcodice fiscale\tCognome,Nome,CodFisc,"));
    }

    void nameGivenWithoutWorkerCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("matches");
        QTest::newRow("no name: the codice fiscale only") << QString() << 0;
        QTest::newRow("surname first") << "Rossi Anna" << 5;
        QTest::newRow("comma after the surname") << "Rossi, Anna" << 5;
    }
    void nameGivenWithoutWorkerCard()
    {
        QFETCH(QString, name);
        QFETCH(int, matches);
        // Someone with no worker card and no card of their own, known by the name given: the
        // cards that name them, and only by name.
        const PersonData::Person p = PersonData::resolve(folder, "XXXXXX00X00X000X", name);
        QCOMPARE(PersonData::find(folder, p).matches.size(), matches);
    }

    // With no worker card, the newest work card that carries the code names the person, the
    // code read as the registry reads it: blanks of any kind and the case of letters aside.
    void codeOfAWorkCardNamesThePerson_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("named");
        const QString code = PersonFolder::Code;
        QTest::newRow("as typed") << code << code << true;
        QTest::newRow("small letters and blanks") << "RSSNNA 80A41"
                                                  << " rssnna 80a41" << true;
        QTest::newRow("tab and non-breaking blank") << "RSSNNA80A41" << QString("RSSNNA\t80A41") + QChar(0xA0) << true;
        QTest::newRow("another code") << code << "RSSNNA80A41H501Y" << false;
        QTest::newRow("one letter more") << code.left(15) << code << false;
        QTest::newRow("one letter less") << code << code.left(15) << false;
    }
    void codeOfAWorkCardNamesThePerson()
    {
        QFETCH(QString, asked);
        QFETCH(QString, stored);
        QFETCH(bool, named);
        QTemporaryDir logs;
        using RecordFiles::make;
        QVERIFY(RecordFiles::write(
            QDir(logs.path()).filePath("2024.lav"),
            {make(WorkRecord::layout(), {{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"CodFisc", PersonFolder::OtherCode}}),
             make(WorkRecord::layout(), {{"Cognome", "Rossi"}, {"Nome", "Anna"}, {"CodFisc", stored}})}));
        const PersonData::Person p = PersonData::resolve(logs.path(), asked);
        QVERIFY(p.readError.isEmpty());
        QCOMPARE(p.fullName(), named ? QString("Rossi Anna") : QString());
    }

    void jsonHoldsEveryField()
    {
        const PersonData::Result r = findPerson(folder);
        const QJsonObject root = QJsonDocument::fromJson(PersonData::json(r, folder, Today)).object();
        QCOMPARE(root["persona"].toObject()["codice_fiscale"].toString(), PersonFolder::Code);
        const QJsonArray cards = root["schede"].toArray();
        QCOMPARE(cards.size(), r.matches.size());
        for (int i = 0; i < cards.size(); ++i) {
            const QJsonObject card = cards[i].toObject();
            const PersonData::Match &m = r.matches.at(i);
            const SearchEverywhere::Archive &a = r.archives.at(m.archive);
            const RecordLayout &layout = a.kind->layout();
            const QJsonArray fields = card["campi"].toArray();
            const int reserved = a.fileName.endsWith(".set") ? 1 : 0;
            QCOMPARE(fields.size(), layout.count() - reserved);
            for (const QJsonValue &v : fields) {
                const QJsonObject f = v.toObject();
                QVERIFY(!f["didascalia"].toString().isEmpty());
                QCOMPARE(f["valore"].toString(), Record::load(layout.field(layout.indexOf(f["campo"].toString())), m.bytes.constData()));
            }
        }
        // Written as a file by the command line, accents in UTF-8.
        const QString file = dir.filePath("persona.json");
        QCOMPARE(cli({"persona", PersonFolder::Code, "--cartella", folder, "--json", file}).code, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("Luned\xc3\xac"));
        QCOMPARE(QJsonDocument::fromJson(bytes).object()["schede"].toArray().size(), r.matches.size());
    }

    // The printed report, read back from the PDF, lists the same cards under their archives.
    void printedReportReadsBack()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        const QString pdf = dir.filePath("persona.pdf");
        QProcess program;
        program.start(VELTARO_CLI_PATH, {"persona", PersonFolder::Code, "--cartella", folder, "--pdf", pdf});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(page.contains("Codice fiscale: " + PersonFolder::Code));
        QVERIFY(page.contains("Cartella dei dati: " + QDir::toNativeSeparators(folder)));
        static const QRegularExpression archive("\\((\\S+\\.(?:pro|ore|set|prg|lav))\\)\\s*$"),
            card("^\\s*n\\. (\\d+)\\s+per (codice fiscale|nome|recapito)");
        QStringList read;
        QString file;
        for (const QString &line : page.split('\n')) {
            if (const auto m = archive.match(line); m.hasMatch())
                file = m.captured(1);
            else if (const auto c = card.match(line); c.hasMatch())
                read << file + '\t' + c.captured(1) + '\t' + c.captured(2);
        }
        read.sort();
        QCOMPARE(read, PersonFolder::expectedMatches());
    }

    // After the anonymisation the person's cards hold none of the former data, their files
    // are gone, every other card is as it was and every total is the same.
    void anonymisedLeavesNoTraceAndSameTotals()
    {
        const QString work = dir.filePath("anonimizza");
        copyFolder(folder, work);
        const QMap<QString, QByteArray> before = PersonFolder::archives(work);
        const QStringList totalsBefore = totals(work);
        const PersonData::Result r = findPerson(work);
        const Anonymiser::Outcome done = anonymise(work);
        QVERIFY2(done.ok, qPrintable(done.error));
        QCOMPARE(done.written, QStringList({"2014.lav: 2", "2014.ore: 1", "2014.prg: 1", "2014.set: 1", "2024.lav: 1",
                                            "Dipendenti.pro: 1"}));
        const QMap<QString, QByteArray> after = PersonFolder::archives(work);
        QSet<QString> matched;
        for (const PersonData::Match &m : r.matches)
            matched.insert(r.archives.at(m.archive).fileName + '/' + QString::number(m.card));
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const int size = PersonFolder::recordSize(it.key());
            QCOMPARE(it->size(), before.value(it.key()).size());
            for (int n = 1; n * size <= it->size(); ++n) {
                const QByteArray card = record(after, it.key(), n);
                if (!matched.contains(it.key() + '/' + QString::number(n))) {
                    QCOMPARE(card, record(before, it.key(), n));
                    continue;
                }
                for (const QString &former : PersonFolder::formerData())
                    QVERIFY2(!containsFolded(card, former), qPrintable(it.key() + " " + QString::number(n) + " " + former));
                QVERIFY(card.contains("ANONIMO-0001"));
            }
            // What only the person had is nowhere in the archives.
            for (const QString &former : {PersonFolder::Code, PersonFolder::Iban, PersonFolder::Address, PersonFolder::Email})
                QVERIFY(!containsFolded(*it, former));
        }
        // Hours, amounts, dates and codes stay: the totals too, the person's lines renamed.
        QCOMPARE(totals(work), totalsBefore);
        QVERIFY(cli({"riepilogo", work + "/2014.lav", "--dal", "01/01/2014", "--al", "31/12/2014"}).out.contains("ANONIMO-0001"));
        QCOMPARE(Record::load(WorkRecord::layout().field(WorkRecord::layout().indexOf("TotDovuto")),
                              record(after, "2014.lav", 1).constData()),
                 QString("60,00"));
        // The person's own files are removed, the project's is not.
        QVERIFY(!QFile::exists(work + "/cv-rossi.pdf"));
        QVERIFY(!QFile::exists(work + "/ricevuta-rossi.pdf"));
        QVERIFY(QFile::exists(work + "/progetto.pdf"));
        // One register line, with nothing of the former data; the next person is 0002.
        QFile reg(work + "/Registro-anonimizzazioni.txt");
        QVERIFY(reg.open(QIODevice::ReadOnly));
        const QByteArray line = reg.readAll();
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.startsWith("12/12/2026 10:00\tufficio@pc\tANONIMO-0001\t"));
        for (const QString &former : PersonFolder::formerData())
            QVERIFY(!containsFolded(line, former));
        QVERIFY(!QFile::exists(work + "/" + Anonymiser::PendingName));
        QCOMPARE(Anonymiser::pseudonymFor(work, PersonFolder::OtherCode), QString("ANONIMO-0002"));
        // A backup was taken first; it still holds the data until removed on request.
        QVERIFY(!Anonymiser::backupNotice(work).isEmpty());
        QVERIFY(Anonymiser::removeBackups(work).isEmpty());
        QVERIFY(Anonymiser::backupNotice(work).isEmpty());
    }

    // Cards younger than the term stay as they are unless confirmed, and the refusal says
    // which and why; the dry run of the command line writes nothing.
    void youngCardsLeftUnlessConfirmed()
    {
        const QString work = dir.filePath("giovani");
        copyFolder(folder, work);
        const QMap<QString, QByteArray> before = PersonFolder::archives(work);
        const CliRun::Run dry = cli({"anonimizza", PersonFolder::Code, "--prova", "--cartella", work});
        QCOMPARE(dry.code, 0);
        QVERIFY(dry.out.contains("\"Rossi Anna\" -> \"ANONIMO-0001\""));
        QVERIFY(dry.out.contains("DA CONFERMARE"));
        QCOMPARE(PersonFolder::archives(work), before);
        QVERIFY(!QFile::exists(work + "/Registro-anonimizzazioni.txt"));
        QVERIFY(!QDir(work + "/Backup").exists());

        // The cards found only by name are left out on request, as a namesake's would be.
        const CliRun::Run run =
            cli({"anonimizza", PersonFolder::Code, "--cartella", work, "--termine", "10", "--solo-codice-fiscale"});
        QCOMPARE(run.code, int(Cli::ExitNegative));
        QVERIFY(run.err.contains("2024.lav), scheda n. 1: del 02/02/2024: il termine di conservazione di 10 anni scade il "
                                 "02/02/2034"));
        // The worker card is as young as the newest work.
        QVERIFY(run.err.contains("(Dipendenti.pro), scheda n. 2: del 02/02/2024"));
        const QMap<QString, QByteArray> after = PersonFolder::archives(work);
        QCOMPARE(record(after, "2024.lav", 1), record(before, "2024.lav", 1));
        QCOMPARE(record(after, "Dipendenti.pro", 2), record(before, "Dipendenti.pro", 2));
        QVERIFY(record(after, "2014.lav", 1) != record(before, "2014.lav", 1));
        QCOMPARE(record(after, "2014.ore", 1), record(before, "2014.ore", 1));
        QVERIFY(QFile::exists(work + "/cv-rossi.pdf"));
        // Confirmed one by one, the young cards follow later under the same pseudonym.
        const CliRun::Run confirmed =
            cli({"anonimizza", PersonFolder::Code, "--cartella", work, "--nome", "Rossi Anna", "--conferma",
                 "2024.lav:1,Dipendenti.pro:2", "--elimina-copie"});
        QCOMPARE(confirmed.code, 0);
        QVERIFY(record(PersonFolder::archives(work), "2024.lav", 1).contains("ANONIMO-0001"));
        QVERIFY(record(PersonFolder::archives(work), "2014.ore", 1).contains("ANONIMO-0001"));
        QVERIFY(!QFile::exists(work + "/" + Anonymiser::PendingName));
        QVERIFY(!QDir(work + "/Backup").exists() || QDir(work + "/Backup").isEmpty());
    }

    void refusedArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::newRow("no codice fiscale") << QStringList{"persona"} << 2 << "indicare un solo codice fiscale";
        QTest::newRow("two of them") << QStringList{"persona", "AA", "BB"} << 2 << "indicare un solo codice fiscale";
        QTest::newRow("unknown option") << QStringList{"persona", "AA", "--anno=2014"} << 2 << "opzione sconosciuta: --anno";
        QTest::newRow("term not a number") << QStringList{"anonimizza", "AA", "--termine=dieci"} << 2 << "termine non valido";
        QTest::newRow("confirming a card not in the list")
            << QStringList{"anonimizza", PersonFolder::Code, "--prova", "--conferma=2014.lav:3"} << 2
            << "--conferma: scheda non tra quelle da modificare: 2014.lav:3";
        QTest::newRow("folder missing") << QStringList{"persona", "AA", "--cartella=/nessuna/cartella"} << 3
                                        << "cartella dei dati non trovata";
    }
    void refusedArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        if (!args.contains("--cartella=/nessuna/cartella"))
            args << "--cartella" << folder;
        const QMap<QString, QByteArray> before = PersonFolder::archives(folder);
        const CliRun::Run run = cli(args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QCOMPARE(PersonFolder::archives(folder), before);
    }

    // A write failing at any step leaves every card whole, old or new, and running it again
    // finishes the job under the same pseudonym.
    void failureAtAnyStepIsFinishedByRunningAgain()
    {
        const QString reference = dir.filePath("riferimento");
        copyFolder(folder, reference);
        FileOps::Test::reset();
        QVERIFY(anonymise(reference).ok);
        const int calls = FileOps::Test::calls();
        QVERIFY(calls > 5);
        const QMap<QString, QByteArray> before = PersonFolder::archives(folder), after = PersonFolder::archives(reference);
        for (int k = 1; k <= calls; ++k) {
            const QString work = dir.filePath(QString("guasto-%1").arg(k));
            copyFolder(folder, work);
            FileOps::Test::reset();
            FileOps::Test::failCall(k, EIO);
            anonymise(work);
            FileOps::Test::disarm();
            checkWholeCards(before, PersonFolder::archives(work), after);
            QVERIFY2(anonymise(work).ok, qPrintable(QString::number(k)));
            QCOMPARE(PersonFolder::archives(work), after);
            QVERIFY(!QFile::exists(work + "/" + Anonymiser::PendingName));
            QDir(work).removeRecursively();
        }
    }

    // Killed at any moment, the same.
    void killedAnywhereIsFinishedByRunningAgain()
    {
        const QString reference = dir.filePath("riferimento-kill");
        copyFolder(folder, reference);
        QVERIFY(anonymise(reference).ok);
        const QMap<QString, QByteArray> before = PersonFolder::archives(folder), after = PersonFolder::archives(reference);
        for (int trial = 0; trial < 20; ++trial) {
            const QString work = dir.filePath(QString("ucciso-%1").arg(trial));
            copyFolder(folder, work);
            QProcess child;
            child.start(ANONYMISER_CHILD_PATH, {work, PersonFolder::Code});
            QVERIFY(child.waitForStarted());
            QThread::usleep(QRandomGenerator::global()->bounded(500, 40000));
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished();
            // A card rewrite cut short is finished by the next opening, as every writer does.
            for (const QString &name : before.keys()) {
                ArchiveFile file(work + "/" + name, PersonFolder::recordSize(name));
                QVERIFY(file.openOrCreate() && file.close());
            }
            checkWholeCards(before, PersonFolder::archives(work), after);
            QVERIFY(anonymise(work).ok);
            QCOMPARE(PersonFolder::archives(work), after);
            QDir(work).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestPersonData)
#include "TestPersonData.moc"
