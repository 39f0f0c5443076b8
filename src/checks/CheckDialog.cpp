/*
 * Builds one modal check screen from a Setup row, runs that row's check when the button is
 * pressed, and keeps the screen open only while the check refuses the entry. The static setup
 * table gives each Kind its caption, prompt, box limits and check lambda, so the dialog itself
 * knows nothing of any identifier. CheckDialogs::open fills the box before exec, and openTaxCode
 * picks the partita IVA row for an all-digit code.
 */
#include "checks/CheckDialog.h"

#include "checks/CardCheck.h"
#include "checks/CodFiscCheck.h"
#include "checks/IbanCheck.h"
#include "checks/PartitaIvaCheck.h"
#include "framework/BoxBehaviour.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

CheckDialog::CheckDialog(const Setup &setup, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_check(setup.check)
{
    setObjectName(QLatin1String(setup.objectName));
    setWindowTitle(QString::fromUtf8(setup.caption));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    auto *prompt = new QLabel(QString::fromUtf8(setup.prompt), this);
    outer->addWidget(prompt);
    m_box = new QLineEdit(this);
    prompt->setBuddy(m_box);
    m_box->setObjectName(QLatin1String(setup.box));
    m_box->setMaxLength(setup.maxLength);
    // Courier New with a monospace style hint, two points larger than the dialog's own font, so
    // every typed character takes the same width.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(font().pointSize() + 2);
    m_box->setFont(mono);
    outer->addWidget(m_box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *check = new QPushButton(QStringLiteral("Controlla"), this);
    check->setObjectName(QStringLiteral("btnControlla"));
    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    buttons->addWidget(check);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    Box::setup(m_box, {.keys = setup.digitsOnly ? Box::Keys::Digits : Box::Keys::Any, .capitals = setup.capitals});
    Box::highlight(m_box);
    Box::enterTo(m_box, check);
    connect(check, &QPushButton::clicked, this, &CheckDialog::runCheck);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Fixed to the laid-out size but never narrower than 460 pixels; this must come after every
    // widget is added, because sizeHint depends on them.
    setFixedSize(qMax(460, sizeHint().width()), sizeHint().height());
}

void CheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show, so the cursor lands in the box each time the screen
    // appears.
    m_box->setFocus();
}

void CheckDialog::runCheck()
{
    // The message is shown in every case; a refused entry leaves the screen open with the cursor
    // back in the box, and any other outcome closes it through accept, so exec returns Accepted.
    const Answer answer = m_check(m_box->text());
    Dialogs::show(this, answer.message);
    if (answer.refused) {
        m_box->setFocus();
        return;
    }
    accept();
}

const CheckDialog::Setup &CheckDialog::setup(Kind kind)
{
    // Rows are indexed by the Kind value, so their order must follow the enum: CodiceFiscale,
    // PartitaIva, Iban, CardNumber. Each lambda refuses only the outcome meaning the entry cannot
    // be judged: a wrong length, or an empty card number.
    static const Setup setups[] = {
        {"TfrmCodFisc", " Controllo codice fiscale", "Immettere il codice fiscale e premere il pulsante di controllo.",
         "txtCodFisc", 16, false, true,
         [](const QString &text) {
             const auto outcome = CodFiscCheck::check(text);
             return Answer{CodFiscCheck::message(outcome), outcome == CodFiscCheck::Outcome::WrongLength};
         }},
        {"TfrmPartitaIva", " Controllo partita IVA",
         "Immettere il numero di partita IVA e premere il pulsante di controllo.", "txtPartitaIva", 11, true, false,
         [](const QString &text) {
             const auto result = PartitaIvaCheck::check(text);
             return Answer{PartitaIvaCheck::message(result), result.outcome == PartitaIvaCheck::Outcome::WrongLength};
         }},
        {"TfrmIban", " Controllo IBAN", "Immettere l'IBAN e premere il pulsante di controllo.", "txtIban", 27, false,
         true,
         [](const QString &text) {
             const auto outcome = IbanCheck::check(text);
             return Answer{IbanCheck::message(outcome), outcome == IbanCheck::Outcome::WrongLength};
         }},
        {"TfrmCarta", " Controllo carta di credito",
         "Immettere il numero di carta di credito e premere il pulsante di controllo.", "txtNumero", 30, true, true,
         [](const QString &text) {
             const auto result = CardCheck::check(text);
             return Answer{CardCheck::message(result), result.outcome == CardCheck::Outcome::Empty};
         }},
    };
    return setups[static_cast<int>(kind)];
}

namespace CheckDialogs {

void open(CheckDialog::Kind kind, QWidget *owner, const QString &text)
{
    // The screen lives on the stack: exec blocks until it closes, and it is destroyed on return.
    CheckDialog screen(kind, owner);
    screen.box()->setText(text);
    screen.exec();
}

void openTaxCode(QWidget *owner, const QString &code)
{
    // The emptiness test sends an empty code to the codice fiscale screen, whatever isDigits says
    // of an empty string.
    if (!code.isEmpty() && Routines::isDigits(code))
        open(CheckDialog::Kind::PartitaIva, owner, code);
    else
        open(CheckDialog::Kind::CodiceFiscale, owner, code);
}

}
