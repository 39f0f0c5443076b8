/*
 * Builds the Italian messages shared by result lists: the empty-list notice and the card count.
 */
#include "archive/ResultText.h"

namespace ResultText {
QString emptyList() { return QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."); }
QString count(int lines) { return QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(lines); }
}
