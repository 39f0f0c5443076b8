#pragma once
#include <QString>
#include <QStringList>

// The rule the README's rooms table sets for the includes of src/: a file may include files of
// its own room and of the rooms in the rows below its own, never a room of its own row or
// above, and no files or folders include each other in a circle.
namespace IncludeRules {

// Every quoted #include of the .h and .cpp files under sourceRoot, checked against the rooms
// table of the README at readmePath. One readable line per fault (file, line, include, rule
// broken); empty when the tree keeps to the table.
QStringList violations(const QString &sourceRoot, const QString &readmePath);

}
