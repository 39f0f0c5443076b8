/*
 * Shows the dry-run lines of an anonymisation plan so they can be read, printed and confirmed. The
 * lines are computed once, when the dialog is built, and kept in m_lines. The same lines fill the
 * read-only text box and feed the printed report, so what is printed matches what was shown.
 * confirm runs the dialog modally and reports whether "Anonimizza" was pressed; closing the window
 * or pressing "Annulla" counts as a refusal.
 */
#include "shell/AnonymiseDialog.h"

#include "framework/DialogFrame.h"
#include "framework/Report.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AnonymiseDialog::AnonymiseDialog(const Anonymiser::Plan &plan, QWidget *parent)
    : QDialog(parent), m_lines(Anonymiser::dryRunLines(plan))
{
    DialogFrame::setup(this, QStringLiteral("TfrmAnonimizza"), QStringLiteral(" Anonimizza un ex lavoratore"),
                       QSize(940, 600));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    const int young = plan.youngCount();
    QString intro = QStringLiteral("Queste sono tutte le modifiche, scheda per scheda: %1 schede. Ore, importi, date, "
                                   "attività e codici dei progetti restano come sono. Prima di scrivere si fa una copia "
                                   "di sicurezza degli archivi.")
                        .arg(plan.cards.size());
    // The warning about cards within the retention term is added only when there is at least one
    // such card.
    if (young > 0)
        intro += QStringLiteral(" %1 schede sono più recenti del termine di conservazione di %2 anni (o senza data): "
                                "per ciascuna si chiederà conferma, altrimenti resterà come è.")
                     .arg(young)
                     .arg(plan.termYears);
    auto *label = new QLabel(intro, this);
    label->setObjectName(QStringLiteral("lblIntro"));
    label->setWordWrap(true);
    v->addWidget(label);
    m_changes = new QPlainTextEdit(this);
    m_changes->setObjectName(QStringLiteral("txtModifiche"));
    m_changes->setAccessibleName(QStringLiteral("Modifiche previste"));
    m_changes->setReadOnly(true);
    m_changes->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // No wrapping and a fixed-pitch font keep the columns of the dry-run lines aligned.
    m_changes->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_changes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab moves focus on to the buttons instead of staying inside the read-only box.
    m_changes->setTabChangesFocus(true);
    m_changes->setPlainText(m_lines.join(QLatin1Char('\n')));
    label->setBuddy(m_changes);
    v->addWidget(m_changes, 1);
    auto *row = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Stampa"), this);
    print->setObjectName(QStringLiteral("btnStampa"));
    auto *go = new QPushButton(QStringLiteral("Anonimizza"), this);
    go->setObjectName(QStringLiteral("btnConferma"));
    go->setAccessibleName(QStringLiteral("Anonimizza le schede elencate"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    row->addWidget(print);
    row->addStretch();
    row->addWidget(go);
    row->addWidget(cancel);
    for (QPushButton *b : {print, go, cancel}) {
        b->setMinimumWidth(110);
        // With autoDefault off, a button that takes focus does not become the Enter button, so
        // Enter stays on "Annulla".
        b->setAutoDefault(false);
    }
    // Nothing irreversible on Enter by accident: the default answer is "Annulla".
    cancel->setDefault(true);
    v->addLayout(row);
    connect(print, &QPushButton::clicked, this, [this] {
        Report::print(Report::listTemplate(QStringLiteral("Anonimizzazione: modifiche previste"), m_lines), this);
    });
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The list gets focus first, so it can be scrolled from the keyboard.
    m_changes->setFocus();
}

bool AnonymiseDialog::confirm(QWidget *parent, const Anonymiser::Plan &plan)
{
    // The dialog is built on the stack, and exec blocks until a button or the window closes it.
    AnonymiseDialog dialog(plan, parent);
    return dialog.exec() == QDialog::Accepted;
}
