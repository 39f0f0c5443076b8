#pragma once
#include "archive/FindScreen.h"
#include "archive/SummaryScreen.h"

class WorkCardScreen;

// The work find screen over the log open on the work screen. Its mode "lavori" loads the
// chosen work there.
namespace WorkFindScreen {
FindDefinition definition();
void open(WorkCardScreen *card);
inline QString remembered;
// The works of the card's log marked incomplete; a pick loads the work into the card.
SummaryDefinition incomplete(WorkCardScreen *card);
}

// Wires the work screen's find, incomplete-works and worker import commands.
void installWorkFind();
