/*
 * Shows a modal help dialog with the steps for recording a work performance on the card, in order.
 * The steps are UTF-8 strings, each wrapped as an item of one rich-text ordered list in a single
 * word-wrapped label, with the frame's close button below. open() builds the dialog on the stack,
 * centres it, gives the close button the focus and runs it until it is closed.
 */
#include "worklog/WorkInstructionsDialog.h"

#include "framework/DialogFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WorkInstructionsDialog::WorkInstructionsDialog(QWidget *parent)
    : QDialog(parent)
{
    DialogFrame::setup(this, QStringLiteral("TfrmIstruzioni"), QStringLiteral(" Istruzioni per l'uso"), QSize(600, 400));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    // The steps hold <b> tags, which the rich-text label renders; they go into the list through
    // arg() unescaped, so a step must stay valid HTML.
    const char *steps[] = {
        "Premere <b>Nuovo</b> per preparare una scheda vuota: la data è già quella di oggi.",
        "Premere <b>Importa dall'anagrafica lavoratori...</b> e scegliere il lavoratore: cognome, nome, codice fiscale "
        "e recapiti si riempiono da soli.",
        "Per un'altra data fare clic sulla casella della data e premere un tasto: si apre il calendario.",
        "Indicare la sede operativa e l'attività svolta.",
        "Scegliere l'ora di inizio e di fine e premere <b>Calcola</b> accanto al totale ore.",
        "Scrivere il compenso orario e premere <b>Calcola</b> accanto al totale dovuto.",
        "Se la prestazione fa parte di un progetto, importarne i dati; aggiungere postazione, materiali e note, e "
        "spuntare <b>Lavoro incompleto</b> se l'attività non è finita.",
        "Premere <b>Salva</b>. Per un turno spezzato premere poi <b>Duplica</b>, cambiare data e orari e salvare di nuovo.",
    };
    QString html = QStringLiteral("<h3 style='color:#2f4f6f'>Come registrare una prestazione lavorativa</h3><ol>");
    for (const char *s : steps)
        html += QStringLiteral("<li style='margin-bottom:6px'>%1</li>").arg(QString::fromUtf8(s));
    html += QStringLiteral("</ol>");
    auto *body = new QLabel(html, this);
    body->setObjectName(QStringLiteral("imgCorpo"));
    body->setTextFormat(Qt::RichText);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #9aa4ae; padding: 10px; }"));
    // A stretch factor of 1 lets the text take all the spare height, which keeps the button row at
    // the bottom.
    v->addWidget(body, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(DialogFrame::closeButton(this));
    v->addLayout(row);
}

void WorkInstructionsDialog::open(QWidget *parent)
{
    WorkInstructionsDialog dialog(parent);
    DialogFrame::centre(&dialog);
    // The close button is found by its object name "btnChiudi", so it is the button that takes
    // Enter focus when the dialog opens.
    dialog.findChild<QPushButton *>(QStringLiteral("btnChiudi"))->setFocus();
    // exec() blocks until the dialog closes, and the dialog is destroyed when open() returns.
    dialog.exec();
}
