/*
 * Shows one year's monthly pay as a chart, on a screen with two panels that take turns: a year
 * panel where the year is typed, and a chart panel that replaces it once the year's log has been
 * read. Each program-driven show resets the screen to the current year and the year panel.
 * openChart checks the year, builds the log's path and has MonthlyStats::compute add up the cards.
 * Only when the whole log was read does it fill the hidden month labels and the chart and swap the
 * panels. printChart paints the chart on view once per copy, using the year saved by openChart.
 */
#include "compensation/MonthlyStatsScreen.h"
#include "framework/BusyCursor.h"
#include "framework/ProgramFormats.h"

#include "compensation/MonthlyStats.h"
#include "compensation/PaySummary.h"
#include "framework/BoxBehaviour.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "framework/Routines.h"
#include "settings/ProgramFolder.h"
#include "worklog/WorkRecord.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Slate tints the help pictures of both panels; Red tints only the exit picture on the year panel.
const QColor Slate(0x46, 0x5a, 0x6e), Red(0xb0, 0x3a, 0x2e);
const QString HelpTopic = QStringLiteral("Grafici statistici rimunerazioni mensili.");

// The number of copies typed: digits only, anything else counts as one.
int copiesFrom(const QString &typed)
{
    // Blank or non-digit text gives one copy, so a slip in the input box still lets the print go
    // ahead.
    if (Routines::trimmed(typed).isEmpty() || !Routines::isDigits(typed))
        return 1;
    // No printer dialog offers more; a longer number would not even fit the count.
    constexpr int most = 999;
    // Leading zeros are skipped but the last character is always kept, so "0042" becomes "42" and
    // "000" becomes "0", which gives zero copies.
    qsizetype first = 0;
    while (first < typed.size() - 1 && typed.at(first) == QLatin1Char('0'))
        ++first;
    const QStringView number = QStringView(typed).mid(first);
    // Only the digits left after the zeros count: "01234" keeps four digits and gives 999, while
    // "0999" gives 999 as typed.
    return number.size() > 3 ? most : number.toInt();
}

// Returns a command picture whose helpTopic property carries this screen's topic, so the help
// buttons of both panels lead to the same page.
QToolButton *helpPicture(QWidget *parent, const char *name)
{
    QToolButton *b = Pictures::command(parent, QLatin1String(name), QStringLiteral("Guida"), QStringLiteral("?"), Slate);
    b->setProperty("helpTopic", HelpTopic);
    return b;
}

// Hidden labels hold values under fixed object names, where they can be read without being on
// view; the text defaults to empty.
QLabel *hiddenLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->hide();
    return l;
}

}

MonthlyStatsScreen::MonthlyStatsScreen(QWidget *parent)
    : ScreenWindow(QStringLiteral("TfrmStatistiche"), QStringLiteral(" Veltaro - Statistiche rimunerazioni mensili"), parent)
{
    applyProgramFormats();
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(0, 0, 0, 0);
    m_yearPanel = buildYearPanel();
    m_chartPanel = buildChartPanel();
    outer->addWidget(m_yearPanel);
    outer->addWidget(m_chartPanel);
    // The chart panel stays hidden until openChart has read a log, and showEvent hides it again on
    // every program-driven show.
    m_chartPanel->hide();
    createHintLine(QStringLiteral("Grafico statistico delle uscite mensili."));
}

