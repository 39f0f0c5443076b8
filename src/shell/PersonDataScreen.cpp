/*
 * A modal dialog that finds every card concerning one person, by codice fiscale and optionally by
 * name, and lists them one line each. From that result it prints a report, writes a JSON file,
 * anonymises the cards or opens one of them. search() fills m_found and m_rows, where m_rows holds
 * the match indices in list order, so a selected list row maps back to its match through m_rows.
 * printReport, saveData and anonymise each start with ready(), so a search must come first.
 * anonymise ends by searching again, so the list shows the cards as they are now stored.
 */
#include "shell/PersonDataScreen.h"

#include "archive/ResultPanel.h"
#include "catalog/Anonymiser.h"
#include "catalog/FieldCaptions.h"
#include "framework/BoxBehaviour.h"
#include "framework/BusyCursor.h"
#include "framework/Clock.h"
#include "framework/DialogFrame.h"
#include "framework/Dialogs.h"
#include "framework/Documents.h"
#include "framework/Report.h"
#include "settings/ProgramFolder.h"
#include "shell/AnonymiseDialog.h"
#include "shell/SearchEverywhereScreen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Gives the position of an archive kind in the main menu's order, for example "turni" gives 2. A
// kind not in the list gives -1, which sorts it before every known kind.
int kindOrder(const char *kind)
{
    static const QStringList order = {QStringLiteral("lavoratori"), QStringLiteral("orari"), QStringLiteral("turni"),
                                      QStringLiteral("settimanale"), QStringLiteral("progetti"), QStringLiteral("lavori")};
    return int(order.indexOf(QLatin1String(kind)));
}

// Fits text to exactly width characters so that every line's columns start at the same place.
// Longer text keeps width-1 characters plus an ellipsis: with width 9, a 14-character text becomes
// its first 8 characters and "…". Shorter text is padded with spaces.
QString column(const QString &text, int width)
{
    return text.size() > width ? text.left(width - 1) + QChar(0x2026) : text.leftJustified(width);
}
}

