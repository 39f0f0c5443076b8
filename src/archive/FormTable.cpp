/*
 * Derives a sheet column title for each field of a record layout from the caption a card form
 * shows it under. It counts how often each caption appears, so that a caption used more than once
 * can be told apart by its section's title or by the field's name.
 */
#include "archive/FormTable.h"

#include <QHash>
#include <QRegularExpression>

namespace CardForm {

namespace {

QString plainCaption(const char *caption)
{
    // Strips trailing blanks, colons and euro signs, then trims: "Importo €:" gives "Importo", and
    // a null caption gives an empty string.
    static const QRegularExpression closing(QStringLiteral("[\\s:€]+$"));
    return caption ? QString::fromUtf8(caption).remove(closing).trimmed() : QString();
}

}

QStringList fieldTitles(const RecordLayout &layout, const std::vector<Section> &form)
{
    struct Shown {
        QString caption;
        const char *group;
    };
    QHash<QString, Shown> shown;
    QHash<QString, int> uses;
    for (const Section &section : form) {
        for (const Row &row : section.rows) {
            if (!row.field)
                continue;
            const QString caption = plainCaption(row.caption);
            if (section.shape == Shape::Bands) {
                for (int band = 1; band <= section.bands; ++band) {
                    // Band fields are named with the band in two digits: a field "ORE" on 3 bands
                    // gives ORE01 to ORE03, titled with the caption followed by 1, 2 and 3.
                    const QString field = QString::fromLatin1(row.field) + QString::asprintf("%02d", band);
                    const QString title = caption.isEmpty() ? QString() : caption + QLatin1Char(' ') + QString::number(band);
                    shown.insert(field, {title, section.title});
                    ++uses[title];
                }
                continue;
            }
            shown.insert(QString::fromLatin1(row.field), {caption, section.title});
            ++uses[caption];
        }
    }
    QStringList titles;
    titles.reserve(layout.count());
    for (const RecordLayout::Field &field : layout.fields()) {
        const auto it = shown.constFind(field.name);
        // A field the form never shows, or shows with an empty caption, is titled by its own name.
        if (it == shown.constEnd() || it->caption.isEmpty()) {
            titles.push_back(field.name);
            continue;
        }
        // A caption used once stands alone; a repeated one gets the section title, or the field's
        // name when its section has none.
        if (uses.value(it->caption) < 2) {
            titles.push_back(it->caption);
            continue;
        }
        const QString which = it->group ? QString::fromUtf8(it->group) : field.name;
        titles.push_back(QStringLiteral("%1 (%2)").arg(it->caption, which));
    }
    return titles;
}

}
