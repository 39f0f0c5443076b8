/*
 * Runs the working-time check for one request and lists each finding as a line, under labels for
 * the worker code, the period and the thresholds. A non-spontaneous show resets the result panel
 * and calls build, which runs the check under a busy cursor, keeps the result in m_result and
 * fills the list in the findings' own order. openSelected takes the selected row as an index into
 * m_result.findings, so the list must keep that order. Opening a card accepts the dialog and hands
 * the log name and card number to the static openCard hook, when one is installed. exportFile
 * writes the same findings as a worksheet, and done empties the list on every way of closing.
 */
#include "compensation/WorkingTimeScreen.h"

#include "archive/Cp1252.h"
#include "archive/ResultList.h"
#include "archive/ResultPanel.h"
#include "archive/SheetWriter.h"
#include "framework/BusyCursor.h"
#include "framework/Desktop.h"
#include "framework/DialogFrame.h"
#include "framework/Dialogs.h"
#include "framework/HelpHook.h"
#include "framework/Pictures.h"
#include "settings/ProgramFolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a word-wrapped label with an object name, and a bold font on request; plain-text format
// keeps data such as a tax code from being read as rich text.
QLabel *label(const QString &text, QWidget *parent, const char *name, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The cards a finding names, one a line; Enter or a double-click on one returns its row,
// -1 when the user closes the list.
int chooseCard(QWidget *parent, const QStringList &lines)
{
    QDialog dialog(parent);
    auto *v = new QVBoxLayout(&dialog);
    v->addWidget(new QLabel(QStringLiteral("Scegliere la scheda da aprire (Invio o doppio clic):"), &dialog));
    auto *list = new ResultList(&dialog);
    list->setObjectName(QStringLiteral("lstSchede"));
    list->setAccessibleName(QStringLiteral("Schede del rilievo"));
    list->setLines(lines, true);
    // The first card starts selected, so Enter alone opens it.
    list->selectRow(0);
    v->addWidget(list, 1);
    // Wide enough to show each card's line whole (the frame keeps it within the screen).
    const QFontMetrics metrics(list->font());
    // Measures the longest line so the dialog can widen for it: a widest line of 700 pixels gives
    // a width of 780, and anything under 540 pixels keeps the 620 minimum.
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    DialogFrame::setup(&dialog, QStringLiteral("TfrmSchedeOrari"), QStringLiteral(" Schede del rilievo"),
                       QSize(std::max(620, widest + 80), 320));
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), &dialog);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    cancel->setAutoDefault(false);
    row->addWidget(cancel);
    v->addLayout(row);
    // Stays -1 when the user cancels or closes the dialog, which is how the caller tells a refusal
    // from a choice.
    int chosen = -1;
    QObject::connect(list, &ResultList::picked, &dialog, [&](const QString &line) {
        // A null line is ignored and leaves the dialog open.
        if (line.isNull())
            return;
        // The row comes from the list's selection, not from matching the text, so two identical
        // card lines still give different rows.
        chosen = list->selectedRow();
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    list->setFocus();
    // Modal: chosen is captured by reference and is read only after exec returns, while the dialog
    // still lives on the stack.
    dialog.exec();
    return chosen;
}

}

