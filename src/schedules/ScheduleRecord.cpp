/*
 * Builds the schedule record's layout from Fields and the card form that the card screen turns
 * into widgets. Both are made once and shared.
 */
#include "schedules/ScheduleRecord.h"

namespace ScheduleRecord {

const RecordLayout &layout()
{
    static const RecordLayout l(Fields);
    return l;
}

using CardForm::Kind;
const std::vector<CardForm::Section> &form()
{
    // The middle section is repeated for 12 bands, with start and end boxes centred and five
    // characters wide to match their fields.
    static const std::vector<CardForm::Section> s = {
        {nullptr, 0, {{"Nome tabella turni:", "Nome"}, {"Periodo validità:", "Periodo"}, {"Sede operativa:", "Sede", Kind::Text, 0, {}, true}, {"Disposizioni organizzative:", "Disposizioni"}}},
        {nullptr, 0, {{"DALLE ORE:", "Inizio", Kind::Centred, 5}, {"ALLE ORE:", "Fine", Kind::Centred, 5}, {"ATTIVITA' DA SVOLGERE:", "Attivita"}}, CardForm::Shape::Bands, 12},
        {nullptr, 0, {{"Annotazioni:", "Annotazioni"}}},
    };
    return s;
}

}
