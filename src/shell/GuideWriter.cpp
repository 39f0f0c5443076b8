/*
 * Builds the user guide as a PDF whose topics come from HelpTopics and whose screen pictures are
 * taken live. screenPictures() first writes a small sample office into a temporary folder. It then
 * switches ProgramFolder and Clock to that folder and to a date in SampleYear, opens screens and
 * modal dialogs on the sample, grabs them, and restores the folder and date at the end. write()
 * takes those pictures before it touches the output file. It lays the topics out as HTML in a
 * QTextDocument sized to the PDF page, adds page breaks until no multi-line paragraph straddles
 * two pages, prints into a FileReplacement's temporary file and commits it.
 */
#include "shell/GuideWriter.h"

#include "archive/Record.h"
#include "compensation/MonthlyStatsScreen.h"
#include "compensation/PaySummaryScreen.h"
#include "framework/Clock.h"
#include "framework/FileReplacement.h"
#include "framework/ScreenWindow.h"
#include "output/ExportScreen.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectReportScreen.h"
#include "schedules/ScheduleRecord.h"
#include "settings/ProgramFolder.h"
#include "shell/HelpTopics.h"
#include "shell/ImportDialog.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "workers/WorkerCardScreen.h"
#include "shell/ScreenRegistry.h"
#include "shell/SearchEverywhereScreen.h"
#include "shell/PersonDataScreen.h"
#include "shell/AnonymiseDialog.h"
#include "catalog/Anonymiser.h"
#include "shell/StartBackup.h"
#include "shell/YearMenu.h"
#include "shifts/DailyShiftRecord.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Every sample date lies in this year, and the clock is set to a day in it, so screens that
// default to the current year open on the sample archives.
constexpr int SampleYear = 2024;

// Each call opens the file in append mode, which creates it when missing, so repeated calls build
// an archive record by record. If the file cannot be opened, the record is dropped silently.
void append(const QString &path, const Record &record)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(record.bytes());
}

