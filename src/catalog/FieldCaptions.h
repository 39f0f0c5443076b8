#pragma once
#include <QString>

// The caption a field has on its card ("Codice fiscale" for CodFisc of a worker), for the
// reports and files written without the screens; the field's name when it has none.
namespace FieldCaptions {
QString of(const QString &kind, const QString &field);
}