PersonDataScreen::PersonDataScreen(QWidget *parent)
    : QDialog(parent)
{
    DialogFrame::setup(this, QStringLiteral("TfrmDatiPersona"), QStringLiteral(" Dati di una persona"), QSize(980, 640));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 12, 0, 0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(14, 0, 14, 0);
    auto *codeCaption = new QLabel(QStringLiteral("Codice fiscale:"), this);
    m_codFisc = new QLineEdit(this);
    m_codFisc->setObjectName(QStringLiteral("txtCodFisc"));
    m_codFisc->setAccessibleName(QStringLiteral("Codice fiscale"));
    m_codFisc->setMaxLength(16);
    m_codFisc->setMinimumWidth(190);
    codeCaption->setBuddy(m_codFisc);
    // Written in capitals as the cards keep it, wherever the cursor is.
    connect(m_codFisc, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Already upper-case text is left alone. Otherwise setText would move the cursor to the
        // end, so the position is saved and put back and typing in the middle of the code stays in
        // place.
        if (text == text.toUpper())
            return;
        const int at = m_codFisc->cursorPosition();
        m_codFisc->setText(text.toUpper());
        m_codFisc->setCursorPosition(at);
    });
    auto *nameCaption = new QLabel(QStringLiteral("Cognome e nome (facoltativo):"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtNome"));
    m_name->setAccessibleName(QStringLiteral("Cognome e nome"));
    m_name->setPlaceholderText(QStringLiteral("dalla scheda anagrafica"));
    m_name->setToolTip(QStringLiteral("Se la persona non ha una scheda anagrafica: cognome e nome, con una virgola "
                                      "dopo un cognome di più parole (De Luca, Anna)."));
    nameCaption->setBuddy(m_name);
    auto *go = new QPushButton(QStringLiteral("Cerca"), this);
    go->setObjectName(QStringLiteral("btnCerca"));
    go->setMinimumWidth(90);
    row->addWidget(codeCaption);
    row->addWidget(m_codFisc);
    row->addSpacing(12);
    row->addWidget(nameCaption);
    row->addWidget(m_name, 1);
    row->addWidget(go);
    v->addLayout(row);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(14, 6, 14, 0);
    m_save = new QPushButton(QStringLiteral("Salva i dati in un file..."), this);
    m_save->setObjectName(QStringLiteral("btnSalvaDati"));
    m_save->setToolTip(QStringLiteral("Scrive ogni campo di ogni scheda trovata, con la sua didascalia, in un file JSON "
                                      "(UTF-8)."));
    m_anonymise = new QPushButton(QStringLiteral("Anonimizza un ex lavoratore..."), this);
    m_anonymise->setObjectName(QStringLiteral("btnAnonimizza"));
    m_anonymise->setToolTip(QStringLiteral("Sostituisce i dati della persona con uno pseudonimo in tutte le schede "
                                           "trovate, dopo aver mostrato ogni modifica."));
    actions->addStretch();
    actions->addWidget(m_save);
    actions->addWidget(m_anonymise);
    v->addLayout(actions);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNota"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(14, 0, 14, 0);
    m_note->setText(QStringLiteral("Scrivere il codice fiscale e premere Invio."));
    v->addWidget(m_note);
    // This string is shared by every instance of the dialog. Each open() builds a new dialog, but
    // the panel gets the same address every time.
    static QString remembered;
    m_results = new ResultPanel(QStringLiteral("Schede che riguardano la persona"), &remembered, true, this);
    v->addWidget(m_results, 1);

    // None of the buttons reacts to Enter as a default button; Enter in the two boxes is handled
    // by eventFilter instead.
    for (QPushButton *b : {go, m_save, m_anonymise})
        b->setAutoDefault(false);
    m_save->setEnabled(false);
    m_anonymise->setEnabled(false);
    for (QLineEdit *box : {m_codFisc, m_name}) {
        Box::setup(box);
        Box::highlight(box);
        box->installEventFilter(this);
    }
    connect(go, &QPushButton::clicked, this, &PersonDataScreen::search);
    connect(m_save, &QPushButton::clicked, this, &PersonDataScreen::saveData);
    connect(m_anonymise, &QPushButton::clicked, this, &PersonDataScreen::anonymise);
    // The panel's "Stampa" prints the whole report, with the person's identifiers on top.
    if (auto *print = m_results->findChild<QPushButton *>(QStringLiteral("btnStampa"))) {
        disconnect(print, &QPushButton::clicked, m_results, nullptr);
        connect(print, &QPushButton::clicked, this, &PersonDataScreen::printReport);
    }
    // A null line means nothing was picked. The selected row is a position in the sorted list, and
    // openCard translates it through m_rows.
    connect(m_results, &ResultPanel::picked, this, [this](const QString &line) {
        if (!line.isNull())
            openCard(m_results->list()->selectedRow());
    });
    connect(m_results, &ResultPanel::closeRequested, this, &QDialog::reject);
    m_codFisc->setFocus();
}

void PersonDataScreen::open(QWidget *parent, const QString &codFisc)
{
    // The dialog lives on the stack and exec() blocks until it closes. Searching before exec()
    // makes it open already showing the results.
    PersonDataScreen screen(parent);
    if (!codFisc.isEmpty()) {
        screen.m_codFisc->setText(codFisc);
        screen.search();
    }
    screen.exec();
}

bool PersonDataScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes Enter, so QDialog does not also trigger a default button.
    if ((watched == m_codFisc || watched == m_name) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PersonDataScreen::search()
{
    // Spaces anywhere are removed and letters are upper-cased, so " ab c1 23 " becomes "ABC123"
    // before the length check.
    const QString code = m_codFisc->text().simplified().remove(QLatin1Char(' ')).toUpper();
    if (code.size() < SearchEverywhere::MinimumLength) {
        m_note->setText(QStringLiteral("Indicare il codice fiscale della persona."));
        m_note->setStyleSheet(QStringLiteral("color: #b03a2e;"));
        m_codFisc->setFocus();
        return;
    }
    const QString folder = ProgramFolder::path();
    // BusyCursor::during runs the lambda and hands back its result. resolve combines the code with
    // the typed name into the person, and find collects the matches for that person.
    m_found = BusyCursor::during([&] {
        return PersonData::find(folder, PersonData::resolve(folder, code, m_name->text()));
    });
    // Set even when nothing is found, so ready(true) lets anonymise run after an empty search.
    m_searched = true;
    // By archive as the main menu lists them, the newest year first, then by card.
    m_rows.clear();
    for (int i = 0; i < m_found.matches.size(); ++i)
        m_rows << i;
    // Only the indices are sorted; m_found.matches keeps its own order. The sort puts kinds in
    // menu order, newer years first within a kind, then card number ascending. Because the sort is
    // stable, ties keep the order in which they were found.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](int a, int b) {
        const auto &ma = m_found.matches.at(a), &mb = m_found.matches.at(b);
        const auto &aa = m_found.archives.at(ma.archive), &ab = m_found.archives.at(mb.archive);
        const int ka = kindOrder(aa.kind->name), kb = kindOrder(ab.kind->name);
        if (ka != kb)
            return ka < kb;
        if (aa.year != ab.year)
            return aa.year > ab.year;
        return ma.card < mb.card;
    });
    QStringList lines;
    for (int i : std::as_const(m_rows)) {
        const PersonData::Match &m = m_found.matches.at(i);
        const SearchEverywhere::Archive &a = m_found.archives.at(m.archive);
        QStringList captions;
        for (const QString &f : m.fields)
            captions << FieldCaptions::of(QLatin1String(a.kind->name), f);
        // Matches by code read "cod. fiscale". All other matches read "PER" plus the upper-cased
        // way they were found, which matches the warning in the note about "PER NOME" and "PER
        // RECAPITO" lines.
        const QString how = m.by == PersonData::FoundBy::CodiceFiscale ? QStringLiteral("cod. fiscale")
                                                                       : QStringLiteral("PER ") + PersonData::foundByText(m.by).toUpper();
        // The columns are archive title 22, card number 9, how found 13 and field captions 28. The
        // matched text follows at full length.
        lines << column(a.title, 22) + QLatin1Char(' ') + column(QStringLiteral("n. %1").arg(m.card), 9) + QLatin1Char(' ')
                     + column(how, 13) + QLatin1Char(' ') + column(captions.join(QStringLiteral(", ")), 28)
                     + QLatin1Char(' ') + m.line;
    }
    m_results->setLines(lines, true);
    QStringList notes;
    const PersonData::Person &p = m_found.person;
    // An empty full name means the person could not be resolved. The note then says that only the
    // codice fiscale was searched.
    if (p.fullName().isEmpty())
        notes << QStringLiteral("Il nome della persona non è noto (nessuna scheda anagrafica con questo codice fiscale): "
                                "si è cercato solo il codice fiscale. Indicare cognome e nome per cercare anche i turni, i "
                                "progetti e le note.");
    else
        notes << QStringLiteral("%1, codice fiscale %2. Nomi cercati: %3 (le forme brevi solo nelle caselle dei turni "
                                "settimanali). Le righe PER NOME o PER RECAPITO sono da verificare: potrebbero "
                                "riguardare un omonimo.")
                     .arg(p.fullName(), p.codFisc, PersonData::nameForms(p).join(QStringLiteral(", ")));
    if (!m_found.ok)
        notes << QStringLiteral("Attenzione: la ricerca si è fermata perché un archivio non si può leggere (%1).")
                     .arg(m_found.error);
    // damagedNotice takes a SearchEverywhere::Result, so one is built carrying only the damaged
    // list in order to reuse its wording.
    SearchEverywhere::Result shaped;
    shaped.damaged = m_found.damaged;
    if (const QString damaged = SearchEverywhere::damagedNotice(shaped); !damaged.isEmpty())
        notes << damaged;
    if (lines.isEmpty())
        notes << QStringLiteral("Nessuna scheda riguarda questa persona.");
    m_note->setText(notes.join(QLatin1Char('\n')));
    // The note turns red when the search stopped or some archive is damaged; otherwise it has no
    // style.
    m_note->setStyleSheet(m_found.ok && m_found.damaged.isEmpty() ? QString() : QStringLiteral("color: #b03a2e;"));
    m_save->setEnabled(!lines.isEmpty());
    // Also with nothing found: a run cut short after its last card still has to end.
    m_anonymise->setEnabled(m_found.ok);
    // The panel is reset and given the focus, so Enter can open the first card at once.
    m_results->reset();
    m_results->focusResults();
}