// A small made-up office, so that the lists, the report and the chart show something:
// three workers, a schedule, a shift table, a project, and a year of work on it, with one
// card whose date is written wrong.
void writeSample(const QString &dir)
{
    struct Person {
        const char *cognome, *nome, *codFisc, *paga;
    };
    // The pay strings use a decimal comma, as the archives store them; the work loop converts them
    // to numbers for its totals.
    const Person people[] = {{"Rossi", "Maria", "RSSMRA80A41H501U", "14,50"},
                             {"Bianchi", "Luca", "BNCLCU85C12F205X", "12,00"},
                             {"Esposito", "Anna", "SPSNNA90D55F839K", "13,00"}};
    const QString year = QString::number(SampleYear);
    // One Record is reused for all three workers. Every pass sets the same fields, so no value
    // from one worker carries over into the next.
    Record worker(WorkerRecord::layout());
    for (const Person &p : people) {
        worker.set(QStringLiteral("Cognome"), QLatin1String(p.cognome));
        worker.set(QStringLiteral("Nome"), QLatin1String(p.nome));
        worker.set(QStringLiteral("CodFisc"), QLatin1String(p.codFisc));
        worker.set(QStringLiteral("Decorrenza"), QStringLiteral("01/01/") + year);
        worker.set(QStringLiteral("Scadenza"), QStringLiteral("31/12/") + year);
        worker.set(QStringLiteral("Preavviso"), QStringLiteral("30"));
        append(dir + WorkerRecord::fileName(), worker);
    }
    Record schedule(ScheduleRecord::layout());
    schedule.set(QStringLiteral("Nome"), QStringLiteral("Orario estivo"));
    schedule.set(QStringLiteral("Sede"), QStringLiteral("Sede centrale"));
    // Orari.pro has a fixed name, while the yearly archives are named year plus extension, for
    // example "2024.ore" in the temporary folder.
    append(dir + QStringLiteral("Orari.pro"), schedule);
    Record shift(DailyShiftRecord::layout());
    shift.set(QStringLiteral("Nome"), QStringLiteral("Turni del lunedì"));
    shift.set(QStringLiteral("Data"), QStringLiteral("15/04/") + year);
    shift.set(QStringLiteral("Sede"), QStringLiteral("Sede centrale"));
    append(dir + year + QStringLiteral(".ore"), shift);
    Record project(ProjectRecord::layout());
    project.set(QStringLiteral("Nome"), QStringLiteral("Ristrutturazione della sede"));
    project.set(QStringLiteral("Codice"), QStringLiteral("PRG-01"));
    project.set(QStringLiteral("Ambito"), QStringLiteral("Manutenzione"));
    project.set(QStringLiteral("DataInizio"), QStringLiteral("01/01/") + year);
    project.set(QStringLiteral("DataScade"), QStringLiteral("31/12/") + year);
    project.set(QStringLiteral("CostoPrev"), QStringLiteral("12000,00"));
    project.set(QStringLiteral("Responsabile"), QStringLiteral("Rossi Maria"));
    append(dir + year + QStringLiteral(".prg"), project);
    Record work(WorkRecord::layout());
    // Writes 36 cards, one for each of the three workers in each month. The hours cycle through
    // 3..8: month 1 gives 4 hours for i=0 ((7+0)%6=1) and 3 hours for i=1 ((7+5)%6=0).
    for (int month = 1; month <= 12; ++month)
        for (int i = 0; i < 3; ++i) {
            const Person &p = people[i];
            const int hours = 3 + (month * 7 + i * 5) % 6;
            const double pay = QString::fromLatin1(p.paga).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            work.set(QStringLiteral("Cognome"), QLatin1String(p.cognome));
            work.set(QStringLiteral("Nome"), QLatin1String(p.nome));
            work.set(QStringLiteral("CodFisc"), QLatin1String(p.codFisc));
            // Only month 5, worker 2 gets "31/04/", a day that does not exist. Every other card
            // falls on day 3, 11 or 19, which is valid in every month.
            work.set(QStringLiteral("Data"), month == 5 && i == 2 ? QStringLiteral("31/04/") + year
                                                                  : QDate(SampleYear, month, 3 + i * 8).toString(QStringLiteral("dd/MM/yyyy")));
            work.set(QStringLiteral("Attivita"), QStringLiteral("Lavori di manutenzione"));
            work.set(QStringLiteral("OraInizio"), QStringLiteral("08:00"));
            // The end hour is 8 plus the hours, so between 11 and 16. The zero padding keeps the
            // two-digit form even if the range ever starts below 10.
            work.set(QStringLiteral("OraFine"), QStringLiteral("%1:00").arg(8 + hours, 2, 10, QLatin1Char('0')));
            work.set(QStringLiteral("TotOre"), QStringLiteral("%1,00").arg(hours));
            work.set(QStringLiteral("CompensoOra"), QLatin1String(p.paga));
            // The total is formatted with two decimals and the dot turned back into a comma. For
            // example, 4 hours at 14.5 gives "58,00".
            work.set(QStringLiteral("TotDovuto"), QString::number(hours * pay, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
            work.set(QStringLiteral("NomeProg"), QStringLiteral("Ristrutturazione della sede"));
            work.set(QStringLiteral("CodiceProg"), QStringLiteral("PRG-01"));
            append(dir + year + QStringLiteral(".lav"), work);
        }
}

// The state is reset first, because a window that opens maximised would otherwise ignore the
// resize. processEvents lets the layout and paint finish before grab(). The window is left hidden
// afterwards.
QImage windowPicture(QWidget *w)
{
    w->setWindowState(Qt::WindowNoState);   // opened maximised: pictured at the design size
    w->resize(1016, 713);
    w->show();
    QApplication::processEvents();
    const QImage picture = w->grab().toImage();
    w->hide();
    return picture;
}

// The picture of the dialog `open` shows modally, taken once it is up; it is then closed,
// and so is any message it raises instead, so that writing the guide never waits.
QImage dialogPicture(const std::function<void()> &open)
{
    // A zero-interval timer fires whenever the event loop is idle, including inside the nested
    // loop of the dialog's exec(). This is how the lambda reaches a dialog while open() is still
    // blocked on it.
    QImage picture;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&picture] {
        // QMessageBox derives from QDialog, so message boxes pass this cast too. The isVisible
        // check waits until the dialog is actually on screen.
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        QApplication::processEvents();
        // Only the first non-message dialog is captured. A message raised before it is rejected
        // without a picture. If open() never shows a dialog, the image stays null, and layOut then
        // leaves that topic without a picture.
        if (picture.isNull() && !qobject_cast<QMessageBox *>(d))
            picture = d->grab().toImage();
        d->reject();
    });
    closer.start();
    open();
    return picture;
}

