/*
 * Drives the project report ("Rendiconto") end to end with keys. One case opens it from the
 * project card's Costi section, and the other builds the report screen directly with a period,
 * markup in the name and an invalid work card. Work cards are written first to per-year .lav logs
 * in the fixture's folder, and the screen reads them from there. Dialogs are answered by handlers
 * registered with Modal::on before the key that opens them, and the export's questions get answers
 * queued before the export key. The checks hold the window's summary, lines and chart against the
 * command-line totals, the PDF text and the exported sheet.
 */
#include "shell/MainMenu.h"
#include "compensation/ProjectReport.h"
#include "framework/Printing.h"
#include "projects/ProjectCardScreen.h"
#include "projects/ProjectRecord.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/CliRun.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "worklog/WorkRecord.h"

#include "compensation/ProjectCostChart.h"
#include "projects/ProjectReportScreen.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// The project card's "Rendiconto", with the keyboard: the totals against the estimate, the
// lines by worker and by month, printed to PDF and exported.
class TestProjectReportScreen : public QObject
{
    Q_OBJECT

    static QWidget *focus() { return QApplication::focusWidget(); }

    // A key in a date box opens the calendar; Enter there takes the date.
    static void pickDate(QLineEdit *box, const QDate &date)
    {
        // Registered before the key that opens the calendar, because the dialog runs modally and
        // the test only goes on once it closes. The handler checks which dialog came up and sets
        // the date there.
        Modal::on([date](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmCalendario"));
            auto *calendar = ScreenFixture::child<QCalendarWidget>(d, "calAppuntamenti");
            calendar->setSelectedDate(date);
            // Sent to the grid view inside the calendar, which handles the keys, so the selected
            // date is taken and the dialog closes.
            QTest::keyClick(calendar->findChild<QAbstractItemView *>(), Qt::Key_Return);
        });
        // Focus comes with a tab reason, as the keyboard would give it, so the digit below reaches
        // this box.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_1);
        // The offscreen platform gives no window back its activation when a dialog closes.
        ScreenFixture::activate(box);
    }

    // Gets the text of a PDF from pdftotext, keeping the layout and writing UTF-8 to standard
    // output. Pages come out separated by form feeds, which the caller splits on. If the tool does
    // not finish within 30 seconds the result is an empty string, and the page checks then fail.
    static QString pdfText(const QString &pdf)
    {
        QProcess text;
        text.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
    }

private slots:
    // Sets up project PRG-7 with an estimate of 1000,00 and 300,00 paid, plus four works over two
    // year logs. Three of them belong to the project, and one belongs to PRG-8 and must be left
    // out.
    void reportFromTheProjectCard()
    {
        ScreenFixture fx;
        using RecordFiles::make;
        QVERIFY(RecordFiles::write(fx.path("2017.prg"),
                                   {make(ProjectRecord::layout(), {{"Nome", "Sito nuovo"}, {"Codice", "PRG-7"}, {"DataInizio", "01/03/2017"}, {"DataScade", "28/02/2018"}, {"CostoPrev", "1000,00"}, {"TotCosti", "300,00"}})}));
        // Builds one work card; only the fiscal code, surname, date, hours, amount due and project
        // code vary.
        const auto work = [](const char *cf, const char *surname, const char *date, const char *hours, const char *due,
                             const char *code) {
            return make(WorkRecord::layout(), {{"CodFisc", cf}, {"Cognome", surname}, {"Nome", "A."}, {"Data", date}, {"TotOre", hours}, {"TotDovuto", due}, {"CodiceProg", code}});
        };
        // Bianchi's card carries the code as "prg-7 ", in lower case with a trailing space, and
        // still counts toward PRG-7 in the totals below. Rossi's April card is for PRG-8 and
        // counts nowhere.
        QVERIFY(RecordFiles::write(fx.path("2017.lav"),
                                   {work("RSSMRA80A01H501U", "Rossi", "10/03/2017", "2,50", "50,00", "PRG-7"),
                                    work("BNCLCU75B02F205X", "Bianchi", "11/03/2017", "1,00", "20,00", "prg-7 "),
                                    work("RSSMRA80A01H501U", "Rossi", "12/04/2017", "4,00", "80,00", "PRG-8")}));
        // The 2018 log is counted too, although the archive opened is the 2017 one.
        QVERIFY(RecordFiles::write(fx.path("2018.lav"),
                                   {work("RSSMRA80A01H501U", "Rossi", "15/01/2018", "3,00", "100,00", "PRG-7")}));
        // Opening the .prg archive from the year menu gives the project card. last() then moves to
        // its only card.
        auto *card = qobject_cast<ProjectCardScreen *>(YearMenu::openArchive(fx.path("2017.prg")));
        QVERIFY(card);
        ScreenFixture::activate(card);
        card->last();
        QCOMPARE(card->findChild<QLineEdit *>("txtCodice")->text(), QString("PRG-7"));
        // In this section the report button comes right after the TotCosti box in the Tab order.
        card->selectSection(4);   // "Costi"
        card->findChild<QWidget *>("txtTotCosti")->setFocus();
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus()->objectName(), QString("btnRendiconto"));

