/*
 * Implements the work log's record description: the byte layout built from Fields, the file name
 * for each year, the text forms of the incomplete mark and of the start and end times, the card
 * form's sections, the table of value kinds, and the values a new card starts with. The layout,
 * form and value table are function-local statics, built on first use and shared by reference. The
 * texts produced here are the ones the card screen stores and that readers of raw records, such as
 * the incomplete-works listing, compare against.
 */
#include "worklog/WorkRecord.h"

#include "framework/Routines.h"

namespace WorkRecord {

const RecordLayout &layout()
{
    static const RecordLayout l(Fields);
    return l;
}

QString fileName(const QString &year)
{
    // Trimming means a year typed as " 2024 " still gives "2024.lav".
    return Routines::trimmed(year) + QStringLiteral(".lav");
}

QString filePath(const QString &folder, const QString &year)
{
    // Nothing is inserted between the parts: folder "/data/" and year "2024" give
    // "/data/2024.lav".
    return folder + fileName(year);
}

QString incompletoText(bool incomplete)
{
    return incomplete ? IncompletoSi : IncompletoNo;
}

std::optional<bool> incompletoFromText(const QString &stored)
{
    // The stored text is trimmed first, so a padded "No " still reads as false. An empty field or
    // any other word gives nullopt.
    const QString t = Routines::trimmed(stored);
    if (t == IncompletoSi)
        return true;
    if (t == IncompletoNo)
        return false;
    return std::nullopt;
}

QString timeText(const QString &hours, const QString &minutes)
{
    // No zero padding is added: hours " 9" and minutes "05" give "9:05", while "09" and "05" give
    // "09:05", which exactly fills the 5-wide OraInizio field.
    return Routines::trimmed(hours) + QLatin1Char(':') + Routines::trimmed(minutes);
}

using CardForm::Kind;
const std::vector<CardForm::Section> &form()
{
    // Each row binds a label to a field of Fields, with an optional kind, width and button given
    // as object name, caption and tooltip. Rows with a null label and field carry only a button.
    // The field names must match Fields, and the button object names are the ones the screens look
    // up.
    static const std::vector<CardForm::Section> s = {
        {"Lavoratore", 0, {{"Cognome:", "Cognome"}, {"Nome:", "Nome"}, {"Codice fiscale:", "CodFisc", Kind::Text, 18, {"btnCodFisc", "Controlla", "Controlla il codice fiscale."}}, {"Telefono preferenziale:", "Recapito"}, {"Mansione:", "Mansione"}, {"Categoria:", "Categoria"}, {nullptr, nullptr, Kind::Text, 0, {"impLavoratore", "Importa dall'anagrafica lavoratori...", "Importa i dati dall'archivio anagrafico dei lavoratori."}}}},
        {"Prestazione", 0, {{"Data prestazione:", "Data", Kind::Centred, 10, {"impData", "Oggi", "Inserisci la data corrente."}, false, "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."}, {"Sede operativa:", "Luogo"}, {"Attività svolta :", "Attivita"}}},
        {"Orario e compenso", 0, {{"Dalle ore :", "DaOre", Kind::Choice, 2}, {":", "DaMin", Kind::Choice, 2, {}, true}, {"Alle ore :", "AOre", Kind::Choice, 2}, {":", "AMin", Kind::Choice, 2, {}, true}, {"Totale ore :", "TotOre", Kind::Right, 12, {"btnCalcolaOre", "Calcola >>", " Calcola il totale delle ore lavorate."}}, {"Compenso orario : €", "CompensoOra", Kind::Right, 12}, {"Totale dovuto : €", "TotDovuto", Kind::Right, 12, {"btnCalcolaDovuto", "Calcola >>", " Calcola il compenso totale dovuto."}}}},
        {"Progetto", 1, {{"Nome progetto:", "NomeProg"}, {"Codice identificativo:", "CodiceProg"}, {"Ambito:", "AmbitoProg"}, {nullptr, nullptr, Kind::Text, 0, {"impProgetto", "Importa da un archivio progetti...", "Importa i dati da un archivio annuale dei progetti."}}}},
        {"Dettagli", 1, {{"Postazione di lavoro:", "Postazione"}, {"Materiali e strumenti utilizzati:", "Materiali"}, {"Note:", "Note"}, {"Lavoro incompleto", "Incompleto", Kind::Check, 0, {}, false, "Spunta questa casella per indicare che l'attività non è stata completata."}, {nullptr, nullptr, Kind::Text, 0, {"btnIstruzioni", "Istruzioni", "Visualizza le istruzioni su come registrare le prestazioni lavorative."}}}},
    };
    return s;
}

const FieldValues::Table &values()
{
    using K = FieldValues::Kind;
    // Only the fields listed here get handling by kind; the fields not listed, such as Luogo or
    // Note, hold free text.
    static const FieldValues::Table table{
        {"Cognome", K::Text, 0, true},
        {"Nome", K::Text, 0, true},
        {"CodFisc", K::TaxCode},
        {"Data", K::Date, 0, true},
        {"Attivita", K::Text, 0, true},
        {"DaOre", K::TimePart},
        {"DaMin", K::TimePart},
        {"AOre", K::TimePart},
        {"AMin", K::TimePart},
        {"TotOre", K::Hours},
        {"CompensoOra", K::Amount, 2},
        {"TotDovuto", K::Amount, 2},
    };
    return table;
}

QList<QPair<const char *, QString>> defaults(const QDate &today)
{
    // All four time boxes start at "00", so OraInizio and OraFine start as "00:00" through
    // timeText and agree with the boxes. Amounts start in the comma-decimal form "0,00", and
    // Incompleto starts as the "No" value that incompletoFromText reads back as false.
    const QString zero = QStringLiteral("00");
    return {{"Data", Routines::dateText(today)},
            {"DaOre", zero},
            {"DaMin", zero},
            {"AOre", zero},
            {"AMin", zero},
            {"OraInizio", timeText(zero, zero)},
            {"OraFine", timeText(zero, zero)},
            {"TotOre", QStringLiteral("0")},
            {"CompensoOra", QStringLiteral("0,00")},
            {"TotDovuto", QStringLiteral("0,00")},
            {"Incompleto", IncompletoNo}};
}

}
