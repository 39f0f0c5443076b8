/*
 * Builds and runs the project card screen on top of the year-card base screen. build lays out the
 * command bar, the form from ProjectRecord's layout and form, the tab bar and the rules of each
 * box; the later hooks then fill and read the widgets. Fields are reached by object name, "txt"
 * plus the field name, so every lookup depends on the form having created those widgets. Five
 * panels hold the card's sections: selectSection shows one panel at a time and swaps each tab's
 * pair of buttons. loadSpecial and storeSpecial move the multi-line fields and the finished mark
 * between record and screen, converting line breaks each way; loadSpecial also fills the
 * attachment labels from the record.
 */
#include "projects/ProjectCardScreen.h"

#include "archive/CardForm.h"
#include "framework/BoxBehaviour.h"
#include "framework/CalendarDialog.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectFindScreen.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectReportScreen.h"
#include "projects/ProjectRtfDialog.h"
#include "workers/WorkerFindScreen.h"
#include "archive/WidgetText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Button colours by role: green for new, duplicate and save, blue for finding and moving, orange
// for expired projects, red for leaving, grey for the rest.
const QColor Blue(0x2f, 0x6f, 0xb5), Green(0x3a, 0x8f, 0x4a), Grey(0x6b, 0x75, 0x80), Orange(0xd0, 0x7a, 0x1e),
    Red(0xb0, 0x3a, 0x2e);

// The multi-line fields: stored with CR LF, shown with the box's own line breaks.
const QStringList &multiLine()
{
    // build, loadSpecial and storeSpecial walk this list, reaching each box as a plain widget
    // through WidgetText.
    static const QStringList fields = {"Fasi", "Membri", "Materiali", "Tecniche", "Espletate", "Svolgere",
                                       "Costi", "Effettuati", "Effettuare", "Annotazioni"};
    return fields;
}

// Tab captions and the control each panel focuses when chosen.
struct Tab {
    // Forms the panel and button object names, "pan" or "btn" followed by it.
    const char *name;
    // The text shown on the tab.
    const char *caption;
    // The field whose box takes focus when the tab is chosen; that box's parent widget is taken as
    // the tab's panel.
    const char *focus;
};
// The position here is the section index used by selectSection and sectionNames; buildTabs and
// selectSection loop over exactly five entries.
const Tab Tabs[] = {
    {"Descrizione", "Descrizione", "Descrizione"},
    {"Partecipanti", "Partecipanti", "Membri"},
    {"Materiali", "Materiali", "Materiali"},
    {"Registro", "Registro attività", "Espletate"},
    {"Costi", "Costi", "Costi"},
};

}

