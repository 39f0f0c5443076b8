/*
 * Describes the printed cards of the card screens as Report templates and fills them from a
 * screen's controls. Worker and work cards are portrait pages of caption and value rows. Schedule,
 * daily and weekly shifts are landscape tables of twelve rows, with sections and a signature
 * below. page builds the empty template and fills pairs each slot with a pattern whose {control}
 * names compose replaces with control text. filled joins these with the document name and the
 * print footer, and fromScreen reads the controls of a live screen. dialogs ties each print or
 * preview dialog to its screen, command and kind.
 */
#include "output/CardPrint.h"

#include "archive/CardScreen.h"
#include "framework/DialogFrame.h"
#include "framework/Clock.h"
#include "framework/Routines.h"
#include "archive/WidgetText.h"

#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

namespace CardPrint {

using Report::Band;
using Report::Item;
using Report::Style;

namespace {

// SteelBlue backs headings and column captions, Gold the footer slot and Beige the section
// captions.
const QColor SteelBlue(0xb0, 0xc4, 0xde);
const QColor Gold(0xff, 0xd7, 0x00);
const QColor Beige(0xf5, 0xf5, 0xdc);

// The two portrait cards: a caption and a value per row.
struct Row {
    // Printed in the left cell of the row.
    const char *caption;
    // The name of the value cell, which fills sets.
    const char *slot;
    // Control names in braces, replaced by compose: "{txtCognome} {txtNome}" gives the surname, a
    // space and the name.
    const char *pattern;
};

// Built once, on first use; the order is the printed order from top to bottom, 41 rows.
const QVector<Row> &workerRows()
{
    static const QVector<Row> rows = {
        {"Cognome e nome:", "txtIstruttore", "{txtCognome} {txtNome}"},
        {"Codice fiscale:", "txtCodFisc", "{txtCodFisc}"},
        {"Sesso:", "txtSesso", "{txtSesso}"},
        {"Data di nascita:", "txtDataNasc", "{txtDataNasc}"},
        {"Comune di nascita:", "txtComuneNasc", "{txtComuneNasc} {txtProvNasc}"},
        {"Partita IVA:", "txtIva", "{txtIva}"},
        {"Via e numero civico:", "txtIndirizzo", "{txtIndirizzo}"},
        {"CAP:", "txtCap", "{txtCap}"},
        {"Comune di residenza:", "txtComuneRes", "{txtComuneRes} {txtProvRes}"},
        {"Stato civile:", "txtStato", "{txtStato}"},
        {"Giorni e orari disponibilità:", "txtFamiliari", "{txtFamiliari}"},
        {"Telefono preferenziale:", "txtRecapito", "{txtRecapito}"},
        {"Tel. casa:", "txtTelCasa", "{txtTelCasa}"},
        {"Tel cellulare:", "txtTelCel", "{txtTelCel}"},
        {"Tel. ufficio:", "txtTelUff", "{txtTelUff}"},
        {"Fax:", "txtFax", "{txtFax}"},
        {"E-mail:", "txtEmail", "{txtEmail}"},
        {"Qualifica principale:", "txtQualifiche", "{txtQualifiche}"},
        {"Altri titoli:", "txtProfessione", "{txtProfessione}"},
        {"IBAN:", "txtIban", "{txtIban}"},
        {"Intestatario C/C:", "txtIntestatario", "{txtIntestatario}"},
        {"Banca:", "txtBanca", "{txtBanca}"},
        {"Carta di credito n.", "txtCarta", "{txtCarta}"},
        {"Scadenza carta di credito:", "txtScadeCarta", "{txtScadeCarta}"},
        {"Equipaggiamento assegnato:", "txtProdotti", "{txtProdotti}"},
        {"Modalità di pagamento:", "txtPagamento", "{txtPagamento}"},
        {"Note:", "txtNote", "{txtNote}"},
        {"Tipo documento:", "txtTipoDoc", "{txtTipoDoc}"},
        {"Numero documento:", "txtNumDoc", "{txtNumDoc}"},
        {"Ente di rilascio:", "txtEnteRil", "{txtEnteRil}"},
        {"Data di rilascio:", "txtDataRil", "{txtDataRil}"},
        {"Data di scadenza:", "txtDataSca", "{txtDataSca}"},
        {"Mansione:", "txtCodice", "{txtCodice}"},
        {"Categoria:", "txtCategoria", "{txtCategoria}"},
        {"Livello:", "txtZona", "{txtZona}"},
        {"Tipo di contratto:", "txtAcquisto", "{txtAcquisto}"},
        {"Data assunzione:", "txtDecorrenza", "{txtDecorrenza}"},
        {"Prossima scadenza:", "txtScadenza", "{txtScadenza}"},
        {"Compenso totale: €", "txtTotale", "{txtTotale}"},
        {"Frazionamento:", "txtFrazionamento", "{txtFrazionamento}"},
        {"Importo rata: €", "txtRata", "{txtRata}"},
    };
    return rows;
}

// The same for the work card, 19 rows; two times are joined from hour and minute controls.
const QVector<Row> &workRows()
{
    static const QVector<Row> rows = {
        {"Data prestazione:", "txtData", "{txtData}"},
        {"Sede operativa:", "txtLuogo", "{txtLuogo}"},
        {"Cognome e nome lavoratore:", "txtLavoratore", "{txtCognome} {txtNome}"},
        {"Codice fiscale:", "txtCodFisc", "{txtCodFisc}"},
        {"Telefono preferenziale:", "txtRecapito", "{txtRecapito}"},
        {"Mansione:", "txtMansione", "{txtMansione}"},
        {"Categoria:", "txtCategoria", "{txtCategoria}"},
        {"Attività svolta:", "txtAttivita", "{txtAttivita}"},
        {"Ora inizio:", "txtOraInizio", "{txtDaOre}:{txtDaMin}"},
        {"Ora fine:", "txtOraFine", "{txtAOre}:{txtAMin}"},
        {"Totale ore:", "txtTotOre", "{txtTotOre}"},
        {"Compenso orario: €", "txtCompensoOra", "{txtCompensoOra}"},
        {"Totale dovuto: €", "txtTotDovuto", "{txtTotDovuto}"},
        {"Nome progetto:", "txtNomeProg", "{txtNomeProg}"},
        {"Codice identificativo:", "txtCodiceProg", "{txtCodiceProg}"},
        {"Ambito:", "txtAmbitoProg", "{txtAmbitoProg}"},
        {"Postazione di lavoro:", "txtPostazione", "{txtPostazione}"},
        {"Materiali e strumenti:", "txtMateriali", "{txtMateriali}"},
        {"Note:", "txtNote", "{txtNote}"},
    };
    return rows;
}

// The three landscape tables: columns of twelve cells each, then the sections below.
struct Column {
    // The header text above the column.
    const char *caption;
    const char *name;   // slots "tit" + name + "01".."12", controls "txt" + name + "01".."12"
    double width;       // negative: the rest of the table's width
    // Alignment of the twelve cells; the header is always centred.
    Qt::Alignment alignment;
    // Point size of the header text; captionColour is its colour.
    double captionPoints;
    QColor captionColour;
};

// Worker and work kinds have no columns and get an empty list.
QVector<Column> columns(Kind kind)
{
    const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
    switch (kind) {
    case Kind::Schedule:
        // The activity column takes what the two times leave: 996.3 − 240.4 = 755.9.
        return {{"DALLE ORE", "Inizio", 120.2, centre, 9, Qt::black},
                {"ALLE ORE", "Fine", 120.2, centre, 9, Qt::black},
                {"ATTIVITA' DA SVOLGERE", "Attivita", -1, left, 9, Qt::black}};
    case Kind::Daily:
        return {{"DALLE ORE", "Inizio", 120.2, centre, 9, Qt::black},
                {"ALLE ORE", "Fine", 120.2, centre, 9, Qt::black},
                {"TURNISTI", "Lavoratore", 398.7, left, 9, Qt::black},
                {"ATTIVITA' DA SVOLGERE", "Attivita", 357.2, left, 9, Qt::black}};
    case Kind::Weekly: {
        QVector<Column> c = {{"Dalle ore", "Inizio", 60.5, centre, 8, Qt::black},
                             {"Alle ore", "Fine", 60.5, centre, 8, Qt::black}};
        const char *days[][2] = {{"LUNEDI'", "Lun"}, {"MARTEDI'", "Mar"}, {"MERCOLEDI'", "Mer"}, {"GIOVEDI'", "Gio"}, {"VENERDI'", "Ven"}, {"SABATO", "Sab"}, {"DOMENICA", "Dom"}};
        // Seven day columns 120.9 wide; only Sunday's caption is red.
        for (const auto &d : days)
            c.append({d[0], d[1], 120.9, left, 9, QLatin1String(d[1]) == QLatin1String("Dom") ? QColor(Qt::red) : QColor(Qt::black)});
        return c;
    }
    default:
        return {};
    }
}

// The daily table's widths add up to the table's; the schedule shares it, the weekly one is
// as wide as its columns.
double tableWidth(Kind kind)
{
    // Weekly: 121 + 846.3 = 967.3; the others 240.4 + 398.7 + 357.2 = 996.3.
    return kind == Kind::Weekly ? 2 * 60.5 + 7 * 120.9 : 2 * 120.2 + 398.7 + 357.2;
}

QString rowNumber(int row)
{
    // Two digits, zero-padded: 7 gives "07", as in the slot names 01 to 12.
    return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// Every printed text is Arial; by default left, vertically centred, not bold.
Style font(double points, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false)
{
    Style s;
    s.family = QStringLiteral("Arial");
    s.pointSize = points;
    s.alignment = alignment;
    s.bold = bold;
    return s;
}

Item text(const QString &name, const QRectF &rect, const QString &text, const Style &style)
{
    // The name is what setText later finds; fixed captions have an empty name and are never
    // filled.
    return Item{Item::Kind::Text, name, rect, text, {}, 0, style};
}

// With no colour the background is an invalid QColor.
Item box(const QRectF &rect, const QColor &background = QColor())
{
    Style s;
    s.background = background;
    return Item{Item::Kind::Box, QString(), rect, QString(), {}, 0, s};
}

Item rule(double x1, double y1, double x2, double y2)
{
    // A line held as the rectangle between its two ends.
    return Item{Item::Kind::Line, QString(), QRectF(QPointF(x1, y1), QPointF(x2, y2)), QString(), {}, 0, Style()};
}

Item footerSlot(const QRectF &rect)
{
    Style s = font(8, Qt::AlignCenter);
    s.background = Gold;
    s.frame = true;
    // Named txtCalce, holding a placeholder until filled puts the print date and time there.
    return text(QStringLiteral("txtCalce"), rect, QStringLiteral("Data e ora stampa"), s);
}

Report::Template portrait(const char *title, const QVector<Row> &rows)
{
    Report::Template t(QPageLayout::Portrait);
    // Rows 17.4 high every 18.9, so 1.5 apart; the table is 687.2 wide.
    const double caption = 142.9, value = 544.3, width = caption + value, pitch = 18.9, height = 17.4;
    // Centred across the page body.
    const double x = (t.body().width() - width) / 2;
    const double first = 28;
    // For the worker card: 28 + 41 × 18.9 + 4 = 806.9, and the band is 824.9 high.
    const double footerTop = first + rows.size() * pitch + 4;
    Band &band = t.addBand(QStringLiteral("Scheda"), Band::Kind::Title, footerTop + 18);

    Style heading = font(9, Qt::AlignCenter, true);
    heading.background = SteelBlue;
    heading.frame = true;
    band.items.append(text(QString(), QRectF(x, 0, width, 22), QString::fromUtf8(title), heading));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double y = first + i * pitch;
        band.items.append(box(QRectF(x, y, width, height)));
        // A vertical rule between the caption cell and the value cell.
        band.items.append(rule(x + caption, y, x + caption, y + height));
        band.items.append(text(QString(), QRectF(x, y, caption, height), QString::fromUtf8(rows[i].caption), font(7)));
        // The value cell stays empty until its slot is filled.
        band.items.append(text(QLatin1String(rows[i].slot), QRectF(x + caption, y, value, height), QString(), font(7)));
    }
    band.items.append(footerSlot(QRectF(x, footerTop, width, 16)));
    return t;
}

Report::Template landscape(Kind kind)
{
    Report::Template t(QPageLayout::Landscape);
    const QVector<Column> cols = columns(kind);
    const double width = tableWidth(kind);
    const double x = (t.body().width() - width) / 2;
    // Twelve rows at 26.5, each cell 24.9 high, starting at 58.
    const double pitch = 26.5, cellHeight = 24.9, headerTop = 34, headerHeight = 22, rowsTop = headerTop + headerHeight + 2;
    const double half = width / 2, gap = 6;
    const bool weekly = kind == Kind::Weekly;

    // Sections start 10 under the twelfth row: 58 + 318 + 10 = 386; the signature at 386 + 158 =
    // 544, band 604 high.
    const double sectionsTop = rowsTop + 12 * pitch + 10;
    const double signatureTop = sectionsTop + 3 * 50 + 8;
    Band &band = t.addBand(QStringLiteral("Tabella"), Band::Kind::Title, signatureTop + 60);

    // The title, and the date at its right on the shift tables.
    if (kind == Kind::Schedule) {
        band.items.append(text(QStringLiteral("titNome"), QRectF(x, 0, width, 28), QStringLiteral("NOME TURNO"),
                               font(12, Qt::AlignCenter, true)));
    } else {
        band.items.append(text(QStringLiteral("titNome"), QRectF(x, 0, half, 28), QStringLiteral("NOME TURNO"),
                               font(12, Qt::AlignLeft | Qt::AlignVCenter, true)));
        band.items.append(text(QStringLiteral("titData"), QRectF(x + half, 0, half, 28),
                               weekly ? QStringLiteral("SETTIMANA DAL  GG/MM/AAAA  AL  GG/MM/AAAA ")
                                      : QStringLiteral("DATA: GG/MM/AAAA "),
                               font(12, Qt::AlignRight | Qt::AlignVCenter, true)));
    }

    // Header row, twelve framed rows, a rule between the columns.
    double left = x;
    for (const Column &c : cols) {
        // A negative width takes whatever is left up to the table's right edge.
        const double w = c.width < 0 ? x + width - left : c.width;
        Style caption = font(c.captionPoints, Qt::AlignCenter, true);
        caption.background = SteelBlue;
        caption.frame = true;
        caption.colour = c.captionColour;
        band.items.append(text(QString(), QRectF(left, headerTop, w, headerHeight), QString::fromUtf8(c.caption), caption));
        for (int row = 1; row <= 12; ++row) {
            const double y = rowsTop + (row - 1) * pitch;
            band.items.append(text(QStringLiteral("tit") + QLatin1String(c.name) + rowNumber(row),
                                   QRectF(left, y, w, cellHeight), QString(), font(9, c.alignment)));
            // A rule at the left edge of each column but the first; the outer edges come from the
            // row boxes below.
            if (left > x)
                band.items.append(rule(left, y, left, y + cellHeight));
        }
        left += w;
    }
    for (int row = 1; row <= 12; ++row)
        band.items.append(box(QRectF(x, rowsTop + (row - 1) * pitch, width, cellHeight)));

    // The sections under the table: a caption, and the value in a framed row under it.
    Style caption = font(9, Qt::AlignCenter, true);
    Style beige = caption;
    beige.background = Beige;
    beige.frame = true;
    Style framed = font(9, Qt::AlignCenter);
    framed.frame = true;
    Style framedLeft = font(9);
    framedLeft.frame = true;
    double y = sectionsTop;
    // The weekly table has no validity period, so its site spans the width; the others split it in
    // halves 6 from the middle.
    if (weekly) {
        band.items.append(text(QString(), QRectF(x, y, width, 18), QStringLiteral("SEDE OPERATIVA"), beige));
        band.items.append(text(QStringLiteral("titSede"), QRectF(x, y + 20, width, 22), QString(), framed));
    } else {
        band.items.append(text(QString(), QRectF(x, y, half - gap, 18), QStringLiteral("PERIODO VALIDITA'"), beige));
        band.items.append(text(QStringLiteral("titPeriodo"), QRectF(x, y + 20, half - gap, 22), QString(), framed));
        band.items.append(text(QString(), QRectF(x + half + gap, y, half - gap, 18), QStringLiteral("SEDE OPERATIVA"), beige));
        band.items.append(text(QStringLiteral("titSede"), QRectF(x + half + gap, y + 20, half - gap, 22), QString(), framed));
    }
    // Each section takes 50: caption 18, gap 2, value 22 and 8 spare.
    y += 50;
    for (const auto &[title, slot] : {std::pair{"DISPOSIZIONI ORGANIZZATIVE", "titDisposizioni"},
                                      std::pair{"ANNOTAZIONI", "titAnnotazioni"}}) {
        band.items.append(text(QString(), QRectF(x, y, width, 18), QLatin1String(title), caption));
        band.items.append(text(QLatin1String(slot), QRectF(x, y + 20, width, 22), QString(), framedLeft));
        y += 50;
    }
    // The signature, at the right.
    const double signature = 300;
    band.items.append(text(QString(), QRectF(x + width - signature, signatureTop, signature, 18),
                           QStringLiteral("FIRMA DEL RESPONSABILE:"), font(9, Qt::AlignLeft | Qt::AlignVCenter, true)));
    // The signature line, 52 below its caption and 300 wide at the right.
    band.items.append(rule(x + width - signature, signatureTop + 52, x + width, signatureTop + 52));

    // Here the footer goes in a band of kind PageFooter, where the portrait cards keep it in their
    // title band.
    Band &foot = t.addBand(QStringLiteral("Calce"), Band::Kind::PageFooter, 20);
    foot.items.append(footerSlot(QRectF(x, 4, width, 16)));
    return t;
}

}

const QVector<Dialog> &dialogs()
{
    // Dialog name, screen, command, kind; the last value is true on the preview entries.
    static const QVector<Dialog> list = {
        {"TfrmStampaIstruttore", "TfrmIstruttori", "cmdStampa", Kind::Worker, false},
        {"TfrmAnteprimaIstruttore", "TfrmIstruttori", "cmdAnteprima", Kind::Worker, true},
        {"TfrmStampaOrario", "TfrmOrari", "btnStampa", Kind::Schedule, false},
        {"TfrmStampaTurno", "TfrmTurni", "btnStampa", Kind::Daily, false},
        {"TfrmAnteprimaTurno", "TfrmTurni", "btnAnteprima", Kind::Daily, true},
        {"TfrmStampaSet", "TfrmSettimanale", "btnStampa", Kind::Weekly, false},
        {"TfrmAnteprimaSet", "TfrmSettimanale", "btnAnteprima", Kind::Weekly, true},
        {"TfrmStampaLavoro", "TfrmLavori", "cmdStampa", Kind::Work, false},
    };
    return list;
}

const Dialog *dialogFor(const QString &screen, const QString &command)
{
    // The first entry matching both screen and command; nullptr when the screen has no such
    // command.
    for (const Dialog &d : dialogs())
        if (screen == QLatin1String(d.screen) && command == QLatin1String(d.command))
            return &d;
    return nullptr;
}

const Kind *kindOf(const QString &screen)
{
    // Matches on the screen alone; a screen listed twice has the same kind both times, so the
    // first match is enough. The pointer stays valid, as the list is static.
    for (const Dialog &d : dialogs())
        if (screen == QLatin1String(d.screen))
            return &d.kind;
    return nullptr;
}

QVector<Fill> fills(Kind kind)
{
    QVector<Fill> out;
    if (kind == Kind::Worker || kind == Kind::Work) {
        // Portrait cards take slot and pattern straight from their rows.
        for (const Row &r : kind == Kind::Worker ? workerRows() : workRows())
            out.append({QLatin1String(r.slot), QLatin1String(r.pattern)});
        return out;
    }
    // Title from txtNome; only daily and weekly tables have a titData slot.
    out.append({QStringLiteral("titNome"), QStringLiteral("{txtNome}")});
    if (kind == Kind::Daily)
        out.append({QStringLiteral("titData"), QStringLiteral("DATA:  {txtData} ")});
    if (kind == Kind::Weekly)
        out.append({QStringLiteral("titData"), QStringLiteral("SETTIMANA DAL  {txtDataInizio}  AL  {txtDataFine} ")});
    for (const Column &c : columns(kind))
        for (int row = 1; row <= 12; ++row)
            out.append({QStringLiteral("tit") + QLatin1String(c.name) + rowNumber(row),
                        QStringLiteral("{txt") + QLatin1String(c.name) + rowNumber(row) + QLatin1Char('}')});
    for (const char *name : {"Periodo", "Sede", "Disposizioni", "Annotazioni"})
        if (kind != Kind::Weekly || QLatin1String(name) != QLatin1String("Periodo"))
            out.append({QStringLiteral("tit") + QLatin1String(name), QStringLiteral("{txt") + QLatin1String(name) + QLatin1Char('}')});
    return out;
}

QString compose(const QString &pattern, const std::function<QString(const QString &control)> &text)
{
    // A word in braces is a control name; any other text is copied as it stands.
    static const QRegularExpression control(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = control.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pattern.mid(from, m.capturedStart() - from);
        // Controls "09" and "30" in "{txtDaOre}:{txtDaMin}" give "09:30".
        out += Routines::trimmed(text(m.captured(1)));
        from = m.capturedEnd();
    }
    // The text after the last placeholder; a pattern without any comes back whole.
    return out + pattern.mid(from);
}

Report::Template page(Kind kind)
{
    switch (kind) {
    case Kind::Worker:
        return portrait("SCHEDA ANAGRAFICA LAVORATORE", workerRows());
    case Kind::Work:
        return portrait("SCHEDA PRESTAZIONE LAVORATIVA", workRows());
    default:
        return landscape(kind);
    }
}

QString footer(const QDate &date, const QTime &time)
{
    // The system's long time format, less a time zone some systems add to it.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    // Spaces and runs of t are cut out: "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.replace(zone, QString());
    // The date is always dd/MM/yyyy; only the time follows the system's format.
    return QStringLiteral("Stampa eseguita in data ") + date.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" alle ore ") + QLocale::system().toString(time, format.trimmed());
}

