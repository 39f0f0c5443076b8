/*
 * Provides the daily shift record's layout, built once from Fields, and the text a band's worker
 * list becomes after one more worker joins it. It also holds the warning shown when that list
 * would not fit, and the card form's three sections: the header fields, the twelve bands of start,
 * end, workers and activity, and the notes.
 */
#include "shifts/DailyShiftRecord.h"

#include "framework/Routines.h"

namespace DailyShiftRecord {

const RecordLayout &layout()
{
    // Built on the first call, then shared by every later caller.
    static const RecordLayout l(Fields);
    return l;
}

std::optional<QString> joinedWorkers(const QString &before, const QString &surname, const QString &name)
{
    const QString worker = Routines::trimmed(surname) + QLatin1Char(' ') + Routines::trimmed(name);
    const QString kept = Routines::trimmed(before);
    const QString joined = kept.isEmpty() ? worker : kept + QStringLiteral(", ") + worker;
    // The limit is the width of Lavoratore01, which is 120 in Fields, the same width as all twelve
    // worker fields. Example: kept "A B" plus worker "C D" gives "A B, C D"; kept text that is
    // blank gives just "C D". Any result over 120 characters gives nullopt, and the box is left as
    // it was.
    if (joined.size() > layout().field(layout().indexOf(QStringLiteral("Lavoratore01"))).width)
        return std::nullopt;
    return joined;
}

QString workersTooLong()
{
    return QStringLiteral("Attenzione: il turnista non è stato aggiunto perché l'elenco dei turnisti di questa fascia "
                          "supererebbe i 120 caratteri consentiti.\n\r\n\r"
                          "Per aggiungerlo è necessario abbreviare l'elenco.");
}

using CardForm::Kind;
namespace {
constexpr const char *DateHint = "Premi un tasto qualsiasi per importare una data dal calendario.";
constexpr CardForm::Button PresetImport{"impNome", nullptr, "Importa un turno predefinito dall'archivio degli orari.", ">"};
}

const std::vector<CardForm::Section> &form()
{
    // The second section uses the Bands shape with 12, the same band count as the Inizio01 to
    // Lavoratore12 fields and the screen's band loop.
    static const std::vector<CardForm::Section> s = {
        {nullptr, 0, {{"Nome tabella turni:", "Nome", Kind::Text, 0, PresetImport}, {"Data:", "Data", Kind::Centred, 10, {"impData", nullptr, "Importa una data dal calendario.", "31"}, true, DateHint},
                      // Period and site share a line: each still shows its whole text at 1024 pixels.
                      {"Periodo validità:", "Periodo"},
                      {"Sede operativa:", "Sede", Kind::Text, 0, {}, true},
                      {"Disposizioni organizzative:", "Disposizioni"}}},
        {nullptr, 0, {{"DALLE ORE", "Inizio", Kind::Centred, 5}, {"ALLE ORE", "Fine", Kind::Centred, 5}, {"TURNISTI", "Lavoratore", Kind::Wrapped, 0, {"impLavoratore", nullptr, "Importa un turnista dall'archivio anagrafico dei lavoratori.", "+"}}, {"ATTIVITA' DA SVOLGERE", "Attivita", Kind::Wrapped}}, CardForm::Shape::Bands, 12},
        {nullptr, 0, {{"Annotazioni:", "Annotazioni"}}},
    };
    return s;
}

}