// Only the object name, caption and hint line are set here; the widgets are created in build.
ProjectCardScreen::ProjectCardScreen(QWidget *parent)
    : YearCardScreen(QStringLiteral("TfrmReferti"), QStringLiteral(" Veltaro - Archivio progetti"), ProjectRecord::layout(),
                     parent)
{
    createHintLine(QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

const QStringList &ProjectCardScreen::sectionNames()
{
    static const QStringList names = {"Descrizione", "Partecipanti", "Materiali", "Registro", "Costi"};
    return names;
}

// Looks up a field's line edit by name on every call; it returns null when no QLineEdit has that
// name, so callers rely on the form having one.
QLineEdit *ProjectCardScreen::box(const char *field) const
{
    return findChild<QLineEdit *>(QStringLiteral("txt") + QLatin1String(field));
}

void ProjectCardScreen::build()
{
    // Each entry gives object name, caption, hint, glyph, colour and action; entries with an empty
    // action get no handler here.
    buildCommandBar({
        {"cmdNuovo", "Nuovo", "Prepara la schermata per l'inserimento di una nuova scheda.", "+", Green, [this] { newCard(); }},
        {"cmdDuplica", "Duplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.",
         "2", Green, [this] { duplicate(); }},
        {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", "S", Green, [this] { save(); }},
        {"cmdTrova", "Trova", "Trova una scheda in archivio.", "?", Blue,
         [this] { ProjectFindScreen::open(this); }},
        {"cmdPrimo", "Primo", "Visualizza la prima scheda in archivio.", "|<", Blue, [this] { first(); }},
        {"cmdIndietro", "Indietro", "Visualizza la scheda precedente in archivio.", "<", Blue, [this] { previous(); }},
        {nullptr, nullptr, nullptr, nullptr, {}, {}},
        {"cmdAvanti", "Avanti", "Visualizza la scheda successiva in archivio.", ">", Blue, [this] { next(); }},
        {"cmdUltimo", "Ultimo", "Visualizza l'ultima scheda in archivio.", ">|", Blue, [this] { last(); }},
        {"cmdStampa", "Stampa", "Stampa la scheda riepilogativa del progetto corrente.", "P", Grey,
         [this] { ProjectRtfDialog::open(this, QStringLiteral("referti"), [this](const QString &field) { return shownText(field); }); }},
        {"cmdScaduti", "Scaduti", "Visualizza il riepilogo dei progetti non ultimati alla data di scadenza.", "!", Orange,
         [this] { SummaryScreen::openModal(this, ProjectFindScreen::expired(this)); }},
        {"cmdEsporta", "Esporta", "Esporta le schede in archivio in un file di Microsoft Excel.", "XL", Grey, {}},
        importCommand(),
        {"cmdFile", "Allegati", "Allega file alla scheda corrente.", "@", Grey, {}},
        {"cmdGuida", "Guida", "Visualizza la guida in linea.", "i", Grey, {}},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", "X", Red, {}},
    });
    findChild<QWidget *>(QStringLiteral("cmdGuida"))->setProperty("helpTopic", QStringLiteral("Applicazione Archivio progetti."));

    // The form must exist before anything below looks widgets up by name.
    CardForm::build(this, ProjectRecord::layout(), ProjectRecord::form());
    createAttachmentLabels(content());
    bindFields();
    // The statement of accounts needs the project code; if the code is blank, the user is warned
    // and sent to the code box instead.
    connect(findChild<QAbstractButton *>(QStringLiteral("btnRendiconto")), &QAbstractButton::clicked, this, [this] {
        if (Routines::trimmed(box("Codice")->text()).isEmpty()) {
            Dialogs::warning(this, QStringLiteral("Attenzione: per il rendiconto è necessario indicare il codice "
                                                  "identificativo del progetto."));
            box("Codice")->setFocus();
            return;
        }
        // Passes name, code, estimated cost, total paid, this archive's path and due date, as the
        // boxes show them.
        ProjectReportScreen::open(this, {box("Nome")->text(), box("Codice")->text(), box("CostoPrev")->text(),
                                         box("TotCosti")->text(), archivePath(), box("DataScade")->text()});
    });
    buildTabs();

    // Kept for setDefaults, loadSpecial and storeSpecial, which all use it after build.
    m_finished = findChild<QCheckBox *>(QStringLiteral("chkTerminato"));
    // Total paid accepts ten characters at most.
    box("TotCosti")->setMaxLength(10);
    // Every line edit named "txt…" first gets the common setup and highlight; the amount, digit
    // and date boxes are set up again below with their own keys.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->objectName().startsWith(QLatin1String("txt"))) {
            Box::setup(e);
            Box::highlight(e);
        }
    // The multi-line boxes are only highlighted; they do not get the line-edit setup.
    for (const QString &f : multiLine())
        Box::highlight(findChild<QWidget *>(QStringLiteral("txt") + f));
    // Both amount boxes accept up to four decimals.
    Box::setup(box("CostoPrev"), {.keys = Box::Keys::Amount, .amountDecimals = 4});
    Box::setup(box("TotCosti"), {.keys = Box::Keys::Amount, .amountDecimals = 4});
    Box::setup(box("TotMembri"), {.keys = Box::Keys::Digits});
    // Watched so that eventFilter can refill a blank count with 0 when focus leaves the box.
    box("TotMembri")->installEventFilter(this);
    // Each date box opens the calendar under its own tag, and the tag is registered with the box
    // so the calendar can reach it.
    for (const auto &[field, tag] : {std::pair{"DataInizio", "referti_datainizio"}, std::pair{"DataScade", "referti_datascade"}}) {
        const QString t = QLatin1String(tag);
        Box::setup(box(field), {.picker = [this, t] { CalendarDialog::pick(this, t); }});
        CalendarDialog::registerTarget(t, box(field));
    }
    connect(findChild<QToolButton *>(QStringLiteral("impResponsabile")), &QToolButton::clicked, this,
            [this] {
                // The person in charge: the worker's name and telephone.
                WorkerFindScreen::open(this, QStringLiteral("referti"), [this](const Record &worker, qint64) {
                    // Surname, a blank, then name, the same order the worksheets use.
                    WidgetText::set(box("Responsabile"), worker.get(QStringLiteral("Cognome")) + QLatin1Char(' ') + worker.get(QStringLiteral("Nome")));
                    WidgetText::set(box("Recapito"), worker.get(QStringLiteral("Recapito")));
                });
            });
}

void ProjectCardScreen::buildTabs()
{
    // The bar is a child of the card panel and is placed into that panel's layout further down.
    auto *bar = new QWidget(findChild<QWidget *>(QStringLiteral("panScheda")));
    bar->setObjectName(QStringLiteral("panSchede"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(2);
    // normal styles the clickable _A button of each tab that is not chosen; chosen styles the _B
    // button standing for the current tab, white and bold. Both are open at the bottom.
    const QString normal = QStringLiteral("QToolButton { padding: 4px 14px; border: 1px solid #8a9ab0; border-bottom: none;"
                                          " border-top-left-radius: 4px; border-top-right-radius: 4px; background: #dde4ee; }"
                                          "QToolButton:focus { border: 2px solid #2f6fb5; border-bottom: none; }");
    const QString chosen = QStringLiteral("QToolButton { padding: 4px 14px; border: 1px solid #2f6fb5; border-bottom: none;"
                                          " border-top-left-radius: 4px; border-top-right-radius: 4px; background: white;"
                                          " font-weight: bold; color: #1f3f75; }");
    // Five, matching the entries of Tabs.
    for (int i = 0; i < 5; ++i) {
        const Tab &t = Tabs[i];
        // The panel is found from its first field: the box's direct parent, which is then renamed
        // "pan" plus the tab name, e.g. "panRegistro".
        QWidget *first = findChild<QWidget *>(QStringLiteral("txt") + QLatin1String(t.focus));
        QWidget *panel = first->parentWidget();
        panel->setObjectName(QStringLiteral("pan") + QLatin1String(t.name));
        m_panels << panel;
        m_firstOfPanel << first;
        // Each tab gets two buttons side by side; selectSection shows exactly one of each pair, so
        // the row shows one button per tab.
        for (const char *suffix : {"_A", "_B"}) {
            auto *b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("btn") + QLatin1String(t.name) + QLatin1String(suffix));
            b->setText(QString::fromUtf8(t.caption));
            b->setCursor(Qt::PointingHandCursor);
            // Only _A takes keyboard focus and a click handler; _B is the inert look of the chosen
            // tab.
            const bool a = suffix[1] == 'A';
            b->setStyleSheet(a ? normal : chosen);
            b->setFocusPolicy(a ? Qt::StrongFocus : Qt::NoFocus);
            if (a)
                connect(b, &QToolButton::clicked, this, [this, i] { selectSection(i); });
            row->addWidget(b);
        }
    }
    row->addStretch();
    // Under the name, code and scope, above the panels.
    auto *columns = findChild<QWidget *>(QStringLiteral("panScheda"))->layout();
    // The bar goes at index 1 of the first column's box layout.
    if (auto *column = qobject_cast<QBoxLayout *>(columns->itemAt(0)->layout()))
        column->insertWidget(1, bar);
    // Panels lose their own fill and style, so their parent's background shows through under the
    // tab buttons.
    for (QWidget *panel : m_panels) {
        panel->setAutoFillBackground(false);
        panel->setStyleSheet(QString());
    }
    // The screen starts on the first tab.
    selectSection(0);
}

void ProjectCardScreen::selectSection(int index)
{
    // Makes sure the screen is built before its tab buttons are looked up, so a caller may choose
    // a section early.
    ensureBuilt();
    // With index 3, btnRegistro_B and panRegistro are shown and btnRegistro_A is hidden; the other
    // four tabs show _A and hide _B and their panel. index must lie between 0 and 4 for the at()
    // calls.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("btn") + QLatin1String(Tabs[i].name);
        findChild<QWidget *>(name + QStringLiteral("_A"))->setVisible(i != index);
        findChild<QWidget *>(name + QStringLiteral("_B"))->setVisible(i == index);
        m_panels.at(i)->setVisible(i == index);
    }
    // Focus goes to the panel's first field, the one named in Tabs.
    m_firstOfPanel.at(index)->setFocus(Qt::OtherFocusReason);
}

int ProjectCardScreen::selectedSection() const
{
    // isHidden reads the panel's own shown state even while the window is not on screen; the loop
    // returns -1 before the tabs exist.
    for (int i = 0; i < m_panels.size(); ++i)
        if (!m_panels.at(i)->isHidden())
            return i;
    return -1;
}

int ProjectCardScreen::sectionOf(QWidget *control) const
{
    // Returns -1 for controls outside every panel, such as the name and code boxes above the tabs.
    for (int i = 0; i < m_panels.size(); ++i)
        if (m_panels.at(i)->isAncestorOf(control))
            return i;
    return -1;
}

QString ProjectCardScreen::shownText(const QString &field) const
{
    if (QWidget *w = findChild<QWidget *>(QStringLiteral("txt") + field))
        return WidgetText::get(w);
    return QString();
}

bool ProjectCardScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only when focus leaves a member count holding nothing but blanks, which becomes "0";
    // the event is always passed on, never consumed here.
    if (event->type() == QEvent::FocusOut && watched == box("TotMembri")
        && Routines::trimmed(box("TotMembri")->text()).isEmpty())
        box("TotMembri")->setText(QStringLiteral("0"));
    return CardScreen::eventFilter(watched, event);
}

void ProjectCardScreen::setDefaults()
{
    // Terminato drives the checkbox, ticked only when its default equals TerminatoSi; every other
    // default field must have a line edit.
    for (const auto &[field, text] : ProjectRecord::defaults(Clock::today())) {
        if (QLatin1String(field) == QLatin1String("Terminato"))
            m_finished->setChecked(text == ProjectFind::TerminatoSi);
        else
            box(field)->setText(text);
    }
    // A new card opens on the first tab.
    selectSection(0);
}

QWidget *ProjectCardScreen::firstField() const
{
    return box("Nome");
}

// Checks in this order and stops at the first blank field (after trimming), so each attempt to
// save shows a single warning.
bool ProjectCardScreen::checkSave()
{
    struct Required {
        const char *field;
        const char *what;
    };
    static const Required required[] = {
        {"Nome", "il nome del progetto"},
        {"Codice", "il codice identificativo del progetto"},
        {"DataInizio", "la data di inizio del progetto"},
        {"DataScade", "la data di scadenza del progetto"},
        {"CostoPrev", "il costo totale preventivato del progetto"},
        {"Responsabile", "il nome del responsabile del progetto"},
    };
    for (const Required &r : required) {
        QLineEdit *e = box(r.field);
        if (!Routines::trimmed(e->text()).isEmpty())
            continue;
        Dialogs::warning(this, QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ")
                                   + QString::fromUtf8(r.what) + QLatin1Char('.'));
        // A box on a hidden panel could not take the focus: its tab comes forward first.
        const int section = sectionOf(e);
        // The name and code boxes sit outside the panels and give -1, so no tab changes for them.
        if (section >= 0)
            selectSection(section);
        e->setFocus();
        return false;
    }
    return true;
}

void ProjectCardScreen::duplicateAlso()
{
    // A duplicated card returns to the first tab.
    selectSection(0);
}

void ProjectCardScreen::loadSpecial(const Record &record)
{
    for (const QString &f : multiLine()) {
        QString text = record.get(f);
        // Stored CR LF becomes LF for the box; storeSpecial turns it back, so a round trip keeps
        // the stored form.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        WidgetText::set(findChild<QWidget *>(QStringLiteral("txt") + f), text);
    }
    // A trimmed mark equal to neither TerminatoSi nor TerminatoNo leaves the checkbox as it was.
    const QString mark = Routines::trimmed(record.get(QStringLiteral("Terminato")));
    if (mark == ProjectFind::TerminatoSi)
        m_finished->setChecked(true);
    else if (mark == ProjectFind::TerminatoNo)
        m_finished->setChecked(false);
    // Attachments are shown trimmed.
    for (const char *kind : {"File", "Desc"})
        for (int i = 1; i <= 3; ++i) {
            // Gives File01 to File03 and Desc01 to Desc03, shown in lblFile01 and the other
            // labels.
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i, 2, 10, QLatin1Char('0'));
            findChild<QLabel *>(QStringLiteral("lbl") + name)->setText(Routines::trimmed(record.get(name)));
        }
}

void ProjectCardScreen::storeSpecial(Record &record)
{
    for (const QString &f : multiLine()) {
        QString text = WidgetText::get(findChild<QWidget *>(QStringLiteral("txt") + f));
        // Each LF becomes CR LF again for storage.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        record.set(f, text);
    }
    // Terminato is always written as one of the two marks.
    record.set(QStringLiteral("Terminato"), m_finished->isChecked() ? ProjectFind::TerminatoSi : ProjectFind::TerminatoNo);
}
