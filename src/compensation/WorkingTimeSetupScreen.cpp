/*
 * Collects the period, an optional worker tax code and the thresholds, then runs the working-time
 * check. build lays out the form and sets default thresholds once. Each non-spontaneous show
 * resets only the dates and the tax code, so the thresholds the user entered survive. showFindings
 * reads the boxes in order and stops at the first bad value with a warning that focuses that box.
 * Only a complete WorkingTime::Request with at least one year log found opens WorkingTimeScreen
 * modally. A "please wait" label appears when the command is pressed and is hidden on every way
 * out of showFindings.
 */
#include "compensation/WorkingTimeSetupScreen.h"

#include "compensation/WorkingTime.h"
#include "compensation/WorkingTimeScreen.h"
#include "framework/BoxBehaviour.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "settings/ProgramFolder.h"
#include "workers/WorkerFindScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Only the window name and title are passed on; the widgets are created in build.
WorkingTimeSetupScreen::WorkingTimeSetupScreen(QWidget *parent)
    : ScreenWindow(QStringLiteral("TfrmVerificaOrari"), QStringLiteral(" Veltaro - Verifica orari di lavoro"), parent)
{
}

void WorkingTimeSetupScreen::build()
{
    setStyleSheet(QStringLiteral("QLineEdit { min-height: 24px; }"));
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(60, 40, 60, 24);
    outer->addWidget(Pictures::title(QStringLiteral("Verifica orari di lavoro"), content()), 0, Qt::AlignHCenter);
    outer->addSpacing(16);
    auto *info = new QLabel(QStringLiteral("Confronta i lavori registrati nel periodo con il riposo giornaliero, il riposo "
                                           "settimanale e le ore settimanali, per un lavoratore o per tutti. ")
                                + WorkingTime::disclaimer(),
                            content());
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignCenter);
    outer->addWidget(info);
    outer->addStretch(1);

    auto *form = new QWidget(content());
    form->setObjectName(QStringLiteral("panAvvio"));
    auto *grid = new QGridLayout(form);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    int row = 0;
    // A caption, its box and a note after it.
    const auto addBox = [&](const QString &caption, const char *name, int width, int length, const QString &note) {
        auto *l = new QLabel(caption, form);
        auto *box = new QLineEdit(form);
        box->setObjectName(QLatin1String(name));
        // The length limits match the expected text: ten characters for a date in gg/mm/aaaa,
        // sixteen for a tax code, two for the months.
        box->setMaxLength(length);
        box->setFixedWidth(width);
        l->setBuddy(box);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        // The note right after its box.
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        line->addWidget(box);
        // A box without a note gets no label, only the stretch after it.
        if (!note.isEmpty())
            line->addWidget(new QLabel(note, form));
        line->addStretch();
        grid->addLayout(line, row, 1);
        // Each call takes the next grid row, so the order of the calls below is the order on
        // screen.
        ++row;
        return box;
    };
    m_from = addBox(QStringLiteral("Dal giorno:"), "txtDal", 120, 10, QStringLiteral("gg/mm/aaaa"));
    m_to = addBox(QStringLiteral("Al giorno:"), "txtAl", 120, 10, QStringLiteral("gg/mm/aaaa"));
    m_taxCodeFilter = addBox(QStringLiteral("Codice fiscale lavoratore:"), "txtTipologia", 230, 16, QString());
    auto *import = new QPushButton(QStringLiteral("Importa dall'anagrafica lavoratori..."), form);
    import->setObjectName(QStringLiteral("impCodFisc"));
    import->setFocusPolicy(Qt::TabFocus);
    setHint(import, QStringLiteral("Importa il codice fiscale dall'archivio anagrafico dei lavoratori."));
    // Puts the button into the tax-code box's line, right after the box.
    Box::addBeside(m_taxCodeFilter, import);
    m_dailyRest = addBox(QStringLiteral("Riposo giornaliero minimo:"), "txtRiposoGiornaliero", 70, 6,
                         QStringLiteral("ore consecutive in 24 ore"));
    m_weeklyRest = addBox(QStringLiteral("Riposo settimanale minimo:"), "txtRiposoSettimanale", 70, 6,
                          QStringLiteral("ore consecutive in 7 giorni"));
    m_weeklyHours = addBox(QStringLiteral("Ore settimanali massime:"), "txtOreSettimanali", 70, 6,
                           QStringLiteral("ore, in ogni settimana e in media"));
    m_months = addBox(QStringLiteral("Periodo di riferimento della media:"), "txtPeriodo", 70, 2,
                      QStringLiteral("mesi"));
    // Defaults are set here and nowhere else, so a later show keeps whatever the user last
    // entered.
    m_dailyRest->setText(QStringLiteral("11"));
    m_weeklyRest->setText(QStringLiteral("24"));
    m_weeklyHours->setText(QStringLiteral("48"));
    m_months->setText(QStringLiteral("4"));
    grid->setColumnStretch(1, 1);
    outer->addWidget(form, 0, Qt::AlignHCenter);
    outer->addSpacing(20);

    m_attendere = new QLabel(QStringLiteral("Verifica in corso. Attendere..."), content());
    m_attendere->setObjectName(QStringLiteral("lblAttendere"));
    QFont bold = m_attendere->font();
    bold.setBold(true);
    m_attendere->setFont(bold);
    m_attendere->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    // Keeps the label's space while hidden, so showing it does not shift the buttons.
    QSizePolicy keep = m_attendere->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_attendere->setSizePolicy(keep);
    m_attendere->hide();
    outer->addWidget(m_attendere, 0, Qt::AlignHCenter);
    outer->addSpacing(8);

    auto *commands = new QHBoxLayout;
    commands->setSpacing(12);
    auto *check = new QPushButton(QStringLiteral("Verifica orari"), content());
    check->setObjectName(QStringLiteral("btnVerifica"));
    setHint(check, QStringLiteral("Verifica gli orari di lavoro del periodo indicato."));
    auto *exit = new QPushButton(QStringLiteral("Esci"), content());
    exit->setObjectName(QStringLiteral("btnEsci"));
    setHint(exit, QStringLiteral("Esci da questo ambiente di lavoro."));
    for (QPushButton *b : {check, exit}) {
        b->setMinimumSize(170, 34);
        b->setCursor(Qt::PointingHandCursor);
        commands->addWidget(b);
    }
    outer->addLayout(commands);
    outer->setAlignment(commands, Qt::AlignHCenter);
    outer->addStretch(2);
    createHintLine(QString());

    // Dates are trimmed as keys are released, and the tax code is trimmed and kept in capitals;
    // the hour boxes take digits and a comma, and the months box digits only.
    for (QLineEdit *box : {m_from, m_to})
        Box::setup(box, {.trimOnKeyUp = true});
    Box::setup(m_taxCodeFilter, {.capitals = true});
    for (QLineEdit *box : {m_dailyRest, m_weeklyRest, m_weeklyHours})
        Box::setup(box, {.keys = Box::Keys::Amount});
    Box::setup(m_months, {.keys = Box::Keys::Digits});
    QWidget *previous = nullptr;
    // Each box gets its highlight frame, and Enter moves focus to the next box in the listed
    // order.
    for (QLineEdit *box : {m_from, m_to, m_taxCodeFilter, m_dailyRest, m_weeklyRest, m_weeklyHours, m_months}) {
        Box::highlight(box);
        if (previous)
            Box::enterTo(previous, box);
        previous = box;
    }
    // The last box leads on to the command, which Enter then presses.
    Box::enterTo(m_months, check);
    connect(import, &QPushButton::clicked, this, [this] {
        // The chosen worker's CodFisc fills the box, and the cursor goes back to the start so the
        // beginning of the code shows.
        WorkerFindScreen::open(this, QStringLiteral("verifica_orari"), [this](const Record &worker, qint64) {
            m_taxCodeFilter->setText(worker.get(QStringLiteral("CodFisc")));
            m_taxCodeFilter->setCursorPosition(0);
        });
    });
    // pressed comes before clicked; repaint draws the label at once, because the check that
    // follows runs on this thread without handling paint events.
    connect(check, &QPushButton::pressed, this, [this] {
        m_attendere->show();
        m_attendere->repaint();
    });
    connect(check, &QPushButton::clicked, this, &WorkingTimeSetupScreen::showFindings);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

