/*
 * Checks the import of spreadsheet and CSV files into the program's fixed-size record archives,
 * through SheetImport's steps in order: preview reads the titles, guess proposes a mapping, check
 * builds a Plan of rows and problems, and write applies it. The tests build cards or sheets in
 * temporary folders, import them, and compare the archive's raw records field by field against the
 * source. They also cover per-row errors and warnings, duplicate handling, saved mappings,
 * cancelling, and the command-line importer. Every test function runs with today fixed by init, so
 * date checks give the same result on any day.
 */
#include "catalog/SheetImport.h"

#include "archive/ArchiveFile.h"
#include "checks/CodFiscCheck.h"
#include "framework/Clock.h"
#include "output/FullExport.h"
#include "output/SheetExport.h"
#include "projects/ProjectRecord.h"
#include "settings/Backup.h"
#include "settings/ProgramFolder.h"
#include "support/CliRun.h"
#include "support/RecordFiles.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using RecordFiles::Fields;
using Severity = SheetImport::Problem::Severity;

// A file that cannot be opened reads as an empty array, so records() then yields no slices instead
// of the test stopping here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this helper when they fail, so the calling test still goes
// on and usually fails at its next comparison.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A codice fiscale whose check character is right, told apart by n.
QString taxCode(int n)
{
    // The first fifteen characters are a fixed prefix plus n modulo 100 as two digits: n = 3
    // appends "03", and n = 103 gives the same code as 3.
    const QString first = QStringLiteral("RSSMRA80A01H5") + QString::number(n % 100).rightJustified(2, QLatin1Char('0'));
    // checkCharacter returns an optional that is read directly, so the prefix must be one it gives
    // a character for.
    return first + *CodFiscCheck::checkCharacter(first);
}

QString repeated(const QString &piece, int size)
{
    // Repeats the piece enough times to pass size, then cuts it: piece "ab" with size 5 gives
    // 5/2+1 = 3 copies, "ababab", cut to "ababa".
    return piece.repeated(size / piece.size() + 1).left(size);
}

// Four worker cards; the even ones fill the optional fields and the odd ones leave them empty, so
// one import covers both filled and blank values.
QList<Record> workerCards()
{
    QList<Record> cards;
    for (int i = 0; i < 4; ++i) {
        // Card 0's surname is five copies of a ten-character piece, 50 characters that end in a
        // blank; trimmed, it keeps 49 accented characters with apostrophes.
        Fields f = {{"Cognome", i == 0 ? repeated("Dell'Òrtì ", 50).trimmed() : "Dell'Òrto " + QString::number(i)},
                    {"Nome", QString::fromUtf8("Zoë")},
                    {"CodFisc", taxCode(i)},
                    {"Decorrenza", "01/01/2024"},
                    {"Scadenza", "31/12/2024"},
                    {"Preavviso", QString::number(30 + i)},
                    {"Totale", "1234,56"},
                    {"Rata", "12,3456"}};
        if (i % 2 == 0)   // every other card keeps its optional fields empty
            f += Fields{{"Sesso", "F"},
                        {"DataNasc", "01/02/1980"},
                        {"ProvNasc", "MI"},
                        {"Iva", "12345678903"},
                        {"Iban", "IT60X0542811101000000123456"},
                        {"Qualifiche", repeated(QString::fromUtf8("àèéìòù "), 250)},
                        {"Note", "Nota; con \"virgolette\" e € "}};
        cards << RecordFiles::make(WorkerRecord::layout(), f);
    }
    return cards;
}

// Three project cards; cards 0 and 2 add values that are hard to carry through a sheet: blanks at
// both ends, CRLF line breaks inside a field, and a field filled to its last byte.
QList<Record> projectCards()
{
    QList<Record> cards;
    for (int i = 0; i < 3; ++i) {
        Fields f = {{"Nome", QString::fromUtf8("Progetto è ") + QString::number(i)},
                    {"Codice", "P-" + QString::number(i)},
                    {"DataInizio", "01/03/2024"},
                    {"DataScade", "30/11/2024"},
                    {"CostoPrev", "15000,50"},
                    {"Responsabile", QString::fromUtf8("Anna Bianchì")}};
        if (i != 1)
            f += Fields{{"Ambito", " con spazi ai lati "},
                        {"Descrizione", repeated(QString::fromUtf8("ç"), 251)},   // the field to its last byte
                        {"Fasi", "uno\r\ndue\r\n"},
                        {"Terminato", QString::fromUtf8("Sì")},
                        {"TotMembri", "3"},
                        {"TotCosti", "0,1234"}};
        cards << RecordFiles::make(ProjectRecord::layout(), f);
    }
    return cards;
}