bool PersonDataScreen::ready(bool evenEmpty)
{
    // After a search with no matches, ready() shows the message and returns false, while
    // ready(true) returns true.
    if (m_searched && (evenEmpty || !m_found.matches.isEmpty()))
        return true;
    Dialogs::information(this, QStringLiteral("Cercare prima le schede della persona."));
    return false;
}

void PersonDataScreen::printReport()
{
    if (!ready())
        return;
    // The report's lines come from the whole result, and the codice fiscale names the printed
    // document.
    Report::Template report = Report::listTemplate(
        PersonData::reportTitle(), PersonData::reportLines(m_found, ProgramFolder::path(), Clock::today()));
    report.setDocumentName(QStringLiteral("Dati-persona-%1").arg(m_found.person.codFisc));
    Report::print(report, this);
}

void PersonDataScreen::saveData()
{
    if (!ready())
        return;
    // The proposed file name carries the codice fiscale. inputBox edits path in place and returns
    // false when cancelled; a blank answer also stops here.
    QString path = Documents::startFolder() + QStringLiteral("Dati-persona-%1.json").arg(m_found.person.codFisc);
    if (!Dialogs::inputBox(this, QStringLiteral("Salva i dati della persona"), QStringLiteral("File da scrivere:"), path)
        || path.trimmed().isEmpty())
        return;
    path = path.trimmed();
    QString error;
    if (!PersonData::writeFile(path, PersonData::json(m_found, ProgramFolder::path(), Clock::today()), &error)) {
        Dialogs::error(this, QStringLiteral("Il file %1 non può essere scritto (%2).").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // The folder of the written file is remembered for the next proposal.
    Documents::remember(QFileInfo(path).absolutePath());
    Dialogs::information(this, QStringLiteral("I dati di %1 schede sono nel file %2.")
                                   .arg(m_found.matches.size())
                                   .arg(QDir::toNativeSeparators(path)));
}

void PersonDataScreen::anonymise()
{
    if (!ready(true))
        return;
    const QString folder = ProgramFolder::path();
    QString term = QString::number(Anonymiser::DefaultTermYears);
    if (!Dialogs::inputBox(this, QStringLiteral("Anonimizza un ex lavoratore"),
                           QStringLiteral("Termine di conservazione delle registrazioni (anni):"), term))
        return;
    bool ok = false;
    const int years = term.trimmed().toInt(&ok);
    // Non-numbers such as "abc" fail toInt. Numbers outside 0 to 100 are refused before any plan
    // is made.
    if (!ok || years < 0 || years > 100) {
        Dialogs::warning(this, QStringLiteral("Attenzione: il termine di conservazione è un numero di anni, da 0 a 100."));
        return;
    }
    // The plan carries its own search result. If that result reports an unreadable archive,
    // nothing is written.
    Anonymiser::Plan plan = Anonymiser::plan(folder, m_found, years, Clock::today());
    if (!plan.found.ok) {
        Dialogs::error(this, QStringLiteral("Un archivio non si può leggere (%1): nessuna scheda è stata modificata.")
                                 .arg(plan.found.error));
        return;
    }
    // An empty plan that is resumed still goes on to apply, so an interrupted run can finish; an
    // empty fresh plan stops here.
    if (plan.cards.isEmpty() && !plan.resumed) {
        Dialogs::information(this, QStringLiteral("Nessuna scheda da modificare."));
        return;
    }
    // The confirmation list is shown only when there are cards; declining it stops everything.
    if (!plan.cards.isEmpty() && !AnonymiseDialog::confirm(this, plan))
        return;
    // Found by name alone, a card may be a namesake's: the user, who has read the list, says.
    if (const int nameOnly = plan.nameOnlyCount();
        nameOnly > 0
        && !Dialogs::question(this, QStringLiteral("%1 schede sono state trovate solo per nome o per recapito e potrebbero "
                                                   "riguardare un omonimo.\n\nAnonimizzare anche queste?")
                                        .arg(nameOnly))) {
        // Answering no drops the cards found only by name or contact from the plan before the
        // per-card questions.
        plan.dropNameOnly();
    }
    // Each card younger than the term is written only when the user says so, one by one.
    QSet<int> confirmed;
    for (int i = 0; i < plan.cards.size(); ++i)
        if (plan.cards.at(i).young
            && Dialogs::question(this, QStringLiteral("%1 è %2.\n\nAnonimizzarla comunque?").arg(Anonymiser::cardWords(plan, i), plan.cards.at(i).why),
                                 true))
            confirmed.insert(i);
    // apply gets the current time and the account, and returns what it wrote, left and removed,
    // plus any error.
    const Anonymiser::Outcome done = BusyCursor::during([&] {
        return Anonymiser::apply(folder, plan, confirmed, QDateTime::currentDateTime(), Anonymiser::account());
    });
    QStringList said;
    if (!done.written.isEmpty())
        said << QStringLiteral("Schede anonimizzate come %1: %2.").arg(plan.pseudonym, done.written.join(QStringLiteral(", ")));
    if (!done.removedFiles.isEmpty())
        said << QStringLiteral("File allegati eliminati: %1.").arg(done.removedFiles.size());
    if (!done.left.isEmpty())
        said << QStringLiteral("Schede lasciate come sono:\n") + done.left.join(QLatin1Char('\n'))
                    + QStringLiteral("\nQuando saranno anonimizzate avranno lo stesso pseudonimo.");
    if (!done.changedMeanwhile.isEmpty())
        said << QStringLiteral("Schede modificate da altri nel frattempo, lasciate (ripetere l'anonimizzazione):\n")
                    + done.changedMeanwhile.join(QLatin1Char('\n'));
    if (!done.notRemoved.isEmpty())
        said << QStringLiteral("File allegati non eliminati:\n") + done.notRemoved.join(QLatin1Char('\n'));
    // On a stop, the error leads the message and whatever was already done follows it. Otherwise a
    // summary is shown, with "Nessuna scheda è stata modificata." when there is nothing else to
    // say.
    if (!done.ok) {
        said.prepend(QStringLiteral("L'anonimizzazione si è fermata: %1.").arg(done.error));
        Dialogs::error(this, said.join(QStringLiteral("\n\n")));
    } else {
        if (!done.registerLine.isEmpty())
            said << QStringLiteral("Registrata in %1.").arg(QLatin1String(Anonymiser::RegisterName));
        if (said.isEmpty())
            said << QStringLiteral("Nessuna scheda è stata modificata.");
        Dialogs::information(this, said.join(QStringLiteral("\n\n")));
        // Deleting the backups is offered only when something was written and a backup notice
        // exists. Any backup that cannot be removed is listed.
        if (const QString notice = Anonymiser::backupNotice(folder);
            !done.written.isEmpty() && !notice.isEmpty() && Dialogs::question(this, notice + QStringLiteral("\n\nEliminare ora le copie di sicurezza?"), true)) {
            const QStringList failed = Anonymiser::removeBackups(folder);
            if (failed.isEmpty())
                Dialogs::information(this, QStringLiteral("Le copie di sicurezza sono state eliminate."));
            else
                Dialogs::error(this, QStringLiteral("Alcune copie di sicurezza non si possono eliminare:\n")
                                         + failed.join(QLatin1Char('\n')));
        }
    }
    // Searching again refreshes the list, the note and the buttons against the stored cards,
    // whether the run ended or stopped.
    search();
}

void PersonDataScreen::openCard(int row)
{
    // A row outside the list, such as -1 when nothing is selected, does nothing.
    if (row < 0 || row >= m_rows.size())
        return;
    const PersonData::Match &m = m_found.matches.at(m_rows.at(row));
    // The archive and card number are copied into locals. The dialog is then accepted and the card
    // opened on its own screen.
    const SearchEverywhere::Archive archive = m_found.archives.at(m.archive);
    const qint64 card = m.card;
    accept();
    SearchEverywhereScreen::openStoredCard(archive, card);
}
