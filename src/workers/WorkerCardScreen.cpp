/*
 * Builds and drives the worker registry card: a command bar, the form from WorkerRecord, key rules
 * per field, and check buttons for the tax code, VAT number, IBAN and card number. The find,
 * expiry and check actions are static hooks set from outside. Each button calls its hook only when
 * it is set, and updateCommands marks each control available or not by whether its hook exists,
 * both after build and on every show. setDefaults fills a new card with today's dates and zeros.
 * checkSave refuses a card that lacks a surname, name or notice days, or whose contract dates are
 * missing, unreadable or out of order.
 */
#include "workers/WorkerCardScreen.h"

#include "archive/CardForm.h"
#include "framework/BoxBehaviour.h"
#include "framework/Clock.h"
#include "framework/Desktop.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "settings/ProgramFolder.h"
#include "workers/WorkerRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Enter follows the record order.
const char *const EnterChain[] = {
    "Cognome", "Nome", "CodFisc", "Sesso", "DataNasc", "ComuneNasc", "ProvNasc", "Iva",
    "Indirizzo", "Cap", "ComuneRes", "ProvRes", "Stato", "Familiari", "Recapito", "TelCasa",
    "TelCel", "TelUff", "Fax", "Email", "Qualifiche", "Professione", "Iban", "Intestatario",
    "Banca", "Carta", "ScadeCarta", "Prodotti", "Pagamento", "Note", "TipoDoc", "NumDoc",
    "EnteRil", "DataRil", "DataSca", "Codice", "Categoria", "Zona", "Acquisto", "Decorrenza",
    "Scadenza", "Preavviso", "Totale", "Frazionamento", "Rata"};

// Builds the notice for a contract date that does not parse. which is the word placed after "data
// di", and text is the trimmed entry as typed.
QString dateNotice(const char *which, const QString &text)
{
    return QStringLiteral("Attenzione: la data di %1 del contratto %2 non esiste.\n\r\n\r"
                          "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.")
        .arg(QLatin1String(which), text);
}

}

// Hands the form name, window title and worker layout to CardScreen, and creates the hint line for
// a new card before build runs.
WorkerCardScreen::WorkerCardScreen(QWidget *parent)
    : CardScreen(QStringLiteral("TfrmIstruttori"), QStringLiteral(" Veltaro - Anagrafica lavoratori"),
                 WorkerRecord::layout(), parent)
{
    createHintLine(QStringLiteral("Pronto per salvare una nuova scheda..."));
}

void WorkerCardScreen::build()
{
    // Commands and form come first, because createAttachmentLabels, bindFields and updateCommands
    // all work on widgets these two create.
    buildCommands();
    buildForm();
    createAttachmentLabels(content());
    bindFields();
    updateCommands();
}

QString WorkerCardScreen::archivePath() const
{
    // The archive is the file named by WorkerRecord, inside the program folder.
    return ProgramFolder::file(WorkerRecord::fileName());
}

QLineEdit *WorkerCardScreen::box(const char *field) const
{
    // Form widgets are named "txt" plus the field name. This gives null for fields that are not
    // line edits, such as the province choice boxes, which is why other code looks those up as
    // combo boxes or plain widgets.
    return findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(field));
}