QList<Record> workCards()
{
    QList<Record> cards;
    // Three work cards dated 01/03, 02/03 and 03/03/2024, since arg(i + 1) fills the day after its
    // leading zero.
    for (int i = 0; i < 3; ++i) {
        Fields f = {{"Cognome", QString::fromUtf8("Nicolò")},
                    {"Nome", QString::fromUtf8("Àlvaro")},
                    {"CodFisc", taxCode(i)},
                    {"Data", QStringLiteral("0%1/03/2024").arg(i + 1)},
                    {"Attivita", repeated(QString::fromUtf8("Attività "), 250)},
                    {"DaOre", "08"},
                    {"DaMin", "30"},
                    {"AOre", "12"},
                    {"AMin", "00"},
                    {"OraInizio", "08:30"},
                    {"OraFine", "12:00"}};
        // Card 1 leaves the totals empty, so blank amount fields must also survive the round trip.
        if (i != 1)
            f += Fields{{"TotOre", "3,5"}, {"CompensoOra", "10,00"}, {"TotDovuto", "35,00"}, {"Incompleto", "No"}};
        cards << RecordFiles::make(WorkRecord::layout(), f);
    }
    return cards;
}

// Cuts the file into consecutive slices of size bytes and drops a shorter tail: 2 × 4043 + 10
// bytes with size 4043 give two slices.
QList<QByteArray> records(const QString &path, int size)
{
    const QByteArray all = readAll(path);
    QList<QByteArray> out;
    for (qsizetype at = 0; at + size <= all.size(); at += size)
        out << all.mid(at, size);
    return out;
}

// Follows the same steps a user takes: read the titles, take the guessed mapping, set how many
// words of a joined name form the surname, then check with no progress callback.
std::optional<SheetImport::Plan> checked(const QString &archive, const QString &file,
                                         const SheetImport::Options &options = {}, int surnameWords = 1)
{
    const auto head = SheetImport::preview(file, 0, 0);
    if (!head)
        return std::nullopt;
    // The archive kind comes from the target's file name, so the same sheet maps differently for
    // "Dipendenti.pro" and "2024.lav".
    SheetImport::Mapping m = SheetImport::guess(ArchiveKinds::forFile(archive), head->titles);
    m.surnameWords = surnameWords;
    QString error;
    auto plan = SheetImport::check(archive, file, 0, m, options, {}, &error);
    // Check failures are logged with their reason, so a failed QVERIFY(plan) in the caller still
    // shows why.
    if (!plan)
        qWarning("%s", qPrintable(error));
    return plan;
}

// The problems of one row as "column|severity|text" lines.
QStringList problemsOf(const SheetImport::Plan &plan, int row)
{
    QStringList out;
    for (const SheetImport::Problem &p : plan.problems)
        if (p.row == row)
            out << QStringLiteral("%1|%2|%3").arg(p.column, p.severity == Severity::Error ? "E" : "W", p.text);
    return out;
}

QByteArray csv(const QStringList &rows)
{
    // Rows are joined with CRLF and end with a CRLF, which the byte replacements in
    // cellsBecomeStoredValues depend on.
    return "\xEF\xBB\xBF" + rows.join("\r\n").toUtf8() + "\r\n";
}

}

class TestSheetImport : public QObject
{
    Q_OBJECT

private slots:
    // Fixing today at 15 June 2024 makes the 2024 contract dates current and lets a "Prossima
    // scadenza" of 01/01/2023 count as earlier than allowed; cleanup passes an invalid date after
    // each test.
    void init() { Clock::setToday(QDate(2024, 6, 15)); }
    void cleanup() { Clock::setToday(QDate()); }

    // Every field of every card, exported and imported into an empty archive, comes back as
    // it was, card for card.
    void roundTrip_data()
    {
        // Each row pairs an archive file name, whose name selects the archive kind, with its cards
        // and an export format.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QList<Record>>("cards");
        QTest::addColumn<QString>("format");
        for (const char *format : {"csv", "xlsx"}) {
            QTest::addRow("workers, %s", format) << "Dipendenti.pro" << workerCards() << format;
            QTest::addRow("projects, %s", format) << "2024.prg" << projectCards() << format;
            QTest::addRow("work log, %s", format) << "2024.lav" << workCards() << format;
        }
    }

    // Exports every card with FullExport, checks the file against an empty archive of the same
    // name in another folder, writes it, and compares each stored field with the card it came
    // from.
    void roundTrip()
    {
        QFETCH(QString, archive);
        QFETCH(QList<Record>, cards);
        QFETCH(QString, format);
        QTemporaryDir from, to;
        const QString source = from.filePath(archive);
        QVERIFY(RecordFiles::write(source, cards));
        // The returned sheet is dereferenced below, so forArchive must recognise each archive name
        // used in the data rows.
        const SheetWriter::Sheet *sheet = SheetExport::forArchive(source);
        const QString file = from.filePath("tutti." + format);
        QVERIFY(FullExport::write(*sheet, source, file).written);

        const QString target = to.filePath(archive);
        const auto plan = checked(target, file);
        QVERIFY(plan);
        QVERIFY2(plan->problems.isEmpty(), qPrintable(SheetImport::report(*plan)));
        // The target starts empty, so no row can be a duplicate and every card must be counted for
        // adding.
        QCOMPARE(plan->toAdd, int(cards.size()));
        const SheetImport::Outcome done = SheetImport::write(*plan, {});
        QVERIFY2(done.ok, qPrintable(done.error));
        QCOMPARE(done.added, int(cards.size()));

        const RecordLayout &layout = cards.first().layout();
        const QList<QByteArray> stored = records(target, layout.size());
        QCOMPARE(stored.size(), cards.size());
        for (int c = 0; c < cards.size(); ++c)
            for (const RecordLayout::Field &f : layout.fields())
                QVERIFY2(Record::load(f, stored.at(c).constData()) == cards.at(c).get(f.name),
                         qPrintable(QStringLiteral("card %1, %2: «%3»").arg(c + 1).arg(f.name, Record::load(f, stored.at(c).constData()))));
    }