QString documentName(Kind kind, const std::function<QString(const QString &control)> &text)
{
    // A fixed name and the controls that tell one card from another, for each kind.
    static const struct {
        Kind kind;
        const char *what;
        const char *pattern;
    } names[] = {
        {Kind::Worker, "Scheda lavoratore", "{txtCognome} {txtNome}"},
        {Kind::Schedule, "Orario", "{txtNome}"},
        {Kind::Daily, "Turni", "{txtNome} {txtData}"},
        {Kind::Weekly, "Turni settimanali", "{txtNome} {txtDataInizio} {txtDataFine}"},
        {Kind::Work, "Lavoro", "{txtCognome} {txtNome} {txtData}"},
    };
    for (const auto &n : names) {
        if (n.kind != kind)
            continue;
        // simplified collapses the blanks that empty controls leave, so an empty name leaves
        // "Rossi" alone.
        QString which = compose(QLatin1String(n.pattern), text).simplified();
        if (which.isEmpty()) {
            // With nothing composed, the card's position is used: "n. 5", or "nuova" when there is
            // none.
            const QString position = Routines::trimmed(text(QStringLiteral("lblPosizione")));
            which = position.isEmpty() ? QStringLiteral("nuova") : QStringLiteral("n. ") + position;
        }
        return QString::fromUtf8(n.what) + QLatin1Char(' ') + which;
    }
    // A kind not listed gets an empty name.
    return QString();
}

Report::Template filled(Kind kind, const std::function<QString(const QString &control)> &text, const QDate &date,
                        const QTime &time)
{
    Report::Template t = page(kind);
    t.setDocumentName(documentName(kind, text));
    // Filled anew every time: nothing of an earlier output survives.
    for (const Fill &f : fills(kind))
        t.setText(f.slot, compose(f.pattern, text));
    // Last, after the slots; date and time come from the caller, so a fixed moment can be given.
    t.setText(QStringLiteral("txtCalce"), footer(date, time));
    return t;
}

Report::Template fromScreen(Kind kind, const CardScreen *screen)
{
    // Control text from the screen; the date from Clock::today, the time from the system clock.
    return filled(
        kind,
        [screen](const QString &control) { return screen->controlText(control); },
        Clock::today(), QTime::currentTime());
}

}
