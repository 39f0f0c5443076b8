/*
 * Supplies the worker archive's record layout and file name, the province codes offered by the two
 * choice boxes, the card form in sections, the value kinds of the fields that hold more than free
 * text, and the rule for the contract's date order. The layout, codes, form and table are each
 * built on first call and shared afterwards.
 */
#include "workers/WorkerRecord.h"

#include "framework/Routines.h"
#include "settings/ArchiveNames.h"

namespace WorkerRecord {

const RecordLayout &layout()
{
    static const RecordLayout l(Fields);
    return l;
}

QString fileName()
{
    // Both the card screen and the find screen join this name to the program folder.
    return QLatin1String(ArchiveNames::WorkerFile);
}

const QStringList &provinces()
{
    // Built once by splitting a single-spaced string; a double space would add an empty code,
    // since split keeps empty parts here.
    static const QStringList codes = QStringLiteral(
                                         "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR "
                                         "CS CT CZ EE EN FC FE FG FI FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME "
                                         "MI MN MO MS MT NA NO NU OG OR OT PA PC PD PE PG PI PN PO PR PT PU PV PZ RA RC RE RG "
                                         "RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE VI VR VT VV")
                                         .split(QLatin1Char(' '));
    return codes;
}

using CardForm::Kind;
// Short fields share a line so that every value shows whole on a 1024-pixel screen in two
// columns.
const std::vector<CardForm::Section> &form()
{
    // Button names given here (btnCodFisc, btnIva, btnEmail, btnIban, btnCarta) are the ones
    // WorkerCardScreen looks up and connects, so renaming one here breaks that lookup.
    static const std::vector<CardForm::Section> s = {
        {"Dati anagrafici", 0, {{"Cognome:", "Cognome"}, {"Nome:", "Nome"}, {"Codice fiscale:", "CodFisc", Kind::Text, 18, {"btnCodFisc", "Controlla", "Controlla il codice fiscale."}}, {"Sesso:", "Sesso", Kind::Text, 1}, {"Data di nascita:", "DataNasc", Kind::Text, 10, {}, true}, {"Comune di nascita:", "ComuneNasc"}, {"Prov.", "ProvNasc", Kind::Choice, 2, {}, true}, {"Partita IVA:", "Iva", Kind::Text, 11, {"btnIva", "Controlla", "Controlla il numero di partita IVA."}}, {"Stato civile:", "Stato"}}},
        {"Documento di identità", 0, {{"Tipo di documento:", "TipoDoc"}, {"Numero:", "NumDoc"}, {"Ente di rilascio:", "EnteRil"}, {"Data di rilascio:", "DataRil", Kind::Text, 10}, {"Data di scadenza:", "DataSca", Kind::Text, 10, {}, true}}},
        {"Residenza e recapiti", 0, {{"Via e numero civico:", "Indirizzo"}, {"CAP:", "Cap", Kind::Text, 5, {}, true}, {"Comune di residenza:", "ComuneRes"}, {"Prov.", "ProvRes", Kind::Choice, 2, {}, true}, {"Telefono preferenziale:", "Recapito"}, {"Tel. casa:", "TelCasa"}, {"Tel. cellulare:", "TelCel", Kind::Text, 0, {}, true}, {"Tel. ufficio:", "TelUff"}, {"Fax:", "Fax", Kind::Text, 0, {}, true}, {"E-mail:", "Email", Kind::Text, 26, {"btnEmail", "Scrivi", "Invia una e-mail all'indirizzo indicato."}}}},
        {"Banca e pagamento", 1, {{"IBAN:", "Iban", Kind::Text, 27, {"btnIban", "Controlla", "Controlla l'IBAN."}}, {"Intestatario C/C:", "Intestatario"}, {"Banca:", "Banca"}, {"Carta di credito n.", "Carta", Kind::Text, 19, {"btnCarta", "Controlla", "Controlla il numero di carta di credito."}}, {"Scadenza:", "ScadeCarta", Kind::Text, 10}, {"Modalità di pagamento:", "Pagamento"}}},
        {"Contratto", 1, {{"Mansione:", "Codice"}, {"Categoria:", "Categoria"}, {"Livello:", "Zona", Kind::Text, 0, {}, true}, {"Tipo contratto:", "Acquisto"}, {"Data assunzione:", "Decorrenza", Kind::Text, 10}, {"Prossima scadenza:", "Scadenza", Kind::Text, 10, {}, true}, {"Giorni di preavviso:", "Preavviso", Kind::Text, 3}, {"Frazionamento:", "Frazionamento", Kind::Text, 0, {}, true}, {"Compenso totale: €", "Totale", Kind::Right, 15}, {"Importo rata: €", "Rata", Kind::Right, 15}}},
        {"Qualifiche e disponibilità", 1, {{"Giorni e orari disponibilità:", "Familiari"}, {"Qualifica principale:", "Qualifiche"}, {"Altri titoli:", "Professione"}, {"Equipaggiamento assegnato:", "Prodotti"}, {"Note:", "Note"}}},
    };
    return s;
}

const FieldValues::Table &values()
{
    using K = FieldValues::Kind;
    // The entries with true as fourth member, surname, name, both contract dates and notice days,
    // match the fields WorkerCardScreen::checkSave requires. Amounts keep up to 4 decimals, like
    // the card's amount boxes.
    static const FieldValues::Table table{
        {"Cognome", K::Text, 0, true},
        {"Nome", K::Text, 0, true},
        {"CodFisc", K::TaxCode},
        {"Sesso", K::Capitals},
        {"DataNasc", K::Date},
        {"ProvNasc", K::Capitals},
        {"Iva", K::VatNumber},
        {"ProvRes", K::Capitals},
        {"Iban", K::Iban},
        {"DataRil", K::Date},
        {"DataSca", K::Date},
        {"Decorrenza", K::Date, 0, true},
        {"Scadenza", K::Date, 0, true},
        {"Preavviso", K::Digits, 0, true},
        {"Totale", K::Amount, 4},
        {"Rata", K::Amount, 4},
    };
    return table;
}

bool contractInOrder(const QString &start, const QString &end)
{
    const auto from = Routines::parseDate(start);
    const auto to = Routines::parseDate(end);
    // Both dates must parse, and equal dates count as in order. For example, the same day twice
    // gives true, an end one day before the start gives false, and any unreadable date gives
    // false.
    return from && to && *from <= *to;
}

}
