#pragma once
#include <vector>

// What kind of value each field of a card holds, beyond its width, as data beside the
// record's layout and form: the rules a value must meet to be stored there (an import checks
// them), and how a sheet carries it (a date cell, a number cell). A field not in its record's
// table holds free text.
namespace FieldValues {

enum class Kind {
    Text,        // free text the code page can hold
    Date,        // "gg/mm/aaaa"
    Amount,      // decimal comma, at least two decimals, at most `decimals` ("1234,50")
    Digits,      // digits only (partita IVA, days, counts)
    Capitals,    // letters stored as capitals (province, sex)
    TaxCode,     // codice fiscale: capitals, its check character verified
    VatNumber,   // partita IVA: digits, its check digit verified
    Iban,        // IBAN: capitals, its check digits verified
    Hours,       // hours worked, decimal comma ("7,5")
    TimePart,    // the hour or the minutes of a time of day, two digits
};

struct Rule {
    const char *field;
    Kind kind;
    int decimals = 0;        // Amount: decimals kept
    bool required = false;   // the card cannot be saved with the field empty
};

using Table = std::vector<Rule>;

}
