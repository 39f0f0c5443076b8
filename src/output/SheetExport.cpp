/*
 * Builds the column table of each archive's worksheet and picks the right table for an archive
 * path. Each Sheet joins fixed strings with the record layout and card form of its archive, plus a
 * list of columns. Those fixed strings are the window name, caption, file name, title and hint. A
 * column has a heading, a width and pieces: each piece is either a record field or literal text,
 * and the pieces are joined in order. The five tables are built once, on first request, in
 * function-local statics and returned by reference, so the pointers forArchive returns stay valid
 * for the rest of the program.
 */
#include "output/SheetExport.h"

#include "projects/ProjectRecord.h"
#include "schedules/ScheduleRecord.h"
#include "settings/ArchiveNames.h"
#include "shifts/DailyShiftRecord.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

namespace SheetExport {

using namespace SheetWriter;

namespace {

// A column of one field: a single piece naming the field, with no literal text.
Column col(const char *heading, int width, const char *field)
{
    return {QString::fromUtf8(heading), width, {Piece{field, nullptr}}};
}

// A column whose cell joins its pieces in order; a piece with a null field adds its text instead,
// as the single blank between surname and name.
Column join(const char *heading, int width, QVector<Piece> pieces)
{
    return {QString::fromUtf8(heading), width, std::move(pieces)};
}

// Zero-pads to two digits, as the band field names need: 3 gives "03", 10 stays "10".
QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Band columns: "Orario N" from start and end, each followed by its second column.
void addBands(QVector<Column> &columns, const char *secondHeading, int secondWidth, const char *secondField)
{
    // The field names must outlive the table: they are kept in static storage.
    static std::vector<QByteArray> names;
    // Stores the Latin-1 bytes and returns a pointer into the stored copy, which the Piece keeps;
    // the copies stay in the static vector for the rest of the program.
    const auto keep = [](const QString &s) {
        names.push_back(s.toLatin1());
        return names.back().constData();
    };
    // Each call adds thirty names, three per band, within the room reserved here.
    names.reserve(names.size() + 40);
    // Ten bands give twenty columns, two per band.
    for (int b = 1; b <= 10; ++b) {
        // For band 3 this column reads "Dalle " with Inizio03, " alle " with Fine03; the next
        // column takes secondField with 03, e.g. "Attivita03" under "Attività da svolgere 3".
        columns << Column{QStringLiteral("Orario %1").arg(b), 200, {Piece{nullptr, "Dalle "}, Piece{keep(QStringLiteral("Inizio") + two(b)), nullptr}, Piece{nullptr, " alle "}, Piece{keep(QStringLiteral("Fine") + two(b)), nullptr}}};
        columns << Column{QString::fromUtf8(secondHeading) + QLatin1Char(' ') + QString::number(b), secondWidth, {Piece{keep(QLatin1String(secondField) + two(b)), nullptr}}};
    }
}

Sheet makeWorkers()
{
    // In order: window name, caption, suggested file name, worksheet title, hint, layout, an empty
    // column list filled below, card form and the record's values().
    Sheet s{QStringLiteral("TfrmExpIstruttori"), QStringLiteral(" Esporta archivio lavoratori in Microsoft Excel"), QStringLiteral("Anagrafica_Lavoratori.xls"), QStringLiteral("Anagrafica Lavoratori"), QStringLiteral("Esportazione archivio lavoratori in Microsoft Excel."), &WorkerRecord::layout(), {}, &WorkerRecord::form(), &WorkerRecord::values()};
    // Headings pass through fromUtf8, so accented headings such as "disponibilità" keep their
    // letters; columns appear left to right in this order.
    s.columns = {
        join("Cognome e nome", 250, {{"Cognome", nullptr}, {nullptr, " "}, {"Nome", nullptr}}),
        col("Codice fiscale", 200, "CodFisc"),
        col("Data di nascita", 200, "DataNasc"),
        col("Comune / Stato estero di nascita", 250, "ComuneNasc"),
        col("Partita IVA", 200, "Iva"),
        col("Indirizzo di residenza", 250, "Indirizzo"),
        col("Comune di residenza", 250, "ComuneRes"),
        col("Telefono preferenziale", 250, "Recapito"),
        col("Tel. casa", 200, "TelCasa"),
        col("Tel. cellulare", 200, "TelCel"),
        col("E-mail", 250, "Email"),
        col("Categoria", 250, "Categoria"),
        col("Qualifica principale", 250, "Qualifiche"),
        col("Giorni e orari disponibilità", 300, "Familiari"),
        col("IBAN", 300, "Iban"),
        col("Intestatario C/C", 250, "Intestatario"),
        col("Modalità di pagamento", 250, "Pagamento"),
        col("Equipaggiamento assegnato", 300, "Prodotti"),
        col("Tipo documento", 250, "TipoDoc"),
        col("Numero documento", 250, "NumDoc"),
        col("Ente rilascio", 250, "EnteRil"),
        col("Data rilascio", 200, "DataRil"),
        col("Data scadenza", 200, "DataSca"),
        col("Mansione", 250, "Codice"),
        col("Note", 300, "Note"),
    };
    return s;
}

Sheet makeSchedules()
{
    // Schedules pass nothing after the form, unlike workers, projects and the work log, which also
    // pass values().
    Sheet s{QStringLiteral("TfrmExpOrari"), QStringLiteral(" Esporta archivio orari di lavoro in Microsoft Excel"), QStringLiteral("Orari_Lavoro.xls"), QStringLiteral("Orari Lavoro"), QStringLiteral("Esportazione archivio orari di lavoro in Microsoft Excel."), &ScheduleRecord::layout(), {}, &ScheduleRecord::form()};
    s.columns = {col("Nome tabella turni", 250, "Nome"), col("Periodo validità", 250, "Periodo"),
                 col("Sede operativa", 250, "Sede"), col("Disposizioni organizzative", 350, "Disposizioni")};
    // The twenty band columns sit between the four fixed columns and the notes, making twenty-five
    // columns in all.
    addBands(s.columns, "Attività da svolgere", 300, "Attivita");
    s.columns << col("Annotazioni", 350, "Annotazioni");
    return s;
}

Sheet makeDailyShifts()
{
    Sheet s{QStringLiteral("TfrmExpTurni"), QStringLiteral(" Esporta archivio turni di lavoro in Microsoft Excel"), QStringLiteral("Turni_Lavoro.xls"), QStringLiteral("Turni Lavoro"), QStringLiteral("Esportazione archivio turni di lavoro in Microsoft Excel."), &DailyShiftRecord::layout(), {}, &DailyShiftRecord::form()};
    s.columns = {col("Nome tabella turni", 250, "Nome"), col("Data", 200, "Data"), col("Sede operativa", 250, "Sede"),
                 col("Disposizioni organizzative", 350, "Disposizioni")};
    // Same shape as schedules, but the second column of each band names the worker, from
    // Lavoratore01 to Lavoratore10.
    addBands(s.columns, "Turnista", 250, "Lavoratore");
    s.columns << col("Annotazioni", 350, "Annotazioni");
    return s;
}

Sheet makeProjects()
{
    // Projects have one column per field, with no joined or band columns.
    Sheet s{QStringLiteral("TfrmExpReferti"), QStringLiteral(" Esporta archivio progetti in Microsoft Excel"), QStringLiteral("Progetti.xls"), QStringLiteral("Riepilogo Progetti"), QStringLiteral("Esportazione archivio progetti in Microsoft Excel."), &ProjectRecord::layout(), {}, &ProjectRecord::form(), &ProjectRecord::values()};
    s.columns = {
        col("Nome progetto", 250, "Nome"),
        col("Codice identificativo", 250, "Codice"),
        col("Ambito", 250, "Ambito"),
        col("Descrizione sintetica", 300, "Descrizione"),
        col("Data inizio", 150, "DataInizio"),
        col("Data scadenza", 150, "DataScade"),
        col("Costo preventivato", 200, "CostoPrev"),
        col("Stato avanzamento", 250, "Stato"),
        col("Responsabile", 250, "Responsabile"),
        col("Telefono preferenziale", 200, "Recapito"),
        col("Obiettivi finali", 350, "Obiettivi"),
        col("Questioni in sospeso", 350, "Questioni"),
        col("Totale membri", 150, "TotMembri"),
        col("Totale versato", 200, "TotCosti"),
        col("Progetto terminato", 150, "Terminato"),
    };
    return s;
}

Sheet makeWorkLog()
{
    Sheet s{QStringLiteral("TfrmExpLavori"), QStringLiteral(" Esporta registro lavori in Microsoft Excel"), QStringLiteral("Lavori.xls"), QStringLiteral("Registro Lavori"), QStringLiteral("Esportazione registro lavori in Microsoft Excel."), &WorkRecord::layout(), {}, &WorkRecord::form(), &WorkRecord::values()};
    // The worker's name is joined as in the workers sheet: Cognome, a blank, Nome.
    s.columns = {
        col("Data prestazione", 200, "Data"),
        col("Sede operativa", 250, "Luogo"),
        join("Cognome e nome lavoratore", 250, {{"Cognome", nullptr}, {nullptr, " "}, {"Nome", nullptr}}),
        col("Codice fiscale", 200, "CodFisc"),
        col("Telefono preferenziale", 200, "Recapito"),
        col("Mansione", 250, "Mansione"),
        col("Categoria", 250, "Categoria"),
        col("Attività svolta", 350, "Attivita"),
        col("Ora inizio", 200, "OraInizio"),
        col("Ora fine", 200, "OraFine"),
        col("Totale ore", 200, "TotOre"),
        col("Compenso orario", 200, "CompensoOra"),
        col("Totale dovuto", 200, "TotDovuto"),
        col("Nome progetto", 250, "NomeProg"),
        col("Codice identificativo", 250, "CodiceProg"),
        col("Ambito", 250, "AmbitoProg"),
        col("Postazione di lavoro", 250, "Postazione"),
        col("Materiali e strumenti utilizzati", 350, "Materiali"),
        col("Note", 350, "Note"),
        col("Lavoro incompleto", 180, "Incompleto"),
    };
    return s;
}
}

const Sheet &workers()
{
    // Built on the first call (local statics are initialised once, even across threads) and shared
    // by every later caller.
    static const Sheet s = makeWorkers();
    return s;
}
const Sheet &schedules()
{
    static const Sheet s = makeSchedules();
    return s;
}
const Sheet &dailyShifts()
{
    static const Sheet s = makeDailyShifts();
    return s;
}
const Sheet &projects()
{
    static const Sheet s = makeProjects();
    return s;
}
const Sheet &workLog()
{
    static const Sheet s = makeWorkLog();
    return s;
}

// Maps the kind ArchiveNames derives from the path to its table; any kind not listed here yields
// null, so callers must check the result before use.
const Sheet *forArchive(const QString &archivePath)
{
    // Weekly tables have no worksheet.
    const QString kind = ArchiveNames::kindOf(archivePath);
    if (kind == QLatin1String("lavoratori"))
        return &workers();
    if (kind == QLatin1String("orari"))
        return &schedules();
    if (kind == QLatin1String("turni"))
        return &dailyShifts();
    if (kind == QLatin1String("progetti"))
        return &projects();
    if (kind == QLatin1String("lavori"))
        return &workLog();
    return nullptr;
}

}