QWidget *MonthlyStatsScreen::buildYearPanel()
{
    auto *panel = new QWidget(content());
    panel->setObjectName(QStringLiteral("panAvvio"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(60, 40, 60, 30);

    v->addWidget(Pictures::title(QStringLiteral("Statistiche rimunerazioni mensili"), panel), 0, Qt::AlignHCenter);
    v->addStretch(1);

    auto *box = new QWidget(panel);
    auto *grid = new QVBoxLayout(box);
    grid->setSpacing(14);
    grid->addWidget(new QLabel(QStringLiteral("Indicare l'anno solare e premere Apri."), box), 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *yearCaption = new QLabel(QStringLiteral("Anno:"), box);
    row->addWidget(yearCaption);
    m_anno = new QLineEdit(box);
    yearCaption->setBuddy(m_anno);
    m_anno->setObjectName(QStringLiteral("txtAnno"));
    // Four characters at most, matching the four that MonthlyStats::checkYear asks for; Box::setup
    // below also limits typing to digits, yet openChart still checks the text itself.
    m_anno->setMaxLength(4);
    m_anno->setFixedWidth(70);
    m_anno->setAlignment(Qt::AlignCenter);
    row->addWidget(m_anno);
    auto *open = new QPushButton(QStringLiteral("Apri"), box);
    open->setObjectName(QStringLiteral("btnApri"));
    open->setCursor(Qt::PointingHandCursor);
    row->addWidget(open);
    grid->addLayout(row);
    grid->setAlignment(row, Qt::AlignHCenter);
    v->addWidget(box, 0, Qt::AlignHCenter);
    v->addStretch(2);

    auto *foot = new QHBoxLayout;
    foot->addWidget(helpPicture(panel, "imgGuida"));
    foot->addStretch();
    QToolButton *exit = Pictures::command(panel, QStringLiteral("imgEsci"), QStringLiteral("Esci"), QStringLiteral("X"), Red);
    foot->addWidget(exit);
    v->addLayout(foot);
    m_pathShown = hiddenLabel(panel, QStringLiteral("lblFile"));

    Box::setup(m_anno, {.keys = Box::Keys::Digits});
    Box::highlight(m_anno);
    // Enter in the year box presses Apri, so it runs openChart just as a click does.
    Box::enterTo(m_anno, open);
    connect(open, &QPushButton::clicked, this, &MonthlyStatsScreen::openChart);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    return panel;
}

QWidget *MonthlyStatsScreen::buildChartPanel()
{
    auto *panel = new QWidget(content());
    panel->setObjectName(QStringLiteral("panContainer"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 10, 16, 8);
    v->setSpacing(4);

    m_titolo = new QLabel(panel);
    m_titolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont bold = m_titolo->font();
    bold.setPointSize(bold.pointSize() + 4);
    bold.setBold(true);
    m_titolo->setFont(bold);
    m_titolo->setStyleSheet(QStringLiteral("color: #2f4f6f;"));
    v->addWidget(m_titolo);
    for (const char *text : {"Il presente grafico statistico mostra le retribuzioni complessive percepite dai lavoratori "
                             "in ciascun mese dell'anno.",
                             "Servirsi dei pulsanti in calce per visualizzare il tipo di grafico desiderato e per "
                             "mandarlo in stampa."}) {
        auto *line = new QLabel(QString::fromUtf8(text), panel);
        v->addWidget(line);
    }
    v->addSpacing(4);

    // The chart is created without a parent because the QChartView built on it takes ownership of
    // it.
    m_chart = new StatsChart;
    m_view = new QChartView(m_chart, panel);
    m_view->setObjectName(QStringLiteral("ChartStats"));
    m_view->setAccessibleName(QStringLiteral("Grafico dei compensi mensili"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(360);
    v->addWidget(m_view, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    QToolButton *help = helpPicture(panel, "cmdGuida");
    setHint(help, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    bottom->addWidget(help);
    bottom->addStretch();
    struct Command {
        const char *name, *text, *hint;
    };
    const Command commands[] = {
        {"btnTorta", "Visualizza grafico a torta",
         "Visualizza le statistiche dei compensi mensili sotto forma di grafico a torta tridimensionale."},
        {"btnBarre", "Visualizza grafico a barre",
         "Visualizza le statistiche dei compensi mensili sotto forma di grafico a barre tridimensionali."},
        {"btnStampa", "Stampa grafico", "Stampa il grafico corrente."},
        {"btnEsci", "Esci", "Esci da questo ambiente di lavoro."},
    };
    for (const Command &c : commands) {
        auto *b = new QPushButton(QString::fromUtf8(c.text), panel);
        b->setObjectName(QLatin1String(c.name));
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(32);
        b->setMinimumWidth(120);
        setHint(b, QString::fromUtf8(c.hint));
        bottom->addWidget(b);
    }
    v->addLayout(bottom);

    // One hidden label per month, named "mem" plus the month's chart label and starting at "0";
    // openChart writes the rounded monthly texts into them.
    for (int m = 0; m < 12; ++m) {
        const auto &label = MonthlyStats::Points[m].label;
        m_months[m] = hiddenLabel(panel, QStringLiteral("mem") + QString::fromLatin1(label.data(), qsizetype(label.size())),
                                  QStringLiteral("0"));
    }

    // The buttons are found again by the object names given in the loop above, so a name changed
    // in only one of the two places leaves that button unconnected.
    connect(panel->findChild<QPushButton *>(QStringLiteral("btnTorta")), &QPushButton::clicked, this,
            [this] { showKind(StatsChart::Kind::Pie); });
    connect(panel->findChild<QPushButton *>(QStringLiteral("btnBarre")), &QPushButton::clicked, this,
            [this] { showKind(StatsChart::Kind::Bars); });
    connect(panel->findChild<QPushButton *>(QStringLiteral("btnStampa")), &QPushButton::clicked, this,
            &MonthlyStatsScreen::printChart);
    connect(panel->findChild<QPushButton *>(QStringLiteral("btnEsci")), &QPushButton::clicked, this, &QWidget::close);
    return panel;
}

void MonthlyStatsScreen::showEvent(QShowEvent *event)
{
    ScreenWindow::showEvent(event);
    // Restoring a minimised window is a spontaneous show and keeps the chart on view; a show
    // caused by the program starts over.
    if (event->spontaneous())
        return;
    // Years below 1000 are padded with zeros, so the default always has the four characters that
    // checkYear asks for.
    m_anno->setText(QString::number(Clock::today().year()).rightJustified(4, QLatin1Char('0')));
    m_chart->clearValues();
    m_chartPanel->hide();
    m_yearPanel->show();
    m_anno->setFocus();
}

void MonthlyStatsScreen::openChart()
{
    const QString anno = m_anno->text();
    // The year becomes part of a file name: four digits only, however the text got there.
    if (const auto refusal = MonthlyStats::checkYear(Routines::isDigits(anno) ? anno : QString())) {
        Dialogs::warning(this, refusal->text);
        m_anno->setFocus();
        return;
    }
    const QString log = ProgramFolder::file(WorkRecord::fileName(anno));
    // The path is published before the read, so it is set even when the read then fails.
    m_pathShown->setText(log);   // shown to automation, never read back
    m_titolo->setText(MonthlyStats::title(anno));
    m_shownYear = anno;
    // The month labels are reset before the read, so a failed read leaves zeros rather than the
    // previous year's figures.
    for (QLabel *month : m_months)
        month->setText(QStringLiteral("0"));

    const MonthlyStats::Stats stats =
        BusyCursor::during([&] { return MonthlyStats::compute(log, anno); });
    if (!stats.readOk) {
        // A chart of a log read in part would show wrong totals as if they were right.
        Dialogs::notice(this, PaySummary::archiveNotice());
        // The year panel stays up and the chart panel hidden, so the user can try another year.
        return;
    }
    for (int m = 0; m < 12; ++m)
        m_months[m]->setText(stats.labels[m]);
    // The chart takes the whole-euro values, while the month labels take the texts compute made
    // from them.
    m_chart->setValues(stats.rounded);
    m_yearPanel->hide();
    m_chartPanel->show();
    m_view->setFocus();
    // The notice about cards left out comes only after the chart is on view, and none appears when
    // no card was skipped.
    if (const QString notice = MonthlyStats::skippedNotice(stats); !notice.isEmpty())
        Dialogs::notice(this, notice);
}

void MonthlyStatsScreen::showKind(StatsChart::Kind kind)
{
    // Only the kind changes; the values set by openChart stay, so switching between kinds never
    // rereads the log.
    m_chart->setKind(kind);
}

void MonthlyStatsScreen::printChart()
{
    if (!Dialogs::question(this, QStringLiteral("Si vuole stampare il presente grafico statistico?")))
        return;
    // The input box starts at 1; cancelling it, or the question before it, stops before any
    // printer is chosen.
    QString copies = QStringLiteral("1");
    if (!Dialogs::inputBox(this, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), copies))
        return;

    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    // The typed count is offered to the printer choice; an empty pointer means no printer was
    // chosen and nothing is printed.
    const std::unique_ptr<QPrinter> printer = Printing::choosePrinter(this, layout, copiesFrom(copies));
    if (!printer)
        return;
    // Landscape is set again on the printer that comes back, whatever the dialog left.
    printer->setPageOrientation(QPageLayout::Landscape);
    // Every copy is a page of ours; a printer making copies of its own would multiply them.
    const int pages = printer->copyCount();
    printer->setCopyCount(1);
    if (pages <= 0)
        return;
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The paintable area comes from the printer's page layout in device pixels at its resolution:
    // A4 landscape with 10 mm margins, unless the dialog changed them.
    const QRectF target = printer->pageLayout().paintRectPixels(printer->resolution());
    for (int copy = 0; copy < pages; ++copy) {
        // Each copy after the first starts a new page; if the printer cannot give one, the copies
        // already painted stay and the rest are dropped.
        if (copy > 0 && !printer->newPage())
            break;
        // The chart's kind and values are painted with the year saved by openChart, so the printed
        // title matches the chart on view.
        StatsChart::paintOnPage(painter, target, m_chart->kind(), m_chart->values(), m_shownYear);
    }
    // Ending the painter finishes the print job.
    painter.end();
}