// The screen pictured under each topic, by the topic's title, taken on the sample office.
QHash<QString, QImage> screenPictures()
{
    QHash<QString, QImage> pictures;
    QTemporaryDir sample;
    // The trailing slash lets archive names be appended directly, as in dir + "2024.lav". The
    // temporary folder is removed when `sample` goes out of scope at the end of this function.
    const QString dir = sample.path() + QLatin1Char('/');
    writeSample(dir);
    // The current folder and date are saved before being switched, so both can be restored after
    // ScreenRegistry::destroy() at the end of this function.
    const QString folder = ProgramFolder::path();
    const QDate today = Clock::today();
    ProgramFolder::set(sample.path());
    // 15 December is the clock's "today" throughout, and the anonymisation plan below also uses it
    // as its reference date.
    Clock::setToday(QDate(SampleYear, 12, 15));
    // The registry is created only after the switch and destroyed before the restore, so its
    // screens exist only while the sample folder and date are in force.
    ScreenRegistry &s = ScreenRegistry::create();
    // A message a screen raises while pictured (the summary's cards not counted) is closed
    // as soon as it is up: writing the guide never waits for an answer.
    QTimer answer;
    answer.setInterval(0);
    // Unlike the closer in dialogPicture, this timer touches only message boxes. It therefore
    // never closes the export, import or report dialogs being pictured.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); m && m->isVisible())
            m->reject();
    });
    answer.start();
    const QString year = QString::number(SampleYear);
    const auto title = [](const char *t) { return QString::fromUtf8(t); };

    pictures.insert(HelpTopics::generalTitle(), windowPicture(s.mainMenu));
    {
        StartBackup underWay;
        s.mainMenu->follow(&underWay);
        // The qint64 cast comes before the shift because 3000<<20 = 3,145,728,000 overflows int.
        // The menu shows 1200 MiB of 3000 MiB, 40%, and the scope then ends the fake backup.
        emit underWay.progress(qint64(1200) << 20, qint64(3000) << 20);
        pictures.insert(title("Copie di sicurezza e ripristino degli archivi."), windowPicture(s.mainMenu));
    }
    pictures.insert(title("Applicazione Anagrafica lavoratori."), windowPicture(s.workers));
    pictures.insert(title("Applicazione Impostazione orari."), windowPicture(s.schedules));
    const struct {
        const char *topic, *extension;
    } yearly[] = {{"Applicazione Calendario turni.", ".ore"},
                  {"Applicazione Archivio progetti.", ".prg"},
                  {"Applicazione Registrazione lavori.", ".lav"}};
    // openArchive returning null simply leaves that topic without a picture.
    for (const auto &y : yearly)
        if (ScreenWindow *w = YearMenu::openArchive(dir + year + QLatin1String(y.extension)))
            pictures.insert(title(y.topic), windowPicture(w));
    pictures.insert(title("Riepilogo compensi e statistiche rimunerazioni mensili."), windowPicture(s.paymentsMenu));
    pictures.insert(title("Applicazione Riepilogo compensi."), windowPicture(s.paySummarySetup));
    pictures.insert(title("Verifica orari di lavoro."), windowPicture(s.workingTime));
    {
        // The cast requires s.monthlyStats to be a MonthlyStatsScreen, since openChart is called
        // on it.
        auto *stats = static_cast<MonthlyStatsScreen *>(s.monthlyStats);
        stats->resize(1016, 713);
        stats->show();   // the year box takes this year
        stats->openChart();
        QApplication::processEvents();
        pictures.insert(title("Grafici statistici rimunerazioni mensili."), stats->grab().toImage());
        stats->hide();
    }
    {
        // A summary with the card written wrong: what "schede non conteggiate" look like.
        PaySummaryScreen summary({dir + year + QStringLiteral(".lav"), QString(), QStringLiteral("01/01/") + year,
                                  QStringLiteral("31/12/") + year, QDate(SampleYear, 1, 1), QDate(SampleYear, 12, 31)},
                                 s.mainMenu);
        summary.resize(900, 600);
        summary.show();
        QApplication::processEvents();
        pictures.insert(title("Cartelle condivise, programma a riga di comando e schede non conteggiate."),
                        summary.grab().toImage());
        summary.hide();
    }
    const struct {
        const char *topic, *file;
    } exports[] = {{"Esportazione archivio lavoratori in Microsoft Excel.", "Dipendenti.pro"},
                   {"Esportazione archivio orari di lavoro in Microsoft Excel.", "Orari.pro"},
                   {"Esportazione archivio turni di lavoro in Microsoft Excel.", ".ore"},
                   {"Esportazione archivio progetti in Microsoft Excel.", ".prg"},
                   {"Esportazione registro lavori in Microsoft Excel.", ".lav"}};
    for (const auto &e : exports) {
        // A leading '.' marks a yearly archive, so ".lav" becomes "2024.lav", while "Orari.pro" is
        // used as written.
        const QString file = e.file[0] == '.' ? year + QLatin1String(e.file) : QLatin1String(e.file);
        // Capturing by reference is sound here because dialogPicture runs open() before returning,
        // while `file` is still alive.
        pictures.insert(title(e.topic), dialogPicture([&] { ExportScreen::open(s.mainMenu, dir + file); }));
    }
    {
        // The import at its columns, over a sheet an office might keep: a joined name split in two.
        const QString sheet = dir + QStringLiteral("Nuovi lavoratori.csv");
        // Semicolon-separated with CRLF line ends. If the open fails, nothing is written and the
        // import dialog is still pictured.
        QFile file(sheet);
        if (file.open(QIODevice::WriteOnly))
            file.write("Cognome e nome;Codice fiscale;Data assunzione;Prossima scadenza;Giorni di preavviso;Comune\r\n"
                       "De Luca Anna;DLCNNA85M41F205Z;01/03/2024;28/02/2025;30;Milano\r\n"
                       "Ferrari Paolo;FRRPLA79B12L219K;15/04/2024;14/04/2025;30;Torino\r\n"
                       "Esposito Chiara;SPSCHR90E50F839X;01/06/2024;31/05/2025;15;Napoli\r\n");
        file.close();
        // openFile runs before exec(), so the dialog is already showing the sheet's columns when
        // the closer grabs it.
        ImportDialog import(dir + QStringLiteral("Dipendenti.pro"), s.mainMenu);
        import.openFile(sheet);
        pictures.insert(HelpTopics::importTitle(), dialogPicture([&] { import.exec(); }));
    }
    pictures.insert(title("Cerca in tutti gli archivi."),
                    dialogPicture([&] { SearchEverywhereScreen::open(s.mainMenu, QStringLiteral("Rossi")); }));
    pictures.insert(title("Dati di una persona."),
                    dialogPicture([&] { PersonDataScreen::open(s.mainMenu, QStringLiteral("RSSMRA80A41H501U")); }));
    {
        // The plan is built for the second sample worker from the sample folder, using the default
        // term and the sample "today". Its confirmation dialog is then rejected like the others.
        const PersonData::Result found =
            PersonData::find(dir, PersonData::resolve(dir, QStringLiteral("BNCLCU85C12F205X")));
        const Anonymiser::Plan plan = Anonymiser::plan(dir, found, Anonymiser::DefaultTermYears, Clock::today());
        pictures.insert(title("Anonimizza un ex lavoratore."),
                        dialogPicture([&] { AnonymiseDialog::confirm(s.mainMenu, plan); }));
    }
    // These fields repeat the sample project written by writeSample, the same name, code,
    // estimate, archive and due date, so the report shows the sample work cards.
    ProjectReportScreen::Project project;
    project.name = QStringLiteral("Ristrutturazione della sede");
    project.code = QStringLiteral("PRG-01");
    project.estimate = QStringLiteral("12000,00");
    project.archive = dir + year + QStringLiteral(".prg");
    project.dueDate = QStringLiteral("31/12/") + year;
    pictures.insert(title("Rendiconto del progetto."),
                    dialogPicture([&] { ProjectReportScreen::open(s.projects, project); }));

    // The restore runs in reverse order of the switch: the screens go first, then the date and the
    // folder return to their saved values.
    ScreenRegistry::destroy();
    Clock::setToday(today);
    ProgramFolder::set(folder);
    return pictures;
}

}