void WorkerCardScreen::buildCommands()
{
    const QColor blue(0x2f, 0x6f, 0xb5), green(0x3a, 0x8f, 0x4a), grey(0x6b, 0x75, 0x80),
        orange(0xd0, 0x7a, 0x1e), red(0xb0, 0x3a, 0x2e);
    // Wraps a static hook into a button action that reads the hook at click time, so a hook
    // installed after build still works and an unset hook makes the click do nothing. Capturing by
    // reference holds because each hook passed is a static member.
    const auto hooked = [this](std::function<void(WorkerCardScreen *)> &hook) {
        return [this, &hook] {
            if (hook)
                hook(this);
        };
    };
    // Entries whose last member is {} get no action from this screen.
    buildCommandBar({
        {"cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.", "+", green, [this] { newCard(); }},
        {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", "S", green, [this] { save(); }},
        {"cmdTrova", "Trova", "Trova una scheda in archivio.", "?", blue, hooked(openFind)},
        {"cmdPrimo", "Primo", "Visualizza la prima scheda in archivio.", "|<", blue, [this] { first(); }},
        {"cmdIndietro", "Indietro", "Visualizza la scheda precedente in archivio.", "<", blue, [this] { previous(); }},
        {nullptr, nullptr, nullptr, nullptr, {}, {}},
        {"cmdAvanti", "Avanti", "Visualizza la scheda successiva in archivio.", ">", blue, [this] { next(); }},
        {"cmdUltimo", "Ultimo", "Visualizza l'ultima scheda in archivio.", ">|", blue, [this] { last(); }},
        {"cmdFile", "Allegati", "Allega file alla scheda corrente.", "@", grey, {}},
        {"cmdScaduti", "Scadenze", "Visualizza il riepilogo dei contratti in scadenza o scaduti.", "!", orange,
         hooked(openExpiring)},
        {"cmdEsporta", "Esporta", "Esporta le schede in archivio in un file di Microsoft Excel.", "XL", grey, {}},
        {"cmdStampa", "Stampa", "Stampa la scheda corrente.", "P", grey, {}},
        {"cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa della scheda corrente.", "A", grey, {}},
        {"cmdGuida", "Guida", "Visualizza la guida in linea.", "i", grey, {}},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", "X", red, {}},
    });
}

void WorkerCardScreen::buildForm()
{
    CardForm::build(this, WorkerRecord::layout(), WorkerRecord::form(), {1, 1});
    // The province boxes are combo boxes, so they are looked up as such and filled with
    // WorkerRecord's codes; this needs the form built first.
    for (const char *f : {"ProvNasc", "ProvRes"})
        findChild<QComboBox *>(QStringLiteral("txt") + QLatin1String(f))->addItems(WorkerRecord::provinces());
    // Limits the instalment box to 15 characters, the width the form gives it.
    box("Rata")->setMaxLength(15);

    // Key handling.
    QList<QWidget *> chain;
    // Every chained control gets the basic setup and highlight first, and the calls below set
    // further options on some of them. The lookup uses QWidget because the two province entries
    // are combo boxes.
    for (const char *f : EnterChain) {
        QWidget *w = findChild<QWidget *>(QStringLiteral("txt") + QLatin1String(f));
        chain << w;
        Box::setup(w);
        Box::highlight(w);
    }
    // The VAT number, card number and notice days take digits only.
    Box::setup(box("Iva"), {.keys = Box::Keys::Digits});
    Box::setup(box("Carta"), {.keys = Box::Keys::Digits});
    Box::setup(box("Preavviso"), {.keys = Box::Keys::Digits});
    // Totale and Rata take amounts with up to 4 decimals, the same 4 given to these fields in
    // WorkerRecord::values.
    for (const char *f : {"Totale", "Rata"})
        Box::setup(box(f), {.keys = Box::Keys::Amount, .amountDecimals = 4});
    for (const char *f : {"CodFisc", "Sesso", "Iban", "ProvNasc", "ProvRes"})
        Box::setup(findChild<QWidget *>(QStringLiteral("txt") + QLatin1String(f)), {.capitals = true});
    Box::setup(box("Email"), {.trimOnKeyUp = true});
    // Links the controls in EnterChain order, so Enter in each one leads to the next.
    Box::chain(chain);

    connect(findChild<QPushButton *>("btnCodFisc"), &QPushButton::clicked, this, &WorkerCardScreen::checkTaxCode);
    // Each check button passes the trimmed entry to its hook, and only when the hook is set.
    connect(findChild<QPushButton *>("btnIva"), &QPushButton::clicked, this, [this] {
        if (openVatCheck)
            openVatCheck(this, Routines::trimmed(box("Iva")->text()));
    });
    connect(findChild<QPushButton *>("btnIban"), &QPushButton::clicked, this, [this] {
        if (openIbanCheck)
            openIbanCheck(this, Routines::trimmed(box("Iban")->text()));
    });
    connect(findChild<QPushButton *>("btnCarta"), &QPushButton::clicked, this, [this] {
        if (openCardCheck)
            openCardCheck(this, Routines::trimmed(box("Carta")->text()));
    });
    connect(findChild<QPushButton *>("btnEmail"), &QPushButton::clicked, this, &WorkerCardScreen::sendEmail);
}

void WorkerCardScreen::updateCommands()
{
    // A control that cannot be found is skipped, so the list below works whatever widgets exist.
    const auto enable = [this](const char *name, bool on) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            Pictures::setAvailable(w, on);
    };
    // A control is available only while its hook is set; installWorkerFind sets openFind and
    // openExpiring.
    enable("cmdTrova", bool(openFind));
    enable("cmdScaduti", bool(openExpiring));
    enable("btnCodFisc", bool(openTaxCodeCheck));
    enable("btnIva", bool(openVatCheck));
    enable("btnIban", bool(openIbanCheck));
    enable("btnCarta", bool(openCardCheck));
}

