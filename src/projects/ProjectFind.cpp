/*
 * Describes how a year's project archive is found and listed: its file name, the filter boxes and
 * result line of the find screen, and the test that marks a project as expired. Fields are read
 * straight from raw record bytes through ProjectRecord's layout. expired walks an archive with
 * Find::list and lets state decide, record by record, whether each is listed, passed over or
 * counted as unreadable. unreadableNotice words the count that comes back.
 */
#include "projects/ProjectFind.h"

#include "archive/Cp1252.h"
#include "framework/Routines.h"
#include "projects/ProjectRecord.h"

namespace ProjectFind {

namespace {
// Looks a field up by name in the project layout; the name must be in the layout, since the index
// goes straight to field().
const RecordLayout::Field &field(const char *name)
{
    const RecordLayout &l = ProjectRecord::layout();
    return l.field(l.indexOf(QLatin1String(name)));
}
}

QString fileName(const QString &year)
{
    // Blanks around the year are trimmed before the extension is added.
    return Routines::trimmed(year) + QStringLiteral(".prg");
}

const QVector<Find::FilterBox> &filters()
{
    // Each entry gives the box name, the caption shown beside it and the record field it filters.
    static const QVector<Find::FilterBox> boxes = {
        {QStringLiteral("txtNome"), QStringLiteral("Nome progetto:"), QStringLiteral("Nome")},
        {QStringLiteral("txtCodice"), QStringLiteral("Codice identificativo:"), QStringLiteral("Codice")},
        {QStringLiteral("txtAmbito"), QStringLiteral("Ambito:"), QStringLiteral("Ambito")},
        {QStringLiteral("txtDescrizione"), QStringLiteral("Descrizione sintetica:"), QStringLiteral("Descrizione")},
        {QStringLiteral("txtDataInizio"), QStringLiteral("Data inizio (gg/mm/aaaa):"), QStringLiteral("DataInizio")},
        {QStringLiteral("txtDataScade"), QStringLiteral("Data scadenza (gg/mm/aaaa):"), QStringLiteral("DataScade")},
        {QStringLiteral("txtStato"), QStringLiteral("Stato avanzamento:"), QStringLiteral("Stato")},
        {QStringLiteral("txtResponsabile"), QStringLiteral("Responsabile:"), QStringLiteral("Responsabile")},
        {QStringLiteral("txtObiettivi"), QStringLiteral("Obiettivi finali:"), QStringLiteral("Obiettivi")},
        {QStringLiteral("txtQuestioni"), QStringLiteral("Questioni in sospeso:"), QStringLiteral("Questioni")},
    };
    return boxes;
}

const Find::LineBuilder &line()
{
    // Built once; each entry gives the text before a field, the field and a width, in the order
    // the result line shows them.
    static const Find::LineBuilder builder =
        Find::columnLine(ProjectRecord::layout(), {
                                                      {QString(), {QStringLiteral("Nome")}, 40},
                                                      {QStringLiteral("  Cod. "), {QStringLiteral("Codice")}, 26},
                                                      {QStringLiteral("  Inizio: "), {QStringLiteral("DataInizio")}, 10},
                                                      {QStringLiteral("  Scad. "), {QStringLiteral("DataScade")}, 10},
                                                      {QStringLiteral("  "), {QStringLiteral("Responsabile")}, 0},
                                                      {QStringLiteral("  Tel. "), {QStringLiteral("Recapito")}, 0},
                                                  });
    return builder;
}

QString listTitle()
{
    return QStringLiteral("Riepilogo progetti in archivio");
}

QString expiredTitle()
{
    return QStringLiteral("Riepilogo progetti non ultimati alla data di scadenza");
}

State state(const char *record, const QDate &today)
{
    // Only a card marked exactly "No" after trimming can expire; any other mark, a blank one
    // included, counts as current.
    if (Find::trimmedBytes(Record::raw(field("Terminato"), record)) != QByteArrayView("No"))
        return State::Current;
    // A due date that does not parse makes the record unreadable.
    const auto due = Routines::parseDate(Record::load(field("DataScade"), record), today);
    if (!due)
        return State::Unreadable;
    // The comparison is strict: on the due day itself the project is still current, and one day
    // later it is expired.
    return today > *due ? State::Expired : State::Current;
}

Expired expired(const QString &path, const QDate &today)
{
    Expired out;
    out.listing = Find::list(
        path, ProjectRecord::layout(),
        std::function<Find::Verdict(qint64, const char *)>([&](qint64, const char *record) {
            // Expired records are listed, unreadable ones counted apart, and the rest passed over.
            switch (state(record, today)) {
            case State::Expired: return Find::Verdict::List;
            case State::Unreadable: return Find::Verdict::Unreadable;
            case State::Current: break;
            }
            return Find::Verdict::Pass;
        }),
        line());
    // Copied out so callers can warn with unreadableNotice.
    out.unreadable = out.listing.unreadable;
    return out;
}

QString unreadableNotice(int count)
{
    // Singular text for one card; any other count, zero included, takes the plural text.
    if (count == 1)
        return QStringLiteral("Attenzione: 1 scheda non è stata inclusa nel riepilogo perché la data di scadenza "
                              "non è valida.");
    return QStringLiteral("Attenzione: %1 schede non sono state incluse nel riepilogo perché la data di scadenza "
                          "non è valida.")
        .arg(count);
}

}
