/*
 * Builds, on first use, the weekly shift table's record layout from Fields and its card form. The
 * form has three sections: a header with the table name, the start and end dates (each with an
 * import button) and two more text fields; a banded grid of twelve rows, each with a start time,
 * an end time and one wrapped box per weekday; and a notes box.
 */
#include "shifts/WeeklyShiftRecord.h"

namespace WeeklyShiftRecord {

const RecordLayout &layout()
{
    // Built on the first call and shared after it, so every caller gets the same layout object.
    static const RecordLayout l(Fields);
    return l;
}

using CardForm::Kind;
namespace {
// One hint text is passed with both date fields below, so the two stay worded alike.
constexpr const char *DateHint = "Premi un tasto qualsiasi per importare una data dal calendario.";
}

const std::vector<CardForm::Section> &form()
{
    // The 12 after Shape::Bands must match the band loop in WeeklyShiftScreen::build, which looks
    // up every cell of bands 1 to 12 by name. Change both together.
    static const std::vector<CardForm::Section> s = {
        {nullptr, 0, {{"Nome tabella turni:", "Nome", Kind::Text, 0, {"impNome", nullptr, "Importa un turno predefinito dall'archivio degli orari.", ">"}}, {"Data inizio:", "DataInizio", Kind::Centred, 10, {"impDatainizio", nullptr, "Importa una data dal calendario.", "31"}, true, DateHint}, {"Data fine:", "DataFine", Kind::Centred, 10, {"impDataFine", nullptr, "Importa una data dal calendario.", "31"}, true, DateHint}, {"Sede operativa:", "Sede"}, {"Disposizioni organizzative:", "Disposizioni"}}},
        {nullptr, 0, {{"Dalle ore", "Inizio", Kind::Centred, 5}, {"Alle ore", "Fine", Kind::Centred, 5}, {"LUNEDI'", "Lun", Kind::Wrapped}, {"MARTEDI'", "Mar", Kind::Wrapped}, {"MERCOLEDI'", "Mer", Kind::Wrapped}, {"GIOVEDI'", "Gio", Kind::Wrapped}, {"VENERDI'", "Ven", Kind::Wrapped}, {"SABATO", "Sab", Kind::Wrapped}, {"DOMENICA", "Dom", Kind::Wrapped}}, CardForm::Shape::Bands, 12},
        {nullptr, 0, {{"Annotazioni:", "Annotazioni"}}},
    };
    return s;
}

}