// Only the layout is built here; the check itself runs when the dialog is first shown.
WorkingTimeScreen::WorkingTimeScreen(const WorkingTime::Request &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    DialogFrame::setup(this, QStringLiteral("TfrmRiepOrari"), QStringLiteral(" Veltaro - Verifica orari di lavoro"),
                       QSize(1240, 760));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);

    auto *head = new QHBoxLayout;
    auto *title = label(QStringLiteral("Verifica orari di lavoro   -   C.F. lavoratore:"), this, "lblTitolo", true);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 3);
    title->setFont(big);
    title->setWordWrap(false);
    title->setStyleSheet(QStringLiteral("color: #2f4f6f;"));
    head->addWidget(title);
    m_heading = label(QString(), this, "titTipologia", true);
    m_heading->setFont(big);
    m_heading->setWordWrap(false);
    m_heading->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    head->addWidget(m_heading);
    head->addStretch();
    v->addLayout(head);
    m_period = label(QString(), this, "lblIntervallo", true);
    v->addWidget(m_period);
    m_limits = label(QString(), this, "lblSoglie");
    v->addWidget(m_limits);
    auto *aid = label(WorkingTime::disclaimer(), this, "lblAvvertenza");
    aid->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    v->addWidget(aid);

    // The panel is given the static remembered string, so its search text carries over from one
    // findings dialog to the next.
    m_results = new ResultPanel(QStringLiteral("Verifica orari di lavoro"), &remembered, true, this);
    m_results->layout()->setContentsMargins(0, 6, 0, 0);
    // The worker, the date and the rule explain a line; the figures and cards follow.
    m_results->list()->keepInView(16 + 2 + 28 + 2 + 10 + 2 + 18 + 2 + 24, {{18, 28, 12}});
    m_results->list()->setAccessibleName(QStringLiteral("Rilievi della verifica"));
    v->addWidget(m_results, 1);

    auto *bottom = new QHBoxLayout;
    QToolButton *help = Pictures::command(this, QStringLiteral("imgGuida"), QStringLiteral("Guida"), QStringLiteral("?"),
                                          QColor(0x46, 0x5a, 0x6e), 24);
    help->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    help->setProperty("helpTopic", QStringLiteral("Verifica orari di lavoro."));
    bottom->addWidget(help);
    bottom->addStretch();
    auto *exportButton = new QPushButton(QStringLiteral("Esporta in Excel"), this);
    exportButton->setObjectName(QStringLiteral("btnEsporta"));
    exportButton->setAutoDefault(false);
    exportButton->setMinimumWidth(130);
    bottom->addWidget(exportButton);
    v->addLayout(bottom);
    connect(exportButton, &QPushButton::clicked, this, &WorkingTimeScreen::exportFile);

    // A null line from the panel opens nothing; any other line opens the card or cards of the
    // selected row.
    connect(m_results, &ResultPanel::picked, this, [this](const QString &line) {
        if (!line.isNull())
            openSelected();
    });
    connect(m_results, &ResultPanel::closeRequested, this, &QDialog::reject);
    HelpHook::wire(this);
}

void WorkingTimeScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the window system sends itself, such as a restore after minimising, return here, so
    // the check does not run again and the selection is kept.
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    m_results->reset();
    build();
    m_results->focusResults();
}

void WorkingTimeScreen::build()
{
    const QString code = m_request.codFisc.trimmed();
    // An empty or blank code means the check covered every worker.
    m_heading->setText(code.isEmpty() ? QStringLiteral("Tutti i lavoratori") : code);
    m_period->setText(WorkingTime::periodText(m_request.from, m_request.to));
    m_limits->setText(WorkingTime::limitsText(m_request.limits));

    // The check runs on the GUI thread, inside the call; BusyCursor::during hands back whatever
    // the lambda returns.
    m_result = BusyCursor::during([&] { return WorkingTime::check(m_request); });
    QStringList lines;
    lines.reserve(qsizetype(m_result.findings.size()));
    for (const WorkingTime::Finding &f : m_result.findings)
        lines << WorkingTime::line(f, m_result);
    // In the check's own order, by worker and date: sorting the text would put the dates
    // in the order of their days.
    m_results->setLines(lines, true);
    m_results->countLine()->setText(WorkingTime::countText(m_result));
    // The print header repeats the on-screen heading lines and the count, followed by an empty
    // line.
    m_results->setPrintHeader({m_heading->text(), m_period->text(), m_limits->text(), WorkingTime::disclaimer(),
                               WorkingTime::countText(m_result), QString()});

    QStringList notices;
    // An archive failure still shows whatever findings were produced, with the error text in
    // brackets after the standard archive message.
    if (!m_result.ok)
        notices << Dialogs::archiveAccessText() + QStringLiteral(" (") + m_result.error + QLatin1Char(')');
    if (const QString skipped = WorkingTime::skippedNotice(m_result); !skipped.isEmpty())
        notices << skipped;
    // A zero-delay timer shows the notices only after showEvent has returned, over the dialog that
    // is now visible; the list is captured by value because the local one is gone by then.
    if (!notices.isEmpty())
        QTimer::singleShot(0, this, [this, notices] {
            for (const QString &text : notices)
                Dialogs::notice(this, text);
        });
}