void WorkerCardScreen::showEvent(QShowEvent *event)
{
    // Reads the hooks again on every show, so hooks set after build show up the next time the
    // screen appears.
    updateCommands();
    CardScreen::showEvent(event);
}

void WorkerCardScreen::setDefaults()
{
    // Start and end both default to today, which contractInOrder accepts because it allows equal
    // dates.
    const QString today = Routines::dateText(Clock::today());
    box("Decorrenza")->setText(today);
    box("Scadenza")->setText(today);
    // Notice days start at 0, so a new card already fills the required Preavviso; the amounts are
    // written with a comma as decimal mark.
    box("Preavviso")->setText(QStringLiteral("0"));
    box("Totale")->setText(QStringLiteral("0,00"));
    box("Rata")->setText(QStringLiteral("0,00"));
}

QWidget *WorkerCardScreen::firstField() const
{
    return box("Cognome");
}

bool WorkerCardScreen::checkSave()
{
    // When the trimmed field is empty, warns, puts focus in the box and returns true, so the chain
    // below stops at the first missing field.
    const auto missing = [this](const char *field, const char *what) {
        if (!Routines::trimmed(box(field)->text()).isEmpty())
            return false;
        Dialogs::warning(this, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare %1.")
                                   .arg(QString::fromUtf8(what)));
        box(field)->setFocus();
        return true;
    };
    // The order of the checks decides which warning appears first: surname, name, start date, then
    // expiry date.
    if (missing("Cognome", "il cognome del lavoratore") || missing("Nome", "il nome del lavoratore")
        || missing("Decorrenza", "la data di decorrenza del contratto di assunzione")
        || missing("Scadenza", "la data di scadenza del contratto di assunzione"))
        return false;
    // The trimmed copies go into the messages and the order check, while parseDate is given the
    // raw box text.
    const QString start = Routines::trimmed(box("Decorrenza")->text());
    const QString end = Routines::trimmed(box("Scadenza")->text());
    const auto startDate = Routines::parseDate(box("Decorrenza")->text());
    if (!startDate) {
        Dialogs::notice(this, dateNotice("decorrenza", start));
        box("Decorrenza")->setFocus();
        return false;
    }
    const auto endDate = Routines::parseDate(box("Scadenza")->text());
    if (!endDate) {
        Dialogs::notice(this, dateNotice("scadenza", end));
        box("Scadenza")->setFocus();
        return false;
    }
    // contractInOrder parses the trimmed texts again. Equal dates pass, so a new card with both
    // dates set to today is accepted.
    if (!WorkerRecord::contractInOrder(start, end)) {
        Dialogs::notice(this, QStringLiteral("Attenzione: la data di scadenza del contratto (%1) non può essere "
                                             "anteriore a quella di decorrenza (%2).\n\r\n\r"
                                             "Per poter salvare la scheda è necessario indicare un intervallo di tempo valido.")
                                  .arg(end, start));
        return false;
    }
    // Notice days are checked last, so a card with bad dates reports those first.
    return !missing("Preavviso", "i giorni di preavviso");
}

void WorkerCardScreen::checkTaxCode()
{
    if (openTaxCodeCheck)
        openTaxCodeCheck(this, Routines::trimmed(box("CodFisc")->text()));
}

void WorkerCardScreen::sendEmail()
{
    // The mailto URL is handed to Desktop::Open inside double quotes; an empty Email box gives a
    // bare "mailto:" with no address.
    Desktop::Open(QLatin1Char('"') + QStringLiteral("mailto:") + Routines::trimmed(box("Email")->text())
                  + QLatin1Char('"'));
}
