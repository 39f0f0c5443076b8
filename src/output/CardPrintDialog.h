#pragma once
#include "output/CardPrint.h"

#include <QDialog>

class CardScreen;

// The small dialog between a card screen's print or preview command and the output: it says
// what will happen, and "Stampa" (or "Mostra anteprima") prints or shows the card. One class
// for every dialog, named after its entry in CardPrint::dialogs().
class CardPrintDialog : public QDialog
{
    Q_OBJECT
public:
    CardPrintDialog(const CardPrint::Dialog &dialog, CardScreen *screen);

    // Creates the dialog for the screen's command, shows it modally and destroys it.
    static void open(CardScreen *screen, const CardPrint::Dialog &dialog);
    // Fills the page from the screen, prints it or shows it, and closes the dialog.
    void output();

private:
    const CardPrint::Dialog &m_dialog;
    CardScreen *m_screen;
};
