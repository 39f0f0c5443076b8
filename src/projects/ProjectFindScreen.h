#pragma once
#include "archive/FindScreen.h"
#include "archive/SummaryScreen.h"

class CardScreen;

// The project find screen over the year open on the project screen. Its mode "referti" loads
// the chosen project there.
namespace ProjectFindScreen {
FindDefinition definition();
// Shows it modally over the card's archive and destroys it.
void open(CardScreen *card);
inline QString remembered;
// The open projects of the card's archive whose due date has passed; a pick loads one.
SummaryDefinition expired(CardScreen *card);
}

// Wires the work screen's project import.
void installProjectFind();