        QTemporaryDir out;
        const QString pdf = out.filePath("rendiconto.pdf");
        QStringList summary, lines;
        // Everything done inside the modal report happens in this handler, which runs when the
        // Return below opens it. What it reads is kept in summary and lines for the checks after
        // the dialog closes.
        Modal::on([&](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmRendiconto"));
            ScreenFixture::activate(d);
            summary = ScreenFixture::child<QLabel>(d, "lblTotale")->text().split('\n');
            lines = ScreenFixture::child<ResultList>(d, "lstRendiconto")->lines();
            // Output goes to this PDF only for the one print key. It is reset right after, so
            // later prints are not redirected.
            Printing::Test::setOutput(pdf);
            QWidget *print = ScreenFixture::child(d, "btnStampa");
            print->setFocus(Qt::TabFocusReason);
            QTest::keyClick(print, Qt::Key_Return);
            Printing::Test::setOutput(QString());
            // The export asks two questions, and the queued answers are used in the order they are
            // asked.
            Dialogs::Test::queueAnswer(true);    // export
            Dialogs::Test::queueAnswer(false);   // do not open it
            QWidget *exportButton = ScreenFixture::child(d, "btnEsporta");
            exportButton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(exportButton, Qt::Key_Return);
        });
        // Return on the focused report button opens the dialog and runs the handler above.
        QTest::keyClick(focus(), Qt::Key_Return);
        // Both years' logs: 2,50 + 1,00 + 3,00 hours, 50 + 20 + 100 euro of 1000.
        QCOMPARE(summary, (QStringList{"Totale: 3 lavori, 6,50 ore, dovuto € 170,00",
                                       "Costo preventivato: € 1000,00; dovuto per i lavori registrati: € 170,00 (17,0% del preventivo)",
                                       "Parte del preventivo ancora disponibile: € 830,00",
                                       "Totale importi versati alla data attuale: € 300,00"}));
        // Bianchi's line, with name and fiscal code, comes before Rossi's.
        QVERIFY(lines.at(1).contains("Bianchi A.") && lines.at(1).contains("BNCLCU75B02F205X"));
        // Rossi's two PRG-7 works add up across both years: 2,50 + 3,00 = 5,50 hours and 50 + 100
        // = 150,00 euro. The PRG-8 card adds nothing.
        QVERIFY(lines.at(2).contains("Rossi A.") && lines.at(2).contains("5,50 ore") && lines.at(2).contains("€ 150,00"));
        // The 03/2017 month line holds Rossi's and Bianchi's works at fixed column widths: 2
        // works, 2,50 + 1,00 = 3,50 hours and 50 + 20 = 70,00 euro.
        QVERIFY(lines.contains("  03/2017" + QString(38, ' ') + "      2 lavori      3,50 ore        € 70,00"));
        // The command line adds up the same works of each year's log.
        qint64 hours = 0, due = 0;
        // The command line reports each log separately, filtering on "prg-7" in lower case. The
        // last non-empty line is the total, with hours in the second tab-separated field and the
        // amount in the third.
        for (const char *log : {"2017.lav", "2018.lav"}) {
            const CliRun::Run run = CliRun::cli({"rendiconto", fx.path(log), "--codice", "prg-7"});
            QCOMPARE(run.code, 0);
            const QStringList total = run.out.split('\n', Qt::SkipEmptyParts).last().split('\t');
            // The totals are summed in hundredths. 2017 gives 350 and 7000 and 2018 gives 300 and
            // 10000, so the sums are 650 and 17000, shown as 6,50 and 170,00.
            hours += *ProjectReport::storedHundredths(total.at(1).toLatin1());
            due += *ProjectReport::storedHundredths(total.at(2).toLatin1());
        }
        // The window's first summary line must equal one built from the command-line sums, so both
        // ways of adding agree.
        QCOMPARE(summary.first(), QString("Totale: 3 lavori, %1 ore, dovuto € %2")
                                      .arg(ProjectReport::hundredths(hours), ProjectReport::hundredths(due)));
        QFile printed(pdf);
        // The printed file must start with the PDF signature.
        QVERIFY(printed.open(QIODevice::ReadOnly) && printed.read(5) == "%PDF-");
        // The export lands in the data folder, named after the project code. Its cells hold the
        // worker's name and the total due.
        const QByteArray sheet = fx.fileBytes("Rendiconto_PRG-7.xls");
        QVERIFY(sheet.contains(">Rossi A.</td>") && sheet.contains(">170,00</td>"));
    }

    // The window names the project as typed, markup and all; a period narrows lines, totals
    // and chart; the print and the sheet carry every fact the window shows, the sheet's
    // figures as numbers.
    void periodChartPrintAndSheet()
    {
        ScreenFixture fx;
        using RecordFiles::make;
        // All four works are Rossi's on PRG-7, spread over two logs. The second 2018 card has
        // "tre" as hours, so the report leaves it out and names it in a note.
        const auto work = [](const char *date, const char *hours, const char *due) {
            return make(WorkRecord::layout(), {{"CodFisc", "RSSMRA80A01H501U"}, {"Cognome", "Rossi"}, {"Nome", "A."}, {"Data", date}, {"TotOre", hours}, {"TotDovuto", due}, {"CodiceProg", "PRG-7"}});
        };
        QVERIFY(RecordFiles::write(fx.path("2017.lav"), {work("10/03/2017", "2,50", "50,00"), work("11/05/2017", "1,00", "20,00")}));
        QVERIFY(RecordFiles::write(fx.path("2018.lav"), {work("15/01/2018", "3,00", "100,00"), work("16/01/2018", "tre", "9,00")}));
        // Built directly, without the card, from the name with markup, the code, the estimate, the
        // paid amount, the archive's path and a date.
        ProjectReportScreen screen({"<b>&amp; Sito", "PRG-7", "1000,00", "300,00", fx.path("2017.prg"), "28/02/2018"});
        screen.show();
        ScreenFixture::activate(&screen);
        // Every label showing the name must be plain text, so "<b>" and "&amp;" appear as typed
        // instead of being rendered.
        for (QLabel *label : screen.findChildren<QLabel *>())
            if (label->text().contains("<b>"))
                QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(ScreenFixture::child<QLabel>(&screen, "lblTitolo")->text(),
                 QString("Rendiconto del progetto <b>&amp; Sito (codice PRG-7)"));
        // The sum so far of every month from the first to the last with work.
        const auto &points = screen.chart()->points();
        // points was bound by reference above, so the later checks read it again after the period
        // changes. March 2017 to January 2018 is 11 months. The sums in cents are 5000 for March
        // and April, 7000 from May, and 17000 in January. That last figure adds the 100,00 work
        // but not the 9,00 card with invalid hours.
        QCOMPARE(points.size(), 11);
        QCOMPARE(points.first(), (QPair<QString, qint64>("03/2017", 5000)));
        QCOMPARE(points.at(3), (QPair<QString, qint64>("06/2017", 7000)));
        QCOMPARE(points.last(), (QPair<QString, qint64>("01/2018", 17000)));
        // With works to draw, the chart shows no empty-state note.
        QVERIFY(screen.chart()->emptyNote().isEmpty());
        // The skipped card is named by its log and its card number.
        QVERIFY(ScreenFixture::child<QLabel>(&screen, "lblNota")->text().contains("Totale ore non valido: 2018.lav scheda n. 2."));

        // By keys: the period's two boxes, then the list, the chart and the commands.
        auto *dal = ScreenFixture::child<QLineEdit>(&screen, "txtDal");
        auto *al = ScreenFixture::child<QLineEdit>(&screen, "txtAl");
        // Starting on 01/04/2017 drops the March work; ending on 31/01/2018 keeps the January one.
        pickDate(dal, QDate(2017, 4, 1));
        QCOMPARE(dal->text(), QString("01/04/2017"));
        pickDate(al, QDate(2018, 1, 31));
        QCOMPARE(al->text(), QString("31/01/2018"));
        // Closing the calendar leaves focus on the box it was opened from.
        QCOMPARE(focus(), al);
        QStringList order;
        // Six Tabs from the last date box walk through the rest of the window.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            order << focus()->objectName();
        }
        QCOMPARE(order, (QStringList{"lstRendiconto", "grfCosti", "btnAnteprima", "btnStampa", "btnEsporta", "btnChiudi"}));
        // Only the May and January works remain: 1,00 + 3,00 = 4,00 hours and 20 + 100 = 120,00
        // euro.
        QCOMPARE(ScreenFixture::child<QLabel>(&screen, "lblTotale")->text().split('\n').first(),
                 QString("Totale: 2 lavori, 4,00 ore, dovuto € 120,00"));
        // The chart now starts at the period's first month with work, and its sums start from zero
        // there: 2000 in May and 12000 in January.
        QCOMPARE(points.first(), (QPair<QString, qint64>("05/2017", 2000)));
        QCOMPARE(points.last(), (QPair<QString, qint64>("01/2018", 12000)));

        // Printed: the facts above the lines, the warning below, the chart on a page of its own.
        QTemporaryDir out;
        const QString pdf = out.filePath("rendiconto.pdf");
        // Only this print goes to the file, and the output is reset right after.
        Printing::Test::setOutput(pdf);
        QWidget *print = ScreenFixture::child(&screen, "btnStampa");
        print->setFocus(Qt::TabFocusReason);
        QTest::keyClick(print, Qt::Key_Return);
        Printing::Test::setOutput(QString());
        const QString paper = pdfText(pdf);
        // pdftotext marks page breaks with form feeds.
        const QStringList pages = paper.split('\f', Qt::SkipEmptyParts);
        // The chart takes a page of its own, so there must be at least two pages. If there are
        // fewer, the whole text is printed in the failure.
        QVERIFY2(pages.size() >= 2, qPrintable(paper));
        // Each fact of the window must appear in the printed text. The name keeps its markup as
        // plain characters, the share is 120 / 1000 = 12,0%, and the remainder is 1000 - 120 =
        // 880,00.
        for (const char *fact : {"Rendiconto del progetto <b>&amp; Sito (codice PRG-7)", "Progetto: <b>&amp; Sito", "Codice: PRG-7",
                                 "Periodo: dal 01/04/2017 al 31/01/2018", "Registri letti: 2017.lav, 2018.lav",
                                 "Costo preventivato: € 1000,00; dovuto per i lavori registrati: € 120,00 (12,0% del preventivo)",
                                 "Parte del preventivo ancora disponibile: € 880,00",
                                 "Totale importi versati alla data attuale: € 300,00",
                                 "Totale ore non valido: 2018.lav scheda n. 2."})
            QVERIFY2(paper.contains(QString::fromUtf8(fact)), fact);
        // The last page is the chart's: its title and its first month, 05/2017.
        QVERIFY2(pages.last().contains("Costo cumulato dei lavori registrati") && pages.last().contains("05/2017"),
                 qPrintable(pages.last()));

        // Exported: the same facts, the figures as number cells an office suite adds up.
        Dialogs::Test::queueAnswer(true);    // export
        Dialogs::Test::queueAnswer(false);   // do not open it
        QWidget *exportButton = ScreenFixture::child(&screen, "btnEsporta");
        exportButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(exportButton, Qt::Key_Return);
        const QByteArray sheet = fx.fileBytes("Rendiconto_PRG-7.xls");
        // The sheet's markup escapes the name once more, so "<b>&amp; Sito" becomes
        // "&lt;b&gt;&amp;amp; Sito". Figures are x:num attributes with a dot as the decimal
        // separator, so a spreadsheet reads them as numbers.
        for (const char *cell : {">Registri letti</td>", ">2017.lav, 2018.lav</td>", ">Periodo</td>", ">Codice</td>",
                                 ">&lt;b&gt;&amp;amp; Sito</td>", "x:num=\"120.00\"", "x:num=\"1000.00\"", "x:num=\"12.0\"",
                                 "x:num=\"300.00\"", ">Schede non considerate</td>"})
            QVERIFY2(sheet.contains(cell), cell);
        // Opening the sheet needs soffice on the PATH; without it the rest of this test is
        // skipped.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the worksheet is not opened here");
        QProcess office;
        // Converts the sheet headless to flat ODF, using a profile folder of its own inside the
        // temporary folder so no existing profile is read or changed. The output lands next to the
        // PDF.
        office.start(soffice, {"--headless", "-env:UserInstallation=file://" + out.filePath("profilo"), "--convert-to", "fods",
                               "--outdir", out.path(), fx.path("Rendiconto_PRG-7.xls")});
        QVERIFY(office.waitForFinished(180000));
        QFile fods(out.filePath("Rendiconto_PRG-7.fods"));
        // If no file was produced, the converter's error output is shown.
        QVERIFY2(fods.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
        QStringList numbers;
        // Collects, in document order, the value of every cell the spreadsheet took as a number.
        const QRegularExpression value("office:value-type=\"float\" office:value=\"([-0-9.]+)\"");
        for (auto m = value.globalMatch(QString::fromUtf8(fods.readAll())); m.hasNext();)
            numbers << m.next().captured(1);
        // The worker, the two months and the total: works, hours, amount, part of the estimate;
        // then the estimate, what is left of it and the amounts paid.
        QCOMPARE(numbers, (QStringList{"2", "4", "120", "12", "1", "1", "20", "2", "1", "3", "100", "10",
                                       "2", "4", "120", "12", "1000", "100", "880", "88", "300"}));
    }
};

// Generates main(), which creates the application the widgets need and runs each private slot in
// turn.
QTEST_MAIN(TestProjectReportScreen)
#include "TestProjectReportScreen.moc"
