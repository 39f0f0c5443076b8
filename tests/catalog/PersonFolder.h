/*
 * Builds a fixture data folder holding every archive kind, with a person, a namesake with the same
 * name and another code, and a colleague. write() first lays down three small attachment files,
 * then one archive per kind as a sequence of fixed-size records, each built from its field layout.
 * formerData() and expectedMatches() are the strings and card lines that a search and an
 * anonymisation are checked against. archives() reads back a folder's archives by name, and
 * recordSize() gives the record length for a file name, so a caller can cut card n out at offset
 * (n-1)*size. The folder must already exist, because write() does not create it.
 */
#pragma once
#include "projects/ProjectRecord.h"
#include "schedules/ScheduleRecord.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/WeeklyShiftRecord.h"
#include "support/RecordFiles.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// A data folder with every archive kind over two years, holding one person (Rossi Anna), a
// namesake with another codice fiscale, and a colleague.
namespace PersonFolder {

// Code is the person's; NamesakeCode goes with the same name on other cards, and OtherCode is the
// colleague's.
inline const QString Code = QStringLiteral("RSSNNA80A41H501Z");
inline const QString NamesakeCode = QStringLiteral("RSSNNA92C55F205K");
inline const QString OtherCode = QStringLiteral("BNCLCU85C12F205X");
// Iban, Address and Email sit only in the person's worker card, while Phone is also a project
// contact and a field of a 2014 work card.
inline const QString Iban = QStringLiteral("IT60X0542811101000000123456");
inline const QString Address = QStringLiteral("Via dei Mille 12");
inline const QString Email = QStringLiteral("anna.rossi@esempio.it");
inline const QString Phone = QStringLiteral("333 1234567");

// What the person's cards must no longer hold once anonymised, compared without regard to
// the case of A-Z.
inline QStringList formerData()
{
    // "Rossi A" is also a substring of "Rossi Anna" and "Rossi A.", so this one entry covers
    // several written forms.
    return {QStringLiteral("Rossi A"), QStringLiteral("Anna Rossi"), QStringLiteral("A. Rossi"), Code, Iban, Address,
            Email, Phone};
}

// The cards of the person: file, card, how found. The namesake's cards (Dipendenti.pro 3,
// 2014.lav 3) and "Grossi Anna", "Rossini A." are not among them.
inline QStringList expectedMatches()
{
    // Each line is file, 1-based card number and how the card was found, separated by tabs and
    // already in sorted order ("2024.lav" sorts before "Dipendenti.pro"). The 2014.lav card 2 is
    // the colleague's, and it is found by name through its note.
    return {"2014.lav\t1\tcodice fiscale", "2014.lav\t2\tnome", "2014.ore\t1\tnome", "2014.prg\t1\tnome",
            "2014.set\t1\tnome", "2024.lav\t1\tcodice fiscale", "Dipendenti.pro\t2\tcodice fiscale"};
}

// Truncates or creates the file, and returns true only when it opened and every byte was written;
// "curriculum" is 10 bytes, the size an attachment check expects.
inline bool touch(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Each step is joined with &&, so the first failure stops the later writes and the result is
// false.
inline bool write(const QString &folder)
{
    using RecordFiles::make;
    const QDir d(folder);
    // Attached files named from the data folder, so that a copy of the folder is whole.
    const QString cv = "cv-rossi.pdf", receipt = "ricevuta-rossi.pdf", shared = "progetto.pdf";
    bool ok = touch(d.filePath(cv), "curriculum") && touch(d.filePath(receipt), "ricevuta")
              && touch(d.filePath(shared), "progetto");
    // The order of the records fixes the card numbers: 1 is the colleague, 2 is the person with
    // every personal field and the CV attachment, 3 is the namesake.
    ok = ok
         && RecordFiles::write(
             d.filePath("Dipendenti.pro"),
             {make(WorkerRecord::layout(), {{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"CodFisc", OtherCode}}),
              make(WorkerRecord::layout(),
                   {{"Cognome", "Rossi"}, {"Nome", "Anna"}, {"CodFisc", Code}, {"DataNasc", "01/01/1980"}, {"Indirizzo", Address}, {"Email", Email}, {"TelCel", Phone}, {"Iban", Iban}, {"Intestatario", "Rossi Anna"}, {"Scadenza", "31/12/2014"}, {"Totale", "1200,00"}, {"Note", "Referenze di Anna Rossi in archivio"}, {"File01", cv}, {"Desc01", "Curriculum"}}),
              make(WorkerRecord::layout(),
                   {{"Cognome", "Rossi"}, {"Nome", "Anna"}, {"CodFisc", NamesakeCode}, {"Indirizzo", "Corso Italia 3"}})});
    // The schedule archive names nobody, so it is a file where no card may match.
    ok = ok && RecordFiles::write(d.filePath("Orari.pro"), {make(ScheduleRecord::layout(), {{"Nome", "Orario estivo"}})});
    // Card 1 names the person inside a comma-separated list; card 2 names only the colleague.
    ok = ok
         && RecordFiles::write(d.filePath("2014.ore"),
                               {make(DailyShiftRecord::layout(),
                                     {{"Nome", "Lunedì"}, {"Data", "10/03/2014"}, {"Lavoratore01", "Rossi Anna, Bianchi Luca"}}),
                                make(DailyShiftRecord::layout(),
                                     {{"Nome", "Martedì"}, {"Data", "11/03/2014"}, {"Lavoratore01", "Bianchi Luca"}})});
    // Week 11 names the person only in short forms; week 12 holds the look-alikes "Rossini A." and
    // "Grossi Anna", which must not match.
    ok = ok
         && RecordFiles::write(d.filePath("2014.set"),
                               {make(WeeklyShiftRecord::layout(), {{"Nome", "Settimana 11"},
                                                                   {"DataInizio", "10/03/2014"},
                                                                   {"DataFine", "16/03/2014"},
                                                                   {"Lun01", "Rossi A., Bianchi L."},
                                                                   {"Mar02", "A. Rossi"}}),
                                make(WeeklyShiftRecord::layout(), {{"Nome", "Settimana 12"},
                                                                   {"DataInizio", "17/03/2014"},
                                                                   {"DataFine", "23/03/2014"},
                                                                   {"Lun01", "Rossini A."},
                                                                   {"Mar01", "Grossi Anna"}})});
    // Card 1 has the person as Responsabile and Phone as Recapito, and attaches the shared file,
    // which belongs to the project and not to the person.
    ok = ok
         && RecordFiles::write(d.filePath("2014.prg"),
                               {make(ProjectRecord::layout(), {{"Nome", "Sede nuova"},
                                                               {"Codice", "PRG-01"},
                                                               {"DataInizio", "01/01/2014"},
                                                               {"DataScade", "31/12/2014"},
                                                               {"Responsabile", "Rossi Anna"},
                                                               {"Recapito", Phone},
                                                               {"File01", shared}}),
                                make(ProjectRecord::layout(),
                                     {{"Nome", "Magazzino"}, {"Responsabile", "Bianchi Luca"}, {"Membri", "Verdi Carlo"}})});
    // Hours and rate are the same on every work card, but the amount due is passed in rather than
    // derived: 60,00 equals 4,00 × 15,00, while 40,00 and 30,00 do not. `more` adds per-card
    // fields after the common ones.
    const auto work = [](const QString &surname, const QString &name, const QString &code, const QString &date,
                         const QString &due, const RecordFiles::Fields &more = {}) {
        RecordFiles::Fields f = {{"Cognome", surname}, {"Nome", name}, {"CodFisc", code}, {"Data", date}, {"TotOre", "4,00"}, {"CompensoOra", "15,00"}, {"TotDovuto", due}, {"CodiceProg", "PRG-01"}, {"Attivita", "Manutenzione"}};
        return make(WorkRecord::layout(), f + more);
    };
    // Card 1 is the person by code, with Phone and the receipt attached; card 2 is the colleague,
    // whose note names the person; card 3 is the namesake.
    ok = ok
         && RecordFiles::write(d.filePath("2014.lav"),
                               {work("Rossi", "Anna", Code, "05/05/2014", "60,00", {{"Recapito", Phone}, {"File01", receipt}}),
                                work("Bianchi", "Luca", OtherCode, "05/05/2014", "40,00", {{"Note", "sostituisce Rossi Anna"}}),
                                work("Rossi", "Anna", NamesakeCode, "06/05/2014", "30,00")});
    // A card from ten years later is the newest work of the person.
    ok = ok
         && RecordFiles::write(d.filePath("2024.lav"), {work("Rossi", "Anna", Code, "02/02/2024", "45,00"),
                                                        work("Bianchi", "Luca", OtherCode, "02/02/2024", "50,00")});
    return ok;
}

// The archives of a folder, by file name, as bytes.
inline QMap<QString, QByteArray> archives(const QString &folder)
{
    // Only the five archive extensions are read, so the PDF attachments are left out; a file that
    // fails to open is missing from the map rather than empty.
    QMap<QString, QByteArray> out;
    for (const QString &name : QDir(folder).entryList({"*.pro", "*.ore", "*.set", "*.prg", "*.lav"}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

inline int recordSize(const QString &file)
{
    // The .pro files are told apart by their exact name, and the others by extension. Any name not
    // matched here, .lav included, gets the work record size.
    if (file == "Dipendenti.pro")
        return WorkerRecord::layout().size();
    if (file == "Orari.pro")
        return ScheduleRecord::layout().size();
    if (file.endsWith(".ore"))
        return DailyShiftRecord::layout().size();
    if (file.endsWith(".set"))
        return WeeklyShiftRecord::layout().size();
    if (file.endsWith(".prg"))
        return ProjectRecord::layout().size();
    return WorkRecord::layout().size();
}

}