namespace GuideWriter {

// Returns true only when the new guide is committed in place of the old one. On any failure it
// returns false and, when `error` is non-null, stores the failing object's errorString(). The
// screen pictures are taken before any file is opened.
bool write(const QString &path, QString *error)
{
    const QHash<QString, QImage> pictures = screenPictures();
    // Written beside the old guide and put in its place whole.
    FileReplacement part(path);
    if (!part.open() || !part.closeForOthers()) {
        if (error)
            *error = part.errorString();
        return false;
    }
    QFile file(part.temporaryPath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("Veltaro - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Veltaro"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    // Laid out in pages of exactly the writer's size: no page numbers dropped into the text.
    writer.setResolution(96);
    // At 96 dpi, A4 less 20 mm margins (170 × 257 mm) is about 642 × 971 pixels. That is the page
    // both the layout and the break search measure against.
    const QSizeF page(writer.width(), writer.height());

    // One block per element, numbered in the order written; breaks holds the blocks that start
    // a new page.
    const auto layOut = [&](QTextDocument &doc, const QSet<int> &breaks) {
        // The paint device makes the layout use the PDF writer's font metrics, so the page
        // positions tested below match what print() produces.
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setPageSize(page);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(11);
        doc.setDefaultFont(font);
        int block = 0;
        // Each call opens one element and takes the next block number. Because every h1, h2 and p
        // becomes exactly one QTextBlock, `block` here equals QTextBlock::blockNumber() below.
        // block++ runs on every call, even when newPage already forces a break.
        const auto open = [&](const char *tag, const QString &style, bool newPage = false) {
            const QString breakStyle = breaks.contains(block++) || newPage ? QStringLiteral("page-break-before: always; ")
                                                                           : QString();
            return QStringLiteral("<%1 style='%2%3'>").arg(QLatin1String(tag), breakStyle, style);
        };
        QString html = open("h1", QStringLiteral("color:#2f4f6f")) + QStringLiteral("Veltaro</h1>")
                       + open("p", QStringLiteral("font-size:14pt")) + QStringLiteral("Guida all'utilizzo del software</p>");
        // The contents first; then every topic on a page of its own, its screen under it.
        html += open("h2", QStringLiteral("color:#2f4f6f")) + QStringLiteral("Sommario</h2>");
        int number = 0;
        for (const HelpTopics::Topic &t : HelpTopics::all())
            html += open("p", QStringLiteral("margin-left: 12px")) + QStringLiteral("%1. ").arg(++number)
                    + t.title.toHtmlEscaped() + QStringLiteral("</p>");
        number = 0;
        for (const HelpTopics::Topic &t : HelpTopics::all()) {
            html += open("h2", QStringLiteral("color:#2f4f6f"), true) + QStringLiteral("%1. ").arg(++number)
                    + t.title.toHtmlEscaped() + QStringLiteral("</h2>");
            for (const QString &p : t.paragraphs)
                html += open("p", QString()) + p.toHtmlEscaped() + QStringLiteral("</p>");
            // The picture is looked up by the topic's exact title. A title that no
            // screenPictures() entry uses gets no image.
            if (const QImage picture = pictures.value(t.title); !picture.isNull()) {
                // The topic number makes each resource name unique, for example "schermata:3" for
                // the third topic.
                const QUrl name(QStringLiteral("schermata:%1").arg(number));
                doc.addResource(QTextDocument::ImageResource, name, picture);
                html += open("p", QStringLiteral("text-align: center"))
                        + QStringLiteral("<img src='%1' width='%2'></p>").arg(name.toString()).arg(qMin(600, picture.width()));
            }
        }
        doc.setHtml(html);
        // pageCount() forces the whole document to be laid out, so the blockBoundingRect calls
        // that follow see final positions.
        doc.pageCount();
    };
    // No paragraph runs across two pages: the document's printing writes the line before a
    // page's first again, clipped out of sight, and text readers would see it twice. Each break
    // moves what follows, so the pages are laid out again until none is needed.
    QSet<int> breaks;
    auto doc = std::make_unique<QTextDocument>();
    // Each round adds one block number that was not yet in `breaks`, and blocks already in the set
    // are skipped. The set therefore only grows and is bounded by the block count, so the loop
    // ends. Each round builds a fresh document with the larger set.
    for (layOut(*doc, breaks);;) {
        int astride = -1;
        for (QTextBlock b = doc->begin(); b.isValid() && astride < 0; b = b.next()) {
            const QRectF r = doc->documentLayout()->blockBoundingRect(b);
            // Single-line blocks are skipped because they cannot split. The -1 keeps a block that
            // ends exactly on the edge on one page: with a height of 971, top 950 and bottom 990
            // give pages 0 and 1, while a bottom of 971 gives 970/971 = 0.
            if (b.layout()->lineCount() > 1 && !breaks.contains(b.blockNumber())
                && int(r.top() / page.height()) != int((r.bottom() - 1) / page.height()))
                astride = b.blockNumber();
        }
        if (astride < 0)
            break;
        breaks.insert(astride);
        doc = std::make_unique<QTextDocument>();
        layOut(*doc, breaks);
    }
    // The final document is printed unchanged onto the writer's pages.
    doc->print(&writer);
    file.close();
    // Write errors from the PDF output are checked after close(), once all data has been flushed.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!part.commit()) {
        if (error)
            *error = part.errorString();
        return false;
    }
    return true;
}

}