    // The same every-field file opened in an office suite (Italian settings) and saved as
    // XLSX or ODS: dates and amounts become date and number cells, and still the same cards.
    void filesMadeByAnOfficeSuite_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QList<Record>>("cards");
        QTest::addColumn<QString>("format");
        for (const char *format : {"xlsx", "ods"}) {
            QTest::addRow("workers, %s", format) << "Dipendenti.pro" << workerCards() << format;
            QTest::addRow("projects, %s", format) << "2024.prg" << projectCards() << format;
            QTest::addRow("work log, %s", format) << "2024.lav" << workCards() << format;
        }
    }

    // Takes the CSV export through the installed office suite to get the cell types such a program
    // writes, and skips the test where no "soffice" is found on the path.
    void filesMadeByAnOfficeSuite()
    {
        QFETCH(QString, archive);
        QFETCH(QList<Record>, cards);
        QFETCH(QString, format);
        const QString office = QStandardPaths::findExecutable("soffice");
        if (office.isEmpty())
            QSKIP("no office suite here");
        QTemporaryDir from, to;
        const QString source = from.filePath(archive);
        QVERIFY(RecordFiles::write(source, cards));
        QVERIFY(FullExport::writeCsv(*SheetExport::forArchive(source), source, from.filePath("tutti.csv")).written);
        QProcess convert;
        // Points the suite's user profile into the temporary folder and converts headless; the
        // input-filter options string is passed as it stands.
        convert.start(office, {"-env:UserInstallation=file://" + from.filePath("profilo"), "--headless",
                               "--infilter=CSV:59,34,76,1,,1040", "--convert-to", format, "--outdir", from.path(),
                               from.filePath("tutti.csv")});
        // Waits up to 180000 ms, three minutes; the existence check afterwards shows the
        // converter's standard error if no file came out.
        QVERIFY(convert.waitForFinished(180000));
        const QString file = from.filePath("tutti." + format);
        QVERIFY2(QFileInfo::exists(file), convert.readAllStandardError().constData());

        const QString target = to.filePath(archive);
        const auto plan = checked(target, file);
        QVERIFY(plan);
        QVERIFY2(plan->problems.isEmpty(), qPrintable(SheetImport::report(*plan)));
        QVERIFY(SheetImport::write(*plan, {}).ok);
        const RecordLayout &layout = cards.first().layout();
        const QList<QByteArray> stored = records(target, layout.size());
        QCOMPARE(stored.size(), cards.size());
        for (int c = 0; c < cards.size(); ++c)
            for (const RecordLayout::Field &f : layout.fields())
                QVERIFY2(Record::load(f, stored.at(c).constData()) == cards.at(c).get(f.name),
                         qPrintable(QStringLiteral("card %1, %2: «%3»").arg(c + 1).arg(f.name, Record::load(f, stored.at(c).constData()))));
    }

    // One file per archive with a row failing each check: the report names row and column,
    // warnings let a row in, errors refuse it, and a refused file writes nothing.
    void everyCheckHasItsRow_data()
    {
        // Each case changes one cell of the good row; its expectation is "column|E or W|text",
        // where the text only has to appear within the problem's message.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("good");
        // column, value, expected "column|E or W|part of the text"; an empty expectation: no problem
        QTest::addColumn<QList<QStringList>>("cases");
        // The tax-code case keeps the first fifteen characters of taxCode(1) and puts a different
        // final letter, "B" if the right one is "A" and "A" otherwise, which must give only a
        // warning.
        QTest::newRow("workers")
            << "Dipendenti.pro"
            << "Cognome;Nome;Codice fiscale;Data di nascita;Partita IVA;IBAN;Sesso;Compenso totale;Data assunzione;Prossima scadenza;Giorni di preavviso;Note"
            << "Rossi;Maria;" + taxCode(1) + ";01/02/1980;12345678903;IT60X0542811101000000123456;F;1.234,56;01/01/2024;31/12/2024;30;nota"
            << QList<QStringList>{
                   {"Data di nascita", "31/02/1980", "Data di nascita|E|data non valida «31/02/1980»"},
                   {"Data di nascita", "1980-02-01", ""},
                   {"Data di nascita", "2/1/1980", ""},
                   {"Compenso totale", "12,34567", "Compenso totale|E|troppi decimali"},
                   {"Compenso totale", "dodici", "Compenso totale|E|importo non valido"},
                   {"Giorni di preavviso", "3O", "Giorni di preavviso|E|solo cifre"},
                   {"Sesso", "M1", "Sesso|E|solo lettere"},
                   {"Codice fiscale", taxCode(1).left(15) + (taxCode(1).endsWith('A') ? "B" : "A"), "Codice fiscale|W|carattere di controllo"},
                   {"Partita IVA", "12345678904", "Partita IVA|W|partita IVA"},
                   {"IBAN", "IT61X0542811101000000123456", "IBAN|W|IBAN"},
                   {"Note", QString(251, 'x'), "Note|E|251 caratteri, il campo ne contiene al massimo 250"},
                   {"Nome", QString::fromUtf8("Łucja"), "Nome|E|«Ł»"},
                   {"Cognome", "", "Cognome|E|manca il valore"},
                   {"Prossima scadenza", "01/01/2023", "Prossima scadenza|E|anteriore"},
               };
        // The case setting "Alle ore" to 7, before a start of 8, expects its error under "Dalle
        // ore", not under the changed column.
        QTest::newRow("work log") << "2024.lav"
                                  << "Data prestazione;Cognome;Nome;Codice fiscale;Attività svolta;Dalle ore;Alle ore;Totale ore;Compenso orario"
                                  << "01/03/2024;Rossi;Maria;" + taxCode(1) + ";Pulizie;8;12;4;10"
                                  << QList<QStringList>{
                                         {"Totale ore", "tre", "Totale ore|E|ore non valide"},
                                         {"Dalle ore", "25", "Dalle ore|E|orario non valido"},
                                         {"Alle ore", "7", "Dalle ore|E|"},   // before the start
                                         {"Compenso orario", "10,001", "Compenso orario|E|troppi decimali"},
                                         {"Codice fiscale", "", "Codice fiscale|E|codice fiscale del lavoratore"},
                                     };
    }

    // Writes the title row, the good row as row 2, and case i as row i + 3, then checks where each
    // problem lands, that a refused plan writes nothing, and that a partial write adds the
    // accepted rows.
    void everyCheckHasItsRow()
    {
        QFETCH(QString, archive);
        QFETCH(QString, header);
        QFETCH(QString, good);
        QFETCH(QList<QStringList>, cases);
        QTemporaryDir dir;
        const QStringList titles = header.split(';');
        QStringList rows = {header, good};
        for (int i = 0; i < cases.size(); ++i) {
            const QStringList &c = cases.at(i);
            QStringList cells = good.split(';');
            // A worker of its own: not taken for the first row's.
            if (const qsizetype code = titles.indexOf("Codice fiscale"); code >= 0 && archive == "Dipendenti.pro")
                cells[code] = taxCode(10 + i);
            cells[titles.indexOf(c.at(0))] = c.at(1);
            rows << cells.join(';');
        }
        const QString file = dir.filePath("righe.csv");
        put(file, csv(rows));
        const QString target = dir.filePath(archive);
        // Stores one card so the archive exists with known bytes to compare against; a kind
        // without its own layout falls back to the worker layout.
        const Record stored = RecordFiles::make(ArchiveKinds::forFile(target).layout ? *ArchiveKinds::forFile(target).layout
                                                                                     : WorkerRecord::layout(),
                                                {{"Cognome", "Già"}, {"Nome", "Qui"}});
        QVERIFY(RecordFiles::write(target, {stored}));
        const QByteArray before = readAll(target);

        const auto plan = checked(target, file);
        QVERIFY(plan);
        QVERIFY2(problemsOf(*plan, 2).isEmpty(), qPrintable(problemsOf(*plan, 2).join('\n')));
        int errors = 0;
        for (int i = 0; i < cases.size(); ++i) {
            const QStringList found = problemsOf(*plan, i + 3);
            const QString expected = cases.at(i).at(2);
            if (expected.isEmpty()) {
                QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
                continue;
            }
            // Each case row changes one cell, so each expected error means exactly one refused
            // row, while warnings let the row through.
            errors += expected.contains("|E|");
            // "Nome|E|«Ł»" splits into where = "Nome|E|", which must begin the problem line, and
            // text = "«Ł»", which it must contain.
            const QString where = expected.section('|', 0, 1) + '|';
            const QString text = expected.section('|', 2);
            bool hit = false;
            for (const QString &f : found)
                hit = hit || (f.startsWith(where) && f.contains(text));
            QVERIFY2(hit, qPrintable(QStringLiteral("row %1: %2 not in\n%3").arg(i + 3).arg(expected, found.join('\n'))));
        }
        QCOMPARE(plan->refused, errors);
        // The row count includes the good row, so it is one more than the number of cases.
        QCOMPARE(plan->rows, int(cases.size()) + 1);
        QVERIFY(SheetImport::report(*plan).contains(QStringLiteral("Riga 3, «%1»").arg(cases.first().at(0))));

        // Without the partial option a plan with refused rows must leave the archive byte for byte
        // as it was and make no Backup folder.
        const SheetImport::Outcome refused = SheetImport::write(*plan, {});
        QVERIFY(!refused.ok);
        QCOMPARE(readAll(target), before);
        QVERIFY(!QFileInfo::exists(dir.filePath("Backup")));

        SheetImport::Options partial;
        partial.partial = true;
        const SheetImport::Outcome written = SheetImport::write(*plan, partial);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(written.added, plan->toAdd);
        // The archive held exactly one card before, so its size times 1 + toAdd is the length
        // after the accepted rows are appended.
        QCOMPARE(readAll(target).size(), before.size() * (1 + plan->toAdd));
        QVERIFY(!written.backup.isEmpty());
        // The backup is a folder under "Backup" next to the archive, named by written.backup and
        // holding a copy of the archive file.
        QVERIFY(QFileInfo::exists(dir.filePath("Backup/" + written.backup + "/" + archive)));
        QVERIFY(SheetImport::notice(written).contains(written.backup));
    }

    // Values as the card stores them, whatever form the sheet holds them in; a number cell is
    // read as the sheet shows it, never through a sum of binary fractions.
    void cellsBecomeStoredValues()
    {
        const ArchiveKind workers = ArchiveKinds::named("lavoratori");
        QTemporaryDir dir;
        // Covers a joined surname and name, an ISO date, a thousands separator, a dot as decimal
        // point, a lowercase sex letter and a lowercase IBAN with blanks.
        put(dir.filePath("a.csv"), csv({"Cognome e nome;Data di nascita;Compenso totale;Importo rata;Sesso;IBAN",
                                        "De Luca Anna Maria;1980-02-01;1.234,56;1234.5;f;it60 x054 2811 1010 0000 0123 456",
                                        "Rossi Bianchi Maria;2/1/80;1234,5600;0,5;;"}));
        const QString target = dir.filePath("Dipendenti.pro");
        QVERIFY(RecordFiles::write(target, {}));
        const auto head = SheetImport::preview(dir.filePath("a.csv"), 0, 5);
        QVERIFY(head);
        QCOMPARE(head->rows.size(), 2);
        // The title row is row 1, so the two data rows are numbered 2 and 3.
        QCOMPARE(head->rowNumbers, (QVector<int>{2, 3}));
        SheetImport::Mapping m = SheetImport::guess(workers, head->titles);
        QCOMPARE(m.columns, (QStringList{SheetImport::surnameAndName, "DataNasc", "Totale", "Rata", "Sesso", "Iban"}));
        // With two surname words, a four-word joined name splits two and two, and a three-word one
        // keeps two words as surname and one as name.
        m.surnameWords = 2;
        SheetImport::Options options;
        const auto plan = SheetImport::check(target, dir.filePath("a.csv"), 0, m, options);
        QVERIFY(plan);
        // The contract dates are needed to save a card.
        QCOMPARE(plan->refused, 2);
        QVERIFY(problemsOf(*plan, 2).join('\n').contains("Data assunzione|E|manca il valore"));

        // Adds the three contract columns to the title and to each row by replacing text ending in
        // CRLF; this depends on the exact line endings that csv() writes.
        put(dir.filePath("b.csv"), readAll(dir.filePath("a.csv")).replace("Importo rata;Sesso;IBAN", "Importo rata;Sesso;IBAN;Data assunzione;Prossima scadenza;Giorni di preavviso").replace("0123 456\r\n", "0123 456;01/01/2024;31/12/2024;0\r\n").replace("0,5;;\r\n", "0,5;;;01/01/2024;31/12/2024;0\r\n"));
        const auto ok = checked(target, dir.filePath("b.csv"), options, 2);
        QVERIFY(ok);
        QCOMPARE(ok->refused, 0);
        QCOMPARE(ok->writes.size(), 2);
        Record a(WorkerRecord::layout()), b(WorkerRecord::layout());
        // recordBytes builds a planned write into bytes of the given record length, which Record
        // then reads by field.
        a.bytes() = SheetImport::recordBytes(ok->writes.at(0), 4043);
        b.bytes() = SheetImport::recordBytes(ok->writes.at(1), 4043);
        QCOMPARE(a.get("Cognome"), "De Luca");
        QCOMPARE(a.get("Nome"), "Anna Maria");
        QCOMPARE(a.get("DataNasc"), "01/02/1980");
        QCOMPARE(a.get("Totale"), "1234,56");
        // "1234.5" is stored as "1234,50", and "1.234,56" loses its thousands separator, so
        // amounts are stored with a comma and two decimals.
        QCOMPARE(a.get("Rata"), "1234,50");
        QCOMPARE(a.get("Sesso"), "F");
        QCOMPARE(a.get("Iban"), "IT60X0542811101000000123456");
        QCOMPARE(b.get("Cognome"), "Rossi Bianchi");
        QCOMPARE(b.get("Nome"), "Maria");
        // "2/1/80" gets padded day and month and a four-digit year, 1980.
        QCOMPARE(b.get("DataNasc"), "02/01/1980");
        // "1234,5600" becomes "1234,56": the extra decimal places are zeros, so no "troppi
        // decimali" error is raised.
        QCOMPARE(b.get("Totale"), "1234,56");
        QCOMPARE(b.get("Rata"), "0,50");

        // Number and date cells, as a workbook holds them.
        SheetFile::Cell sum;
        sum.kind = SheetFile::Cell::Kind::Number;
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet the cell must read "0,3", and 3331234567.0
        // must give plain digits with no decimals or exponent.
        sum.number = 0.1 + 0.2;
        QCOMPARE(SheetImport::cellText(sum), "0,3");
        sum.number = 1234.56;
        QCOMPARE(SheetImport::cellText(sum), "1234,56");
        sum.number = 3331234567.0;
        QCOMPARE(SheetImport::cellText(sum), "3331234567");
        SheetFile::Cell day;
        day.kind = SheetFile::Cell::Kind::Date;
        day.date = QDate(2024, 3, 1);
        QCOMPARE(SheetImport::cellText(day), "01/03/2024");
    }

    // A worker already in the registry, or twice in the file: left as it is by default; with
    // Update the stored card takes the file's values and keeps the fields without a column,
    // unless someone changed it since the check.
    void duplicatesSkipOrUpdate()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("Dipendenti.pro");
        // The stored card has category "A" and note "vecchia"; the file has no Note column, so an
        // update must keep that note.
        const Fields base = {{"Cognome", "Rossi"}, {"Nome", "Maria"}, {"CodFisc", taxCode(1)}, {"Categoria", "A"}, {"Note", "vecchia"}, {"Decorrenza", "01/01/2024"}, {"Scadenza", "31/12/2024"}, {"Preavviso", "0"}};
        QVERIFY(RecordFiles::write(target, {RecordFiles::make(WorkerRecord::layout(), base)}));
        const QByteArray before = readAll(target);
        const QString file = dir.filePath("d.csv");
        // Row 2 repeats the stored tax code in lowercase and rows 3 and 4 share a new one, so
        // skipping sets aside row 2 against the archive and row 4 against row 3.
        put(file, csv({"Cognome;Nome;Codice fiscale;Categoria;Data assunzione;Prossima scadenza;Giorni di preavviso",
                       "Rossi;Maria;" + taxCode(1).toLower() + ";B;01/01/2024;31/12/2024;0",
                       "Verdi;Luca;" + taxCode(2) + ";C;01/01/2024;31/12/2024;0",
                       "Verdi;Luca;" + taxCode(2) + ";D;01/01/2024;31/12/2024;0"}));

        const auto skip = checked(target, file);
        QVERIFY(skip);
        QCOMPARE(skip->toAdd, 1);
        QCOMPARE(skip->skipped, 2);
        QVERIFY(problemsOf(*skip, 2).join('\n').contains("Codice fiscale|W|"));
        QVERIFY(problemsOf(*skip, 4).join('\n').contains("riga 3"));
        const SheetImport::Outcome skipped = SheetImport::write(*skip, {});
        QVERIFY2(skipped.ok, qPrintable(skipped.error));
        // The stored card is left untouched, and the new worker is written from row 3, the first
        // of the file's pair, with category "C".
        QCOMPARE(records(target, 4043).first(), before);
        QCOMPARE(Record::load(WorkerRecord::layout().field(WorkerRecord::layout().indexOf("Categoria")), records(target, 4043).at(1).constData()), "C");

        SheetImport::Options update;
        update.duplicates = SheetImport::Duplicates::Update;
        const auto plan = checked(target, file, update);
        QVERIFY(plan);
        // After the first write both codes are in the archive, so with Update nothing is added and
        // both stored cards are updated.
        QCOMPARE(plan->toAdd, 0);
        QCOMPARE(plan->toUpdate, 2);
        const SheetImport::Outcome updated = SheetImport::write(*plan, update);
        QVERIFY2(updated.ok, qPrintable(updated.error));
        QCOMPARE(updated.updated, 2);
        const QList<QByteArray> now = records(target, 4043);
        QCOMPARE(now.size(), 2);
        Record first(WorkerRecord::layout()), second(WorkerRecord::layout());
        first.bytes() = now.at(0);
        second.bytes() = now.at(1);
        // Mapped fields take the file's values while the unmapped Note keeps the stored text.
        QCOMPARE(first.get("Categoria"), "B");
        QCOMPARE(first.get("Note"), "vecchia");
        QCOMPARE(second.get("Categoria"), "D");   // the file's last row for the code

        // Changed by someone else between the check and the write: not overwritten.
        const auto again = checked(target, file, update);
        QVERIFY(again);
        // Changes the first stored card after the check, standing in for another user, so the
        // write must detect it and leave that card alone.
        Record other = first;
        other.set("Note", "cambiata intanto");
        ArchiveFile a(target, 4043);
        QVERIFY(a.openOrCreate());
        QVERIFY(a.writeRecord(1, other.bytes()));
        a.close();
        const SheetImport::Outcome late = SheetImport::write(*again, update);
        QVERIFY(late.ok);
        QCOMPARE(late.updated, 1);
        // The changed card is refused with one problem, the other card is still updated, and the
        // archive keeps the other user's bytes.
        QCOMPARE(late.refused, 1);
        QCOMPARE(late.problems.size(), 1);
        QCOMPARE(records(target, 4043).at(0), other.bytes());
        QVERIFY(SheetImport::notice(late).contains("modificata da un altro utente"));
    }

    // The program's own worksheet of the work log comes back as far as its columns go: the
    // joined name split at the blank chosen, the times parted into their boxes, the amounts
    // from number cells.
    void worksheetExportImports()
    {
        QTemporaryDir from, to;
        const QString source = from.filePath("2024.lav");
        const QList<Record> cards = workCards();
        QVERIFY(RecordFiles::write(source, cards));
        const QString file = from.filePath("Lavori.xls");
        // Exports the work log in the program's own worksheet layout, as opposed to the
        // every-field export used in roundTrip.
        QVERIFY(SheetWriter::exportArchive(SheetExport::workLog(), source, file).written);
        const QString target = to.filePath("2024.lav");
        const auto plan = checked(target, file);
        QVERIFY(plan);
        QVERIFY2(plan->problems.isEmpty(), qPrintable(SheetImport::report(*plan)));
        QVERIFY(SheetImport::write(*plan, {}).ok);
        const QList<QByteArray> stored = records(target, WorkRecord::Size);
        QCOMPARE(stored.size(), cards.size());
        QStringList carried;
        // Collects the fields that the worksheet's columns carry, then adds the four time boxes,
        // which must be rebuilt from the exported times.
        for (const SheetWriter::Column &c : SheetExport::workLog().columns)
            for (const SheetWriter::Piece &p : c.pieces)
                if (p.field)
                    carried << p.field;
        carried << "DaOre"
                << "DaMin"
                << "AOre"
                << "AMin";
        for (int c = 0; c < cards.size(); ++c) {
            Record r(WorkRecord::layout());
            r.bytes() = stored.at(c);
            for (const QString &f : std::as_const(carried))
                QVERIFY2(r.get(f) == cards.at(c).get(f), qPrintable(QStringLiteral("card %1, %2: «%3»").arg(c + 1).arg(f, r.get(f))));
            QCOMPARE(r.get("Note"), "");   // no column: empty, as a new card's
        }
    }

    // A mapping saved under a name comes back as it was; a file of columns names fields by
    // name or caption, and a title it does not list keeps the guess.
    void mappingsSavedAndRead()
    {
        QTemporaryDir dir;
        // Sets the program folder to the temporary one, so saved mappings are written and read
        // there.
        ProgramFolder::set(dir.path());
        const ArchiveKind workers = ArchiveKinds::named("lavoratori");
        const QStringList titles = {"Nominativo", "CF", "Altro", "Categoria"};
        SheetImport::Mapping m;
        m.columns = {SheetImport::surnameAndName, "CodFisc", SheetImport::noColumn, "Categoria"};
        m.surnameWords = 2;
        QVERIFY(SheetImport::saveMapping(workers, "Ufficio paghe", titles, m));
        // A name that climbs out of the folder with "../" is rejected, and savedMappings lists
        // only the valid one.
        QVERIFY(!SheetImport::saveMapping(workers, "../fuori", titles, m));
        QCOMPARE(SheetImport::savedMappings(workers), QStringList{"Ufficio paghe"});
        const auto back = SheetImport::loadMapping(workers, "Ufficio paghe", titles);
        QVERIFY(back);
        QCOMPARE(back->columns, m.columns);
        QCOMPARE(back->surnameWords, 2);

        // Each line maps a sheet title to a field name or caption; an empty right side means no
        // column, and a title not listed, here "Cognome", keeps its guess.
        put(dir.filePath("colonne.txt"), "CF=Codice fiscale\nAltro=Note\nCategoria=\n");
        const auto read = SheetImport::readMappingFile(dir.filePath("colonne.txt"), workers, {"Cognome", "CF", "Altro", "Categoria"});
        QVERIFY(read);
        QCOMPARE(read->columns, (QStringList{"Cognome", "CodFisc", "Note", SheetImport::noColumn}));
        put(dir.filePath("colonne.txt"), "CF=Codice fiscale\nAltro=Colore preferito\n");
        QString error;
        // An unknown field caption fails the whole file, and the error names both its line and the
        // caption.
        QVERIFY(!SheetImport::readMappingFile(dir.filePath("colonne.txt"), workers, titles, &error));
        QVERIFY2(error.contains("riga 2") && error.contains("Colore preferito"), qPrintable(error));
    }

    // Cancel, answered from the progress call, stops the check with nothing prepared.
    void cancelStopsTheCheck()
    {
        QTemporaryDir dir;
        QStringList rows = {"Cognome;Nome"};
        // 2500 rows, enough that check reports progress more than once before finishing.
        for (int i = 0; i < 2500; ++i)
            rows << QStringLiteral("Rossi;Maria %1").arg(i);
        put(dir.filePath("molte.csv"), csv(rows));
        const ArchiveKind workers = ArchiveKinds::named("lavoratori");
        const SheetImport::Mapping m = SheetImport::guess(workers, {"Cognome", "Nome"});
        int calls = 0;
        QString error;
        const auto plan = SheetImport::check(
            dir.filePath("Dipendenti.pro"), dir.filePath("molte.csv"), 0, m, {},
            [&calls](qint64 done, qint64) { return ++calls < 2 && done < 2500; }, &error);
        QVERIFY(!plan);
        QCOMPARE(calls, 2);
        QVERIFY2(error.contains("annullata"), qPrintable(error));
        // The cancelled check returns no plan, and the archive file it would target was never
        // created.
        QVERIFY(!QFileInfo::exists(dir.filePath("Dipendenti.pro")));
    }

    void importaFromTheCommandLine()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + '/';
        // The archive starts with one worker card, so sizes below count in whole records of 4043
        // bytes.
        QVERIFY(RecordFiles::write(data + "Dipendenti.pro", workerCards().mid(0, 1)));
        put(data + "ok.csv", csv({"Cognome;Nome;Codice fiscale;Data assunzione;Prossima scadenza;Giorni di preavviso",
                                  "Verdi;Luca;" + taxCode(2) + ";01/01/2024;31/12/2024;0"}));
        // The first row's "31/13/2024" has no month 13 and is refused; the second row is valid.
        put(data + "bad.csv", csv({"Cognome;Nome;Data assunzione;Prossima scadenza;Giorni di preavviso",
                                   "Verdi;Luca;01/01/2024;31/13/2024;0", "Neri;Ada;01/01/2024;31/12/2024;0"}));
        const QByteArray before = readAll(data + "Dipendenti.pro");

        // A bare archive name is found through "--cartella"; refused rows give exit code 1 and
        // leave the archive unchanged.
        CliRun::Run r = CliRun::cli({"importa", "Dipendenti.pro", data + "bad.csv", "--cartella=" + dir.path()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains("Riga 2, «Prossima scadenza»: data non valida «31/13/2024»"), qPrintable(r.out));
        QCOMPARE(readAll(data + "Dipendenti.pro"), before);
        // "--prova" only checks: even a clean file writes nothing, though the exit code still
        // follows the result of the check.
        r = CliRun::cli({"importa", data + "Dipendenti.pro", data + "bad.csv", "--prova"});
        QCOMPARE(r.code, 1);
        QCOMPARE(readAll(data + "Dipendenti.pro"), before);
        r = CliRun::cli({"importa", data + "Dipendenti.pro", data + "ok.csv", "--prova"});
        QCOMPARE(r.code, 0);
        QCOMPARE(readAll(data + "Dipendenti.pro"), before);

        // "--parziale" writes the valid row yet exits with 1, since one row was refused, so the
        // archive then holds two records.
        r = CliRun::cli({"importa", "--parziale", data + "Dipendenti.pro", data + "bad.csv"});
        QCOMPARE(r.code, 1);
        QCOMPARE(readAll(data + "Dipendenti.pro").size(), 2 * 4043);
        r = CliRun::cli({"importa", data + "Dipendenti.pro", data + "ok.csv"});
        QCOMPARE(r.code, 0);
        // A full write reports the number of cards added and prints a command to restore the
        // backup it took.
        QVERIFY2(r.out.contains("Schede aggiunte: 1") && r.out.contains("veltaro-cli ripristina "), qPrintable(r.out));
        QCOMPARE(readAll(data + "Dipendenti.pro").size(), 3 * 4043);

        // Exit code 2 for an archive name it does not take or a missing file argument, and 3 for
        // an input file that does not exist.
        QCOMPARE(CliRun::cli({"importa", data + "Orari.pro", data + "ok.csv"}).code, 2);
        QCOMPARE(CliRun::cli({"importa", data + "Dipendenti.pro"}).code, 2);
        QCOMPARE(CliRun::cli({"importa", data + "Dipendenti.pro", data + "manca.csv"}).code, 3);
        QVERIFY(Cli::completions({"importa", "--ag"}).contains("--aggiorna"));
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestSheetImport)
#include "TestSheetImport.moc"
