/*
 * Shows what a project has cost according to the work logs. It gathers the yearly logs the project
 * spans, asks ProjectReport::build for sums by worker and by month within an optional period, and
 * shows them as a text list, a summary of totals against the estimate, and a chart of cumulative
 * cost. rebuild is the centre: it runs in the constructor and again on every edit of either date
 * box, and it refills m_from, m_to, m_periodError and m_report, which lines, summary, heading,
 * warnings, paint and exportFile then read. An invalid period empties the report and shows the
 * reason in place of the figures. The same lines feed the screen, the printout (which adds a chart
 * page) and the spreadsheet export.
 */
#include "projects/ProjectReportScreen.h"

#include "framework/DialogFrame.h"
#include "archive/ResultList.h"
#include "archive/Cp1252.h"
#include "compensation/ProjectCostChart.h"
#include "framework/BoxBehaviour.h"
#include "framework/BusyCursor.h"
#include "framework/CalendarDialog.h"
#include "framework/Desktop.h"
#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "framework/Report.h"
#include "framework/Routines.h"
#include "archive/SheetWriter.h"
#include "settings/ProgramFolder.h"
#include "worklog/WorkRecord.h"

#include <QChartView>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Name, codice fiscale, works, hours and amount due of a worker's line.
constexpr int LineWidth = 2 + 28 + 1 + 16 + 2 + 5 + 8 + 9 + 5 + 14;

// Amounts are whole hundredths of a euro held in a qint64; hundredths() formats them, and this
// adds the euro sign in front.
QString euro(qint64 hundredths)
{
    return QStringLiteral("€ ") + ProjectReport::hundredths(hundredths);
}

QString sumsText(const ProjectReport::Sums &s)
{
    // The fixed widths are 5 for works, 9 for hours and 14 for the amount. With " lavori " (8) and
    // " ore " (5), the text is 41 wide. Adding the indent (2), the name (28), a space, the codice
    // fiscale (16) and two spaces gives 90, which is LineWidth.
    return QStringLiteral("%1 lavori %2 ore %3")
        .arg(QString::number(s.works).rightJustified(5), ProjectReport::hundredths(s.hours).rightJustified(9),
             euro(s.due).rightJustified(14));
}

// Names and notes are the user's text: never read as markup.
QLabel *plainLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString monthText(const ProjectReport::MonthLine &m)
{
    // The month is zero-padded to two digits: month 3 gives "03", followed by a slash and the
    // year.
    return QStringLiteral("%1/%2").arg(m.month, 2, 10, QLatin1Char('0')).arg(m.year);
}
}

// The archive's base name must be a year, for example 2020.prg, which gives 2020. Otherwise there
// is no log at all. A due date in a later year stretches the range, but never past ten years on:
// due in 2035 gives the logs of 2020 to 2030, eleven files. A due date that is missing, unreadable
// or not later keeps just the first year. Each log is looked for in the archive's own folder.
QStringList ProjectReportScreen::logsOf(const Project &project)
{
    const QFileInfo archive(project.archive);
    bool isYear = false;
    // toInt reports through isYear whether the whole base name was a number.
    const int first = archive.completeBaseName().toInt(&isYear);
    if (!isYear)
        return {};
    int last = first;
    if (const auto due = Routines::parseDate(project.dueDate); due && due->year() > first)
        last = qMin(due->year(), first + 10);
    QStringList logs;
    for (int year = first; year <= last; ++year)
        logs << archive.absolutePath() + QLatin1Char('/') + WorkRecord::fileName(QString::number(year));
    return logs;
}

