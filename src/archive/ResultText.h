#pragma once
#include <QString>

// Texts the result lists show in more than one screen.
namespace ResultText {
QString emptyList();        // the in-list search on an empty list
QString count(int lines);   // "Il presente riepilogo contiene N schede."
}
