/*
 * Describes the work log to the shared find and summary code: which boxes filter which record
 * fields, how one card becomes one line of a result list, the two list titles, and the listing of
 * incomplete works. The filter and line tables are function-local statics built on first use and
 * returned by reference, so every caller shares the same objects. incomplete() reuses line(), so
 * its lines match the find's lines.
 */
#include "worklog/WorkFind.h"

#include "archive/Cp1252.h"
#include "worklog/WorkRecord.h"

namespace WorkFind {

const QVector<Find::FilterBox> &filters()
{
    // Each entry pairs a box's object name and its label with the record field that box filters.
    static const QVector<Find::FilterBox> boxes = {
        {QStringLiteral("txtData"), QStringLiteral("Data prestazione (gg/mm/aaaa):"), QStringLiteral("Data")},
        {QStringLiteral("txtLuogo"), QStringLiteral("Sede operativa:"), QStringLiteral("Luogo")},
        {QStringLiteral("txtAttivita"), QStringLiteral("Attività svolta:"), QStringLiteral("Attivita")},
        {QStringLiteral("txtPostazione"), QStringLiteral("Postazione di lavoro:"), QStringLiteral("Postazione")},
        {QStringLiteral("txtCognome"), QStringLiteral("Cognome:"), QStringLiteral("Cognome")},
        {QStringLiteral("txtNome"), QStringLiteral("Nome:"), QStringLiteral("Nome")},
        {QStringLiteral("txtCodFisc"), QStringLiteral("Codice fiscale:"), QStringLiteral("CodFisc")},
        {QStringLiteral("txtMansione"), QStringLiteral("Mansione:"), QStringLiteral("Mansione")},
        {QStringLiteral("txtCodiceProg"), QStringLiteral("Codice identificativo progetto:"), QStringLiteral("CodiceProg")},
        {QStringLiteral("txtNote"), QStringLiteral("Note:"), QStringLiteral("Note")},
    };
    return boxes;
}

const Find::LineBuilder &line()
{
    // Each column gives its leading text, the fields joined into it and a width; surname and name
    // share one 28-wide column.
    static const Find::LineBuilder builder = Find::columnLine(
        WorkRecord::layout(), {
                                  {QString(), {QStringLiteral("Attivita")}, 44},
                                  {QStringLiteral(" Data: "), {QStringLiteral("Data")}, 10},
                                  {QStringLiteral("  "), {QStringLiteral("Cognome"), QStringLiteral("Nome")}, 28},
                                  {QStringLiteral("  C.F. "), {QStringLiteral("CodFisc")}, 16},
                                  {QStringLiteral("  Tel. "), {QStringLiteral("Recapito")}, 14},
                                  {QStringLiteral("  Tot. € "), {QStringLiteral("TotDovuto")}, 0},
                              });
    return builder;
}

QString listTitle()
{
    return QStringLiteral("Riepilogo prestazioni lavorative");
}

QString incompleteTitle()
{
    return QStringLiteral("Riepilogo lavori incompleti");
}

Find::Listing incomplete(const QString &path)
{
    // The mark is compared as Windows-1252 bytes straight on each raw record, so "Sì" is encoded
    // once and kept for every later call.
    static const QByteArray si = Cp1252::encode(WorkRecord::IncompletoSi);
    const WorkRecord::Place mark = WorkRecord::place("Incompleto");
    return Find::list(
        path, WorkRecord::layout(),
        [&](qint64, const char *record) { return WorkRecord::trimmedBytes(record, mark) == QByteArrayView(si); },
        line());
}

}