void WorkingTimeSetupScreen::showEvent(QShowEvent *event)
{
    ScreenWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // A new check starts on the current year; the thresholds stay as last set.
    const int year = Clock::today().year();
    // The period always resets to 1 January through 31 December of the clock's current year.
    m_from->setText(Routines::dateText(QDate(year, 1, 1)));
    m_to->setText(Routines::dateText(QDate(year, 12, 31)));
    m_taxCodeFilter->clear();
    m_attendere->hide();
    m_from->setFocus();
    m_from->selectAll();
}

void WorkingTimeSetupScreen::showFindings()
{
    // Every refusal hides the wait label, warns, and puts focus on the box at fault with its text
    // selected so it can be retyped.
    const auto refuse = [this](const QString &text, QLineEdit *focus) {
        m_attendere->hide();
        Dialogs::warning(this, text);
        focus->setFocus();
        focus->selectAll();
    };
    const auto from = Routines::parseDate(m_from->text());
    if (!from)
        return refuse(QStringLiteral("Attenzione: indicare la data di inizio del periodo (gg/mm/aaaa)."), m_from);
    const auto to = Routines::parseDate(m_to->text());
    if (!to)
        return refuse(QStringLiteral("Attenzione: indicare la data di fine del periodo (gg/mm/aaaa)."), m_to);
    // A start after the end is refused; equal dates give a check of a single day.
    if (*from > *to)
        return refuse(QStringLiteral("Attenzione: la data di fine del periodo (%1) non può essere anteriore a quella di "
                                     "inizio (%2).")
                          .arg(Routines::dateText(*to), Routines::dateText(*from)),
                      m_to);
    WorkingTime::Request request;
    request.from = *from;
    request.to = *to;
    // Trimmed and in capitals; an empty code asks the check for every worker.
    request.codFisc = Routines::upperAZ(Routines::trimmed(m_taxCodeFilter->text()));
    // Pairs each hours box with the limit it fills and the words its warning uses, so one loop
    // checks all three.
    const struct {
        QLineEdit *box;
        int *limit;
        const char *what;
    } hours[] = {{m_dailyRest, &request.limits.dailyRest, "il riposo giornaliero"},
                 {m_weeklyRest, &request.limits.weeklyRest, "il riposo settimanale"},
                 {m_weeklyHours, &request.limits.weeklyHours, "le ore settimanali"}};
    for (const auto &h : hours) {
        // 168 is the cap passed for every box, the hours in a week; the first value refused ends
        // the method, and nothing is sent to the check.
        const auto minutes = WorkingTime::hoursOption(h.box->text(), 168);
        if (!minutes)
            return refuse(QStringLiteral("Attenzione: indicare %1 in ore, da 0 a 168.").arg(QLatin1String(h.what)), h.box);
        *h.limit = *minutes;
    }
    const auto months = WorkingTime::monthsOption(m_months->text());
    // Refused whenever monthsOption gives no value.
    if (!months)
        return refuse(QStringLiteral("Attenzione: indicare il periodo di riferimento in mesi, da 1 a 12."), m_months);
    request.limits.periodMonths = *months;
    // Looks for the year logs that cover the period in the program folder; with none found, no
    // check is run.
    request.logs = WorkingTime::logsFor(ProgramFolder::path(), request.from, request.to);
    if (request.logs.isEmpty()) {
        m_attendere->hide();
        // The notice names one year when the period stays within it, and a range of years
        // otherwise.
        const int first = request.from.year(), last = request.to.year();
        Dialogs::notice(this, QStringLiteral("Attenzione: nella cartella dei dati non c'è il registro dei lavori %1.")
                                  .arg(first == last ? QStringLiteral("dell'anno %1").arg(first)
                                                     : QStringLiteral("degli anni dal %1 al %2").arg(first).arg(last)));
        return;
    }

    // The findings dialog lives on the stack and is modal: showFindings waits in exec until it
    // closes, and it is destroyed on return.
    WorkingTimeScreen findings(request, this);
    findings.exec();
    // Hidden once the findings close, whether or not a card was opened.
    m_attendere->hide();
}
