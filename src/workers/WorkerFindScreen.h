#pragma once
#include "archive/FindScreen.h"
#include "archive/SummaryScreen.h"

class CardScreen;

// The worker find screen. Its modes: "istruttori" loads the card into the registry screen;
// "turni_01".."turni_12", "referti", "lavori" and "riep_pagamenti" import the worker into
// the screen that opened it, which gives what a pick hands the worker to.
namespace WorkerFindScreen {
FindDefinition definition();
// Creates a find screen in this mode, shows it modally and destroys it.
void open(QWidget *parent, const QString &mode, PickAction onPick);
inline QString remembered;
// The contracts whose notice period has begun, or that have expired; a pick loads the card
// into the registry screen.
SummaryDefinition contractsDue(CardScreen *registry);
}

// Wires the registry screen's find and expiry commands.
void installWorkerFind();