ProjectReportScreen::ProjectReportScreen(const Project &project, QWidget *parent)
    : QDialog(parent), m_project(project)
{
    DialogFrame::setup(this, QStringLiteral("TfrmRendiconto"), QStringLiteral(" Rendiconto del progetto"), QSize(980, 720));
    // The list of logs is fixed here; rebuild only checks which of them exist at that moment.
    m_logs = logsOf(project);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 10);
    v->setSpacing(6);
    QLabel *title = plainLabel(this, "lblTitolo");
    title->setText(printTitle());
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    v->addWidget(title);
    m_sources = plainLabel(this, "lblRegistri");
    v->addWidget(m_sources);

    // The period, as the command line takes it: empty boxes mean every date.
    auto *period = new QHBoxLayout;
    // Makes one labelled date box, adds it to the period row and links it to the calendar through
    // its tag.
    const auto dateBox = [&](const char *name, const char *caption, const QString &tag, const QString &accessible) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        box->setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
        label->setBuddy(box);
        // Back in the box once the calendar closes, so the keys go on from there.
        Box::setup(box, {.picker = [this, tag, box] {
                       CalendarDialog::pick(this, tag);
                       activateWindow();
                       box->setFocus(Qt::OtherFocusReason);
                   }});
        // The tag ties the box to CalendarDialog, so pick(this, tag) writes the chosen date into
        // this box.
        CalendarDialog::registerTarget(tag, box);
        period->addWidget(label);
        period->addWidget(box);
        return box;
    };
    m_dal = dateBox("txtDal", "&Dal:", QStringLiteral("rendiconto_dal"), QStringLiteral("Periodo dal"));
    m_al = dateBox("txtAl", "&al:", QStringLiteral("rendiconto_al"), QStringLiteral("Periodo al"));
    auto *hint = new QLabel(QStringLiteral("(un tasto apre il calendario, Canc svuota; vuote: tutte le date)"), this);
    hint->setObjectName(QStringLiteral("lblPeriodo"));
    hint->setStyleSheet(QStringLiteral("color: #555;"));
    period->addWidget(hint, 1);
    v->addLayout(period);
    Box::enterTo(m_dal, m_al);

    // The answer first: the totals against the estimate, then the detail.
    m_totals = plainLabel(this, "lblTotale");
    QFont strong = m_totals->font();
    strong.setBold(true);
    m_totals->setFont(strong);
    v->addWidget(m_totals);
    auto *middle = new QVBoxLayout;
    m_list = new ResultList(this);
    m_list->setObjectName(QStringLiteral("lstRendiconto"));
    m_list->setAccessibleName(QStringLiteral("Rendiconto del progetto"));
    middle->addWidget(m_list, 1);
    // The chart has no parent; the QChartView built with it takes ownership.
    m_chart = new ProjectCostChart;
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("grfCosti"));
    m_chartView->setAccessibleName(QStringLiteral("Grafico del costo cumulato per mese e del costo preventivato"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setFocusPolicy(Qt::StrongFocus);
    m_chartView->setMinimumHeight(240);
    // The focus shows as a frame round the chart.
    m_chartView->setStyleSheet(QStringLiteral("QChartView { border: 2px solid transparent; }"
                                              "QChartView:focus { border: 2px solid palette(highlight); }"));
    middle->addWidget(m_chartView, 1);
    v->addLayout(middle, 1);
    m_note = plainLabel(this, "lblNota");
    m_note->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    v->addWidget(m_note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [&](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(100);
        // With auto-default off, Enter in a date box does not press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *preview = button("btnAnteprima", "Anteprima");
    QPushButton *printButton = button("btnStampa", "Stampa");
    QPushButton *exportButton = button("btnEsporta", "Esporta");
    QPushButton *close = button("btnChiudi", "Chiudi");
    v->addLayout(buttons);
    setTabOrder(m_dal, m_al);
    setTabOrder(m_al, m_list);
    setTabOrder(m_list, m_chartView);
    setTabOrder(m_chartView, preview);
    setTabOrder(preview, printButton);
    setTabOrder(printButton, exportButton);
    setTabOrder(exportButton, close);
    connect(preview, &QPushButton::clicked, this, [this] {
        // The preview takes its page layout from an empty list template, the same one print uses,
        // so both lay out pages alike.
        QPageLayout layout = Report::listTemplate(QString(), {}).pageLayout();
        Printing::preview(this, layout, [this](QPrinter &printer) { paint(printer); });
    });
    connect(printButton, &QPushButton::clicked, this, &ProjectReportScreen::print);
    connect(exportButton, &QPushButton::clicked, this, &ProjectReportScreen::exportFile);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Every keystroke rebuilds, so a date that is only half typed counts as not existing until it
    // is complete.
    for (QLineEdit *box : {m_dal, m_al})
        connect(box, &QLineEdit::textChanged, this, &ProjectReportScreen::rebuild);
    // Runs once before the first focus, so the list, totals and chart are filled when the window
    // opens.
    rebuild();
    m_list->setFocus();
}

void ProjectReportScreen::open(QWidget *parent, const Project &project)
{
    ProjectReportScreen screen(project, parent);
    screen.exec();
}

void ProjectReportScreen::rebuild()
{
    m_periodError.clear();
    m_from = m_to = std::nullopt;
    const auto dateIn = [&](QLineEdit *box, const char *which) -> std::optional<QDate> {
        const QString text = Routines::trimmed(box->text());
        if (text.isEmpty())
            return std::nullopt;
        const auto date = Routines::parseDate(text);
        // Only the first bad date is reported: with both boxes bad, the start date's message is
        // kept, because m_dal is read first.
        if (!date && m_periodError.isEmpty())
            m_periodError = QStringLiteral("Attenzione: la data %1 di %2 del periodo non esiste.").arg(text, QLatin1String(which));
        return date;
    };
    m_from = dateIn(m_dal, "inizio");
    m_to = dateIn(m_al, "fine");
    // The reversed-period check runs only when both dates are valid.
    if (m_periodError.isEmpty() && m_from && m_to && *m_from > *m_to)
        m_periodError = QStringLiteral("Attenzione: la data di fine del periodo (%1) non può essere anteriore a quella di "
                                       "inizio (%2).")
                            .arg(Routines::dateText(*m_to), Routines::dateText(*m_from));
    if (m_periodError.isEmpty()) {
        // The report covers the project's code across all its logs, within m_from and m_to, where
        // an empty end means no bound.
        m_report = BusyCursor::during([&] { return ProjectReport::build({m_logs, m_project.code, m_from, m_to}); });
    } else {
        // No figure for a period that cannot be: the window says why instead.
        m_report = ProjectReport::Report{};
        m_from = m_to = std::nullopt;
    }

    QStringList years, missing;
    for (const QString &log : std::as_const(m_logs))
        (QFileInfo::exists(log) ? years : missing) << QFileInfo(log).completeBaseName();
    QString source = years.isEmpty()
                         ? QStringLiteral("Nessun registro dei lavori per gli anni del progetto.")
                         : QStringLiteral("Lavori registrati con il codice del progetto nel registro lavori %1.").arg(years.join(QStringLiteral(", ")));
    if (!missing.isEmpty() && !years.isEmpty())
        source += QStringLiteral(" Il registro %1 non c'è ancora.").arg(missing.join(QStringLiteral(", ")));
    m_sources->setText(source);
    m_totals->setText(m_periodError.isEmpty() ? summary().join(QLatin1Char('\n')) : m_periodError);
    // The selected row is kept across rebuilds; with no selection the first row is selected.
    const int row = m_list->selectedRow();
    m_list->setLines(lines(), true);
    // A worker's whole line in view, amounts included.
    m_list->keepInView(LineWidth);
    m_list->selectRow(std::max(0, row));
    const QStringList notes = warnings();
    m_note->setText(notes.join(QLatin1Char('\n')));
    m_note->setVisible(!notes.isEmpty());
    // The chart's empty note depends on the period. With no period and no error it says nothing
    // was recorded at all; otherwise it speaks of the chosen period.
    m_chart->setData(m_report.months, estimate(), m_periodError.isEmpty() && !(m_from || m_to) ? QStringLiteral("Nessun lavoro registrato con il codice del progetto:\nil grafico è vuoto.") : QStringLiteral("Nessun lavoro registrato con il codice del progetto\nnel periodo scelto: "
                                                                                                                                                                                                              "il grafico è vuoto."));
}

std::optional<qint64> ProjectReportScreen::estimate() const
{
    // The stored estimate text, trimmed and encoded to Cp1252, is read as whole hundredths. When
    // it is empty or unreadable the result is nullopt, and summary and export say so.
    return ProjectReport::storedHundredths(Cp1252::encode(Routines::trimmed(m_project.estimate)));
}

QString ProjectReportScreen::printTitle() const
{
    return QStringLiteral("Rendiconto del progetto %1 (codice %2)")
        .arg(Routines::trimmed(m_project.name), Routines::trimmed(m_project.code));
}

QStringList ProjectReportScreen::lines() const
{
    QStringList out;
    // A bad period replaces the whole listing with its message.
    if (!m_periodError.isEmpty())
        return {m_periodError};
    out << QStringLiteral("LAVORATORI");
    if (m_report.workers.empty())
        out << QStringLiteral("  Nessun lavoro registrato con il codice del progetto.");
    for (const ProjectReport::WorkerLine &w : m_report.workers)
        out << QStringLiteral("  %1 %2  %3")
                   .arg(Routines::trimmed(w.cognome + QLatin1Char(' ') + w.nome).left(28).leftJustified(28),
                        w.codFisc.leftJustified(16), sumsText(w.sums));
    out << QString() << QStringLiteral("MESI");
    for (const ProjectReport::MonthLine &m : m_report.months)
        out << QStringLiteral("  %1%2  %3").arg(monthText(m), QString(38, QLatin1Char(' ')), sumsText(m.sums));
    // "TOTALE" (6) plus 41 spaces plus two make 49, matching the two-space indent plus 47 of the
    // lines above.
    out << QString() << QStringLiteral("TOTALE%1  %2").arg(QString(41, QLatin1Char(' ')), sumsText(m_report.total));
    out << QString() << summary();
    return out;
}

QStringList ProjectReportScreen::summary() const
{
    QStringList out;
    out << QStringLiteral("Totale: %1 lavori, %2 ore, dovuto %3")
               .arg(m_report.total.works)
               .arg(ProjectReport::hundredths(m_report.total.hours), euro(m_report.total.due));
    if (const auto estimate = this->estimate()) {
        // When percentOf returns empty text, the bracketed percentage is left out.
        const QString percent = ProjectReport::percentOf(m_report.total.due, *estimate);
        out << QStringLiteral("Costo preventivato: %1; dovuto per i lavori registrati: %2%3")
                   .arg(euro(*estimate), euro(m_report.total.due),
                        percent.isEmpty() ? QString() : QStringLiteral(" (%1% del preventivo)").arg(percent));
        // The difference is shown as computed; it goes negative once the amount due exceeds the
        // estimate.
        out << QStringLiteral("Parte del preventivo ancora disponibile: %1").arg(euro(*estimate - m_report.total.due));
    } else {
        out << QStringLiteral("Costo preventivato non indicato o non valido: \"%1\"").arg(Routines::trimmed(m_project.estimate));
    }
    // The paid total is read the same way as the estimate; when it cannot be read, the line says
    // "non indicato".
    const auto paid = ProjectReport::storedHundredths(Cp1252::encode(Routines::trimmed(m_project.paid)));
    out << QStringLiteral("Totale importi versati alla data attuale: %1")
               .arg(paid ? euro(*paid) : QStringLiteral("non indicato"));
    return out;
}

QStringList ProjectReportScreen::heading() const
{
    // There are four cases: both ends, only a start, only an end, or neither, which means every
    // date.
    QString period = QStringLiteral("tutte le date");
    if (m_from && m_to)
        period = QStringLiteral("dal %1 al %2").arg(Routines::dateText(*m_from), Routines::dateText(*m_to));
    else if (m_from)
        period = QStringLiteral("dal %1").arg(Routines::dateText(*m_from));
    else if (m_to)
        period = QStringLiteral("fino al %1").arg(Routines::dateText(*m_to));
    return {QStringLiteral("Progetto: %1").arg(Routines::trimmed(m_project.name)),
            QStringLiteral("Codice: %1").arg(Routines::trimmed(m_project.code)),
            QStringLiteral("Periodo: %1").arg(period),
            QStringLiteral("Registri letti: %1")
                .arg(m_report.logsRead.isEmpty() ? QStringLiteral("nessuno") : m_report.logsRead.join(QStringLiteral(", ")))};
}

QStringList ProjectReportScreen::warnings() const
{
    QStringList notes;
    if (!m_report.ok)
        notes << Dialogs::archiveAccessText() + QStringLiteral(" (") + m_report.error + QLatin1Char(')');
    if (!m_report.skipped.isEmpty()) {
        QString notice = Compensation::skippedNotice(m_report.skipped, QStringLiteral("rendiconto"));
        // skippedNotice separates its lines with "\n\r". Blank pairs collapse to a single newline,
        // the remaining separators become newlines, and the text is split into one note per line.
        notice.replace(QLatin1String("\n\r\n\r"), QLatin1String("\n"));
        notes << notice.split(QLatin1String("\n\r")).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    }
    return notes;
}

QStringList ProjectReportScreen::printLines() const
{
    // The printout is the heading, a blank line, the screen's lines, and then any warnings after
    // another blank line.
    QStringList out = heading();
    out << QString() << lines();
    if (const QStringList notes = warnings(); !notes.isEmpty())
        out << QString() << notes;
    return out;
}

bool ProjectReportScreen::paint(QPrinter &printer) const
{
    const Report::Template page = Report::listTemplate(printTitle(), printLines());
    const QVector<Report::Page> pages = Report::layout(page);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Report pages are laid out in units of 1/96 inch, so at 600 dpi each unit is 6.25 printer
    // dots.
    const double dotsPerUnit = printer.resolution() / 96.0;
    for (const Report::Page &p : pages) {
        Report::paintPage(painter, p, dotsPerUnit);
        // A new page follows every report page, the last one too, so the chart always starts on a
        // fresh page; a failed page break ends printing with false.
        if (!printer.newPage())
            return false;
    }
    // The chart on a page of its own, under the report's title.
    const QRectF body = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont titleFont(QStringLiteral("Verdana"), 12);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    // The title band is 1.6 lines of the title font tall; the chart starts 1.3 band heights down,
    // which leaves a gap below the band.
    const double titleHeight = QFontMetricsF(titleFont, &printer).height() * 1.6;
    const QRectF titleRect(0, 0, body.width(), titleHeight);
    painter.fillRect(titleRect, QColor(0x70, 0x80, 0x90));
    painter.setPen(Qt::white);
    painter.drawText(titleRect, Qt::AlignCenter, printTitle());
    ProjectCostChart::paintOnPage(painter, QRectF(0, titleHeight * 1.3, body.width(), body.height() - titleHeight * 1.3),
                                  m_report.months, estimate(), m_chart->emptyNote());
    return painter.end();
}

void ProjectReportScreen::print()
{
    // A null printer means the choice was cancelled, and nothing is printed.
    const std::unique_ptr<QPrinter> printer =
        Printing::choosePrinter(this, Report::listTemplate(QString(), {}).pageLayout());
    if (!printer)
        return;
    if (!paint(*printer))
        Dialogs::error(this, Report::failedText());
}

void ProjectReportScreen::exportFile()
{
    if (!Dialogs::question(this, SheetWriter::exportQuestion()))
        return;
    // One sheet of the report, in the worksheet markup the other exports use; the figures are
    // number cells, so that the spreadsheet adds them.
    SheetWriter::Sheet sheet{QStringLiteral("TfrmRendiconto"), windowTitle(), QString(), QStringLiteral("Rendiconto"), QString(), nullptr, {{QStringLiteral("Voce"), 250, {}}, {QStringLiteral("Codice fiscale"), 160, {}}, {QStringLiteral("Lavori"), 80, {}, 0}, {QStringLiteral("Ore"), 90, {}, 2}, {QStringLiteral("Dovuto"), 110, {}, 2}, {QStringLiteral("% del preventivo"), 120, {}, 2}, {QStringLiteral("Note"), 500, {}}}};
    // Seven columns. Every call to row appends exactly seven cells, with figures.value giving
    // empty text past the end, so each row stays aligned.
    SheetWriter::Grid grid(int(sheet.columns.size()));
    const std::optional<qint64> estimate = this->estimate();
    const auto row = [&](const QString &item, const QString &codFisc, const QStringList &figures, const QString &note) {
        grid.appendCell(Cp1252::encode(item));
        grid.appendCell(Cp1252::encode(codFisc));
        for (int i = 0; i < 4; ++i)
            grid.appendCell(Cp1252::encode(figures.value(i)));
        grid.appendCell(Cp1252::encode(note));
    };
    const auto sums = [&](const ProjectReport::Sums &s) {
        // The four figures are works, hours, amount due and the share of the estimate; the share
        // is empty when there is no valid estimate.
        return QStringList{QString::number(s.works), ProjectReport::hundredths(s.hours), ProjectReport::hundredths(s.due),
                           estimate ? ProjectReport::percentOf(s.due, *estimate) : QString()};
    };
    const QStringList head = heading();
    for (const QString &line : head)
        row(line.section(QStringLiteral(": "), 0, 0), QString(), {}, line.section(QStringLiteral(": "), 1, -1));
    for (const ProjectReport::WorkerLine &w : m_report.workers)
        row(Routines::trimmed(w.cognome + QLatin1Char(' ') + w.nome), w.codFisc, sums(w.sums), QString());
    for (const ProjectReport::MonthLine &m : m_report.months)
        row(monthText(m), QString(), sums(m.sums), QString());
    row(QStringLiteral("TOTALE"), QString(), sums(m_report.total), QString());
    if (estimate) {
        row(QStringLiteral("Costo preventivato"), QString(),
            {QString(), QString(), ProjectReport::hundredths(*estimate), ProjectReport::percentOf(*estimate, *estimate)},
            QString());
        row(QStringLiteral("Parte del preventivo ancora disponibile"), QString(),
            {QString(), QString(), ProjectReport::hundredths(*estimate - m_report.total.due),
             ProjectReport::percentOf(*estimate - m_report.total.due, *estimate)},
            QString());
    } else {
        row(QStringLiteral("Costo preventivato"), QString(), {}, QStringLiteral("non indicato o non valido: \"%1\"").arg(Routines::trimmed(m_project.estimate)));
    }
    const auto paid = ProjectReport::storedHundredths(Cp1252::encode(Routines::trimmed(m_project.paid)));
    row(QStringLiteral("Totale importi versati alla data attuale"), QString(),
        {QString(), QString(), paid ? ProjectReport::hundredths(*paid) : QString(), QString()},
        paid ? QString() : QStringLiteral("non indicato"));
    if (!m_periodError.isEmpty())
        row(QStringLiteral("Periodo non valido"), QString(), {}, m_periodError);
    if (!m_report.ok)
        row(QStringLiteral("Registro non leggibile"), QString(), {}, warnings().value(0));
    if (!m_report.skipped.isEmpty())
        row(QStringLiteral("Schede non considerate"), QString(), {},
            Compensation::skippedNotice(m_report.skipped, QStringLiteral("rendiconto"))
                .replace(QLatin1String("\n\r\n\r"), QLatin1String(" "))
                .replace(QLatin1String("\n\r"), QLatin1String(" ")));
    // The code may hold characters a file name cannot.
    QString code = Routines::trimmed(m_project.code);
    // Anything other than letters, digits, '-' and '_' becomes '_', so a code of "A/B 1" gives
    // Rendiconto_A_B_1.xls.
    for (QChar &c : code)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    const QString path = ProgramFolder::file(QStringLiteral("Rendiconto_%1.xls").arg(code));
    if (!BusyCursor::during([&] { return SheetWriter::writeFile(path, SheetWriter::document(sheet, grid)); })) {
        Dialogs::notice(this, SheetWriter::failureNotice());
        return;
    }
    if (Dialogs::question(this, SheetWriter::doneQuestion()))
        Desktop::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}
