/*
 * Shows a short confirmation before printing or previewing a card, with its title, text and button
 * chosen by the entry's preview flag. Pressing the confirming button runs output(), which builds
 * the page from the screen's controls at that moment, sends it to the preview window or the
 * printer, and closes the dialog. open() runs the whole thing modally on the stack.
 */
#include "output/CardPrintDialog.h"

#include "archive/CardScreen.h"
#include "framework/DialogFrame.h"

#include <QPushButton>

// The entry is kept by reference, so the Dialog passed in must outlive this object; the screen is
// also the dialog's Qt parent.
CardPrintDialog::CardPrintDialog(const CardPrint::Dialog &dialog, CardScreen *screen)
    : QDialog(screen), m_dialog(dialog), m_screen(screen)
{
    const bool preview = dialog.preview;
    DialogFrame::setup(this, QLatin1String(dialog.name),
                       preview ? QStringLiteral(" Anteprima di stampa") : QStringLiteral(" Stampa scheda"), QSize(340, 240));
    const QStringList lines = preview
                                  ? QStringList{QStringLiteral("Questa operazione consente di"), QStringLiteral("visualizzare in anteprima i dati che"),
                                                QStringLiteral("appariranno in stampa."), QStringLiteral("Fare clic su Mostra anteprima"),
                                                QStringLiteral("per visualizzare il documento"), QStringLiteral("sullo schermo prima di eseguire"),
                                                QStringLiteral("la stampa su carta.")}
                                  : QStringList{QStringLiteral("Questa operazione provvederà a"), QStringLiteral("stampare la scheda corrente su carta"),
                                                QStringLiteral("con i dati immessi dall'utente."), QStringLiteral("Premere il pulsante Stampa per"),
                                                QStringLiteral("dare avvio alla stampa oppure"), QStringLiteral("premere Annulla per annullare"),
                                                QStringLiteral("l'operazione.")};
    QPushButton *go = DialogFrame::confirmation(
        this, preview ? QStringLiteral("Anteprima di stampa") : QStringLiteral("Stampa scheda corrente"), lines,
        preview ? QStringLiteral("Mostra anteprima") : QStringLiteral("Stampa"));
    // Only the confirming button is wired here; closing the dialog any other way prints nothing.
    connect(go, &QPushButton::clicked, this, &CardPrintDialog::output);
}

void CardPrintDialog::open(CardScreen *screen, const CardPrint::Dialog &dialog)
{
    // Built on the stack and destroyed when exec() returns, so each command gets a fresh dialog.
    CardPrintDialog d(dialog, screen);
    d.exec();
}

void CardPrintDialog::output()
{
    // The page is read when the button is pressed, not when the dialog opened, so edits made while
    // it was open cannot reach it.
    const Report::Template page = CardPrint::fromScreen(m_dialog.kind, m_screen);
    // A cancelled printer choice prints nothing; the dialog closes all the same.
    if (m_dialog.preview)
        Report::preview(page, this);
    else
        Report::print(page, this);
    // accept() runs after preview() or print() returns, whatever the user did in the printer or
    // preview window.
    accept();
}
