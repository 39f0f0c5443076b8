/*
 * Gives the caption a field has on its kind's card form, or the field's own name when there is
 * none. A table of titles for the six listed kinds is built from each kind's layout and card form
 * on the first call and kept. Each lookup finds the field's index in the kind's layout and takes
 * the title at that index.
 */
#include "catalog/FieldCaptions.h"

#include "catalog/ArchiveKinds.h"

#include <QHash>

namespace FieldCaptions {

QString of(const QString &kind, const QString &field)
{
    // The titles of each kind's fields, worked out from its card form once.
    static const QHash<QString, QStringList> titles = [] {
        QHash<QString, QStringList> all;
        for (const char *name : {"lavoratori", "orari", "turni", "settimanale", "progetti", "lavori"}) {
            const ArchiveKind k = ArchiveKinds::named(QLatin1String(name));
            all.insert(k.name, CardForm::fieldTitles(*k.layout, *k.form));
        }
        return all;
    }();
    const ArchiveKind k = ArchiveKinds::named(kind);
    const auto it = titles.constFind(kind);
    const int index = k.layout ? k.layout->indexOf(field) : -1;
    // An unknown kind, or a field the kind's layout lacks, keeps its name as its caption.
    if (it == titles.cend() || index < 0)
        return field;
    // The attachments are shown beside the card, not in its form.
    static const QHash<QString, QString> attachments = {
        {QStringLiteral("File01"), QStringLiteral("Allegato 1")},
        {QStringLiteral("File02"), QStringLiteral("Allegato 2")},
        {QStringLiteral("File03"), QStringLiteral("Allegato 3")},
        {QStringLiteral("Desc01"), QStringLiteral("Descrizione allegato 1")},
        {QStringLiteral("Desc02"), QStringLiteral("Descrizione allegato 2")},
        {QStringLiteral("Desc03"), QStringLiteral("Descrizione allegato 3")},
    };
    const QString &title = it->at(index);
    // When the form's title is just the field name, the attachment fields take the fixed caption
    // that the screens show beside the card; any other field keeps its name.
    return title == field ? attachments.value(field, field) : title;
}

}