void WorkingTimeScreen::openSelected()
{
    const int row = m_results->list()->selectedRow();
    // Guards against no selection (-1) and against a row past the end of the findings.
    if (row < 0 || size_t(row) >= m_result.findings.size())
        return;
    const WorkingTime::Finding &f = m_result.findings[size_t(row)];
    // A finding with no cards is the weekly average, which covers every job in the period, so
    // there is nothing to open.
    if (f.cards.empty()) {
        Dialogs::information(this, QStringLiteral("La media settimanale riguarda tutti i lavori del periodo: nessuna "
                                                  "scheda da aprire."));
        return;
    }
    size_t chosen = 0;
    // A single card opens directly. With three cards the chooser lists them, and picking its row 2
    // opens cards[2].
    if (f.cards.size() > 1) {
        QStringList lines;
        for (const WorkingTime::CardRef &c : f.cards)
            lines << WorkingTime::cardLine(c, m_result);
        const int picked = chooseCard(this, lines);
        if (picked < 0)
            return;
        chosen = size_t(picked);
    }
    // The card and log are copied before accept, which ends this dialog's modal loop.
    const WorkingTime::CardRef card = f.cards[chosen];
    // value() gives an empty string instead of failing when card.log has no entry.
    const QString log = m_result.logs.value(card.log);
    accept();
    // The hook is optional; without it, choosing a card only closes the findings.
    if (openCard)
        openCard(log, card.n);
}

void WorkingTimeScreen::exportFile()
{
    // An empty check gives no worksheet, only a warning.
    if (m_result.findings.empty()) {
        Dialogs::warning(this, QStringLiteral("Operazione di esportazione non applicabile: la verifica non ha trovato "
                                              "nessun rilievo."));
        return;
    }
    if (!Dialogs::question(this, SheetWriter::exportQuestion()))
        return;
    // The fields of the command line's lines, the hours as number cells a spreadsheet adds.
    SheetWriter::Sheet sheet{QStringLiteral("TfrmRiepOrari"),
                             windowTitle(),
                             QString(),
                             QStringLiteral("Verifica orari"),
                             QString(),
                             nullptr,
                             {{QStringLiteral("Codice fiscale"), 160, {}},
                              {QStringLiteral("Lavoratore"), 220, {}},
                              {QStringLiteral("Data"), 90, {}},
                              {QStringLiteral("Regola"), 150, {}},
                              {QStringLiteral("Ore"), 80, {}, 2},
                              {QStringLiteral("Valori"), 330, {}},
                              {QStringLiteral("Schede"), 250, {}}}};
    // One grid column per sheet column, seven in all.
    SheetWriter::Grid grid(int(sheet.columns.size()));
    // Writes exactly one cell per column: missing fields become empty cells through value(i), and
    // each cell is encoded as Cp1252.
    const auto row = [&](const QStringList &cells) {
        for (int i = 0; i < grid.columns(); ++i)
            grid.appendCell(Cp1252::encode(cells.value(i)));
    };
    // The four heading lines go first, each in the second column with the first left empty.
    for (const QString &line : {m_heading->text(), m_period->text(), m_limits->text(), WorkingTime::disclaimer()})
        row({QString(), line});
    for (const WorkingTime::Finding &f : m_result.findings) {
        const QStringList fields = WorkingTime::fields(f, m_result);
        // For the weekly average, the Hours cell is the first space-separated word of the
        // finding's figures; every other rule formats the finding's minutes as hours.
        const QString hours = f.rule == WorkingTime::Rule::AverageHours
                                  ? WorkingTime::figures(f).section(QLatin1Char(' '), 0, 0)
                                  : WorkingTime::hoursText(f.minutes);
        // The six text fields keep their order, with the hours inserted as the fifth cell.
        row({fields[0], fields[1], fields[2], fields[3], hours, fields[4], fields[5]});
    }
    const QString path = ProgramFolder::file(QStringLiteral("Verifica_orari.xls"));
    // Writing happens under a busy cursor; on failure the user gets a notice, and the offer to
    // open the file is skipped.
    if (!BusyCursor::during([&] { return SheetWriter::writeFile(path, SheetWriter::document(sheet, grid)); })) {
        Dialogs::notice(this, SheetWriter::failureNotice());
        return;
    }
    if (Dialogs::question(this, SheetWriter::doneQuestion()))
        Desktop::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void WorkingTimeScreen::done(int result)
{
    // accept, reject and Esc all pass through done, so the list is emptied however the dialog
    // closes.
    m_results->list()->clearLines();
    QDialog::done(result);
}
