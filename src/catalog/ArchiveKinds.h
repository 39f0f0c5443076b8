#pragma once
#include "archive/FieldValues.h"
#include "archive/FormTable.h"
#include "archive/Record.h"

#include <QString>
#include <QStringList>

// Which record layout an archive file uses, told by its name.
struct ArchiveKind {
    QString name;                                           // "lavoratori", "lavori", ...
    const RecordLayout *layout;                             // null when the file name is not one of ours
    const std::vector<CardForm::Section> *form = nullptr;   // its card form
    const FieldValues::Table *values = nullptr;             // the kinds of its values, where an import may fill it
};

namespace ArchiveKinds {
ArchiveKind forFile(const QString &path);
// The kind of that name ("lavoratori"), with a null layout when there is none.
ArchiveKind named(const QString &name);

// The fields of a kind's record that no screen shows (a reserved area): whatever another
// program left there is not the user's text, so no search looks at it.
const QStringList &unshownFields(const QString &kind);
}
