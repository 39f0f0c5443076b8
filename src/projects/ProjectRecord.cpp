/*
 * Builds the shared description of a project record: the byte layout taken from Fields, the card
 * form in seven sections, the value kinds of the fields checked beyond free text, and the values a
 * new card starts with. The layout, the form and the table are function-local statics, built once
 * on first call and returned by reference for the rest of the program. defaults builds its list
 * anew on each call.
 */
#include "projects/ProjectRecord.h"

#include "projects/ProjectFind.h"

namespace ProjectRecord {

const RecordLayout &layout()
{
    // Built from Fields on first call; C++ makes this initialisation happen once, even with
    // concurrent callers.
    static const RecordLayout l(Fields);
    return l;
}

using CardForm::Kind;
namespace {
constexpr const char *DateHint = "Premi un tasto qualsiasi per importare una data dal calendario.";
}

const std::vector<CardForm::Section> &form()
{
    // The second string of each entry must name a field of Fields. The order of sections and
    // entries is the order in which the card screen lays out the form.
    static const std::vector<CardForm::Section> s = {
        {nullptr, 0, {{"Nome progetto:", "Nome"}, {"Codice identificativo:", "Codice", Kind::Text, 30}, {"Ambito:", "Ambito", Kind::Text, 0, {}, true}}},
        {nullptr, 0, {{"Descrizione sintetica:", "Descrizione"}, {"Data inizio:", "DataInizio", Kind::Centred, 10, {}, false, DateHint}, {"Data scadenza:", "DataScade", Kind::Centred, 10, {}, true, DateHint}, {"Costo preventivato:", "CostoPrev", Kind::Right, 12, {}, true}, {"Stato avanzamento:", "Stato"}, {"Responsabile:", "Responsabile", Kind::Text, 0, {"impResponsabile", nullptr, "Importa i dati dall'archivio anagrafico dei lavoratori.", "L"}}, {"Telefono preferenziale:", "Recapito", Kind::Text, 0, {}, true}, {"Obiettivi finali:", "Obiettivi"}, {"Questioni in sospeso:", "Questioni"}, {"Fasi previste:", "Fasi", Kind::Lines, 6}, {"Progetto terminato", "Terminato", Kind::Check}}},
        {nullptr, 0, {{"Membri del team e compiti assegnati:", "Membri", Kind::Lines, 14}, {"Totale partecipanti:", "TotMembri", Kind::Right, 4}}},
        {nullptr, 0, {{"Materiali e strumenti:", "Materiali", Kind::Lines, 8}, {"Tecniche di lavoro:", "Tecniche", Kind::Lines, 8}}},
        {nullptr, 0, {{"Attività espletate:", "Espletate", Kind::Lines, 8}, {"Attività da svolgere:", "Svolgere", Kind::Lines, 8}}},
        {nullptr, 0, {{"Elenco costi preventivati:", "Costi", Kind::Lines, 6}, {"Pagamenti effettuati:", "Effettuati", Kind::Lines, 4}, {"Pagamenti da effettuare:", "Effettuare", Kind::Lines, 4}, {"TOTALE IMPORTI VERSATI ALLA DATA ATTUALE:", "TotCosti", Kind::Right, 12}, {nullptr, nullptr, Kind::Text, 0, {"btnRendiconto", "Rendiconto...", "Mostra le ore e i compensi registrati per questo progetto nel registro dei lavori."}}}},
        {nullptr, 0, {{"Annotazioni:", "Annotazioni", Kind::Lines, 3}}},
    };
    return s;
}

const FieldValues::Table &values()
{
    using K = FieldValues::Kind;
    // Only eight fields appear here; every other field is taken as free text. The amounts carry a
    // 4 in the third place.
    static const FieldValues::Table table{
        {"Nome", K::Text, 0, true},
        {"Codice", K::Text, 0, true},
        {"DataInizio", K::Date, 0, true},
        {"DataScade", K::Date, 0, true},
        {"CostoPrev", K::Amount, 4, true},
        {"Responsabile", K::Text, 0, true},
        {"TotMembri", K::Digits},
        {"TotCosti", K::Amount, 4},
    };
    return table;
}

QList<QPair<const char *, QString>> defaults(const QDate &)
{
    // Amounts start as "0,00", with a decimal comma. Terminato starts as ProjectFind::TerminatoNo,
    // so a new project counts as open for the expired-projects summary.
    return {{"CostoPrev", QStringLiteral("0,00")}, {"TotCosti", QStringLiteral("0,00")}, {"TotMembri", QStringLiteral("0")}, {"Terminato", ProjectFind::TerminatoNo}};
}

}
