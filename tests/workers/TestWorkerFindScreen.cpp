/*
 * Exercises the worker find screen and the contract summary, both reading the worker archive,
 * through real widgets inside a ScreenFixture. The helpers at the top build worker records from
 * named fields, write them to the archive file the screens read, and render a record through a
 * line builder. One more helper runs an import round trip through the find dialog. Modal dialogs
 * are answered by handlers registered with Modal::on, so each handler must be in place before the
 * command that opens the dialog. Tests that give the fixture a date judge contracts against
 * 31/05/2017, and the expected due and not-due results depend on it.
 */
#include "archive/ResultList.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerFind.h"
#include "workers/WorkerFindScreen.h"
#include "workers/WorkerRecord.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
using RecordFiles::Fields;

// Builds a record with the worker layout; fields not listed are left as RecordFiles::make fills
// them.
Record worker(const Fields &fields) { return RecordFiles::make(WorkerRecord::layout(), fields); }

void writeWorkers(const QList<Record> &records)
{
    // A failing QVERIFY returns only from this helper, so the calling test goes on and reports the
    // failure later.
    QVERIFY(RecordFiles::write(ProgramFolder::file("Dipendenti.pro"), records));
}

QString line(const Find::LineBuilder &builder, const Record &r)
{
    // The builder reads the record's raw bytes and appends the formatted line to out; Latin-1 maps
    // each byte to one character, so columns compare one to one.
    QByteArray out;
    builder(r.bytes().constData(), out);
    return QString::fromLatin1(out);
}

// Presses a screen's worker import command and picks the only line found for a surname in
// the find screen it opens, which must be in the given mode.
void importWorker(QWidget *screen, const char *command, const QString &mode, const QString &surname)
{
    // Set only after every check in the handler has passed. A failing QCOMPARE returns from the
    // lambda alone, so this flag is what carries the failure back to the test.
    bool picked = false;
    Modal::on([&](QDialog *d) {
        QCOMPARE(d->objectName(), QString("TfrmTrovaIstruttori"));
        // The label shows the caller mode the find screen was opened in, and each import target
        // passes its own.
        QCOMPARE(ScreenFixture::child<QLabel>(d, "lblMemory")->text(), mode);
        ScreenFixture::child<QLineEdit>(d, "txtCognome")->setText(surname);
        QTest::mouseClick(ScreenFixture::child(d, "btnCerca"), Qt::LeftButton);
        // Exactly one line must match, so the pick cannot take another worker.
        QCOMPARE(ScreenFixture::child<ResultList>(d, "lstRecords")->count(), 1);
        Modal::pick(d);
        // Picking closes the dialog as well as choosing the line.
        QVERIFY(!d->isVisible());
        picked = true;
    });
    // Pressed as a keyboard user would, also where the command lies on a tab not on view.
    ScreenFixture::child<QAbstractButton>(screen, command)->click();
    QVERIFY(picked);
}

QString text(QWidget *screen, const char *box)
{
    return ScreenFixture::child<QLineEdit>(screen, box)->text();
}

// The shared card. Tests extend it with operator+, and a repeated field name takes the later
// value, as the job text in resultLines shows.
const Fields Rossi = {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Recapito", "333 1234567"}, {"Codice", "Istruttore"}, {"Categoria", "B1"}, {"Scadenza", "10/06/2017"}, {"Preavviso", "10"}};
}

class TestWorkerFindScreen : public QObject
{
    Q_OBJECT
private slots:
    void filterPanel()
    {
        ScreenFixture fx;
        FindScreen screen(WorkerFindScreen::definition());
        screen.show();
        // Activation gives the window focus, which the walk below needs to start in the first box.
        ScreenFixture::activate(&screen);
        QCOMPARE(screen.objectName(), QString("TfrmTrovaIstruttori"));
        QCOMPARE(screen.windowTitle(), QString(" Trova lavoratori in archivio"));
        // The expected tab order, with each box's label text; the walk starts in the first entry.
        const QList<QPair<QString, QString>> boxes = {
            {"txtCognome", "Cognome:"}, {"txtNome", "Nome:"}, {"txtCodice", "Mansione:"}, {"txtCategoria", "Categoria:"}, {"txtCodFisc", "Codice fiscale:"}, {"txtIva", "Partita IVA:"}, {"txtFamiliari", "Giorni e orari disponibilità:"}, {"txtProdotti", "Equipaggiamento assegnato:"}, {"txtAcquisto", "Tipo contratto:"}, {"txtNote", "Note:"}};
        QStringList labels;
        // Only labels with a buddy are collected, as "objectName=text" pairs, so a box counts as
        // labelled only if its label points at it.
        for (QLabel *l : screen.findChildren<QLabel *>())
            if (l->buddy())
                labels << l->buddy()->objectName() + "=" + l->text();
        for (int i = 0; i < boxes.size(); ++i) {
            QWidget *box = QApplication::focusWidget();
            QCOMPARE(box->objectName(), boxes[i].first);
            QVERIFY(labels.contains(boxes[i].first + "=" + boxes[i].second));
            // mid(3) drops the "txt" prefix, so for txtCognome the widget looked up is
            // "effCognome", which must be visible beside each box.
            QVERIFY(ScreenFixture::child(&screen, qPrintable("eff" + boxes[i].first.mid(3)))->isVisible());
            // Return moves focus to the next box; after the tenth box it wraps back to the first,
            // checked below.
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtCognome"));
    }

    void resultLines()
    {
        // The job is overridden with text longer than its column, so the cut shows; Totale, Rata
        // and Acquisto appear only in the contract line.
        const Record r = worker(Rossi + Fields{{"Codice", "Istruttore di nuoto e fitness"}, {"Note", "turni serali"}, {"Totale", "1200,00"}, {"Rata", "100,00"}, {"Acquisto", "Tempo determinato"}});
        // Each field sits in a fixed-width column, padded or cut: here the job keeps only its
        // first 24 characters, and the name and phone columns are wider or narrower than in the
        // contract line.
        QCOMPARE(line(WorkerFind::line(), r),
                 QString("Rossi Mario                 "
                         "  C.F. RSSMRA80A01H501U"
                         "  Mans. Istruttore di nuoto e fi"
                         "  Tel. 333 1234567   "
                         "  Note: turni serali"));
        // The contract line drops the tax code, job and notes and adds the expiry, amounts and
        // contract type. The amounts carry a non-ASCII prefix byte, hence fromLatin1.
        QCOMPARE(line(WorkerFind::contractLine(), r),
                 QString::fromLatin1("Rossi Mario                   "
                                     "  Tel. 333 1234567 "
                                     "  Scad. 10/06/2017"
                                     "  Tot. \x80 1200,00     "
                                     "  Rata: \x80 100,00      "
                                     "  Tipo: Tempo determinato"));
    }

    void contractRule_data()
    {
        // Each row gives the stored expiry and notice text and the expected Contract state as an
        // int, which is how the enum passes through QFETCH.
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("state");
        const int due = int(WorkerFind::Contract::Due), notDue = int(WorkerFind::Contract::NotDue),
                  unreadable = int(WorkerFind::Contract::Unreadable);
        // Today is 31/05/2017.
        QTest::newRow("notice period starts today") << "10/06/2017"
                                                    << "10" << due;
        QTest::newRow("notice period starts tomorrow") << "10/06/2017"
                                                       << "9" << notDue;
        // A card past its expiry is due, however long ago it expired.
        QTest::newRow("long expired") << "01/01/2015"
                                      << "0" << due;
        QTest::newRow("no notice, expiry today") << "31/05/2017"
                                                 << "0" << due;
        QTest::newRow("no notice, expiry tomorrow") << "01/06/2017"
                                                    << "0" << notDue;
        // Single-digit day and month and a two-digit year give the same date as 10/06/2017.
        QTest::newRow("short date form") << "10/6/17"
                                         << "10" << due;
        QTest::newRow("negative notice") << "29/05/2017"
                                         << "-2" << due;
        // Impossible calendar dates, text that is no date and year zero all give Unreadable, not a
        // due or not-due state.
        QTest::newRow("date that does not exist") << "31/02/2017"
                                                  << "10" << unreadable;
        QTest::newRow("not a date") << "giugno"
                                    << "10" << unreadable;
        QTest::newRow("year zero") << "01/01/0000"
                                   << "0" << unreadable;
        // The notice must be a number: empty text, or a letter O where a zero belongs, gives
        // Unreadable even with a valid expiry.
        QTest::newRow("empty notice") << "10/06/2017"
                                      << "" << unreadable;
        QTest::newRow("notice not a number") << "10/06/2017"
                                             << "1O" << unreadable;
    }
    void contractRule()
    {
        QFETCH(QString, expiry);
        QFETCH(QString, notice);
        QFETCH(int, state);
        // Only the two date fields are set, and the day to judge by is passed in, so the fixture
        // clock plays no part.
        const Record r = worker({{"Scadenza", expiry}, {"Preavviso", notice}});
        QCOMPARE(int(WorkerFind::contract(r.bytes().constData(), QDate(2017, 5, 31))), state);
    }

    void contractSummaryListsEveryReadableCard()
    {
        // The fixture date sets today for contractsDue.
        ScreenFixture fx(QDate(2017, 5, 31));
        // Cards that do not convert sit between due ones; they must not end the listing.
        writeWorkers({worker({{"Cognome", "Verdi"}, {"Scadenza", "01/01/2015"}, {"Preavviso", "0"}}),
                      worker({{"Cognome", "Guasto"}, {"Scadenza", "31/02/2017"}, {"Preavviso", "0"}}),
                      worker({{"Cognome", "Bianchi"}, {"Scadenza", "10/06/2017"}, {"Preavviso", "10"}}),
                      worker({{"Cognome", "Senza"}, {"Scadenza", "10/06/2017"}, {"Preavviso", ""}}),
                      worker({{"Cognome", "Neri"}, {"Scadenza", "10/06/2017"}, {"Preavviso", "9"}}),
                      worker({{"Cognome", "Azzurri"}, {"Scadenza", "31/05/2017"}, {"Preavviso", "0"}})});
        SummaryScreen summary(WorkerFindScreen::contractsDue(fx.screens->workers));
        summary.show();
        ScreenFixture::activate(&summary);
        QCOMPARE(summary.windowTitle(), QString(" Riepilogo contratti in scadenza o scaduti"));
        QVERIFY(!summary.findChild<QLabel *>("lblTrovate"));
        auto *list = ScreenFixture::child<ResultList>(&summary, "lstRecords");
        QStringList names;
        // The first space-separated word of each line is the surname; the expected order differs
        // from the order the cards were written in.
        for (const QString &l : list->lines())
            names << l.section(' ', 0, 0);
        QCOMPARE(names, (QStringList{"Azzurri", "Bianchi", "Verdi"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("lstRecords"));   // arrows and Enter at once
        // On a 1280-wide screen "Rata" and "Tipo" are in view without scrolling.
        summary.setFixedWidth(1260);
        // Lets the layout resize the list to the fixed width before the viewport is measured.
        QApplication::processEvents();
        // A run of ContractColumnsInView 'X' characters must fit the viewport in the list's font.
        QVERIFY(QFontMetrics(list->font()).horizontalAdvance(QString(WorkerFind::ContractColumnsInView, 'X'))
                <= list->viewport()->width());
        QVERIFY(list->font().pointSize() >= 9);
        // The notice about skipped cards comes after the window is shown, so QTRY waits for it.
        QTRY_COMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        QCOMPARE(Dialogs::Test::last().text,
                 QString("Attenzione: 2 schede non sono state incluse nel riepilogo perché la data di scadenza "
                         "o i giorni di preavviso non sono validi."));
        summary.close();
        // Closing the summary empties its list.
        QCOMPARE(list->count(), 0);
    }

    // At its own size the summary shows the contract's type: long names and amounts give up
    // room, a name cut short ends with "…" and is read whole under the list.
    void contractSummaryShowsTheType()
    {
        ScreenFixture fx(QDate(2017, 5, 31));
        // The name and first name are longer than the name column and the amounts are wide, so the
        // type has to compete for room.
        writeWorkers({worker({{"Cognome", "Della Valle Bonaccorsi"}, {"Nome", "Maria Antonietta"}, {"Recapito", "0212345678"}, {"Scadenza", "01/06/2017"}, {"Preavviso", "5"}, {"Totale", "12000,00"}, {"Rata", "1000,00"}, {"Acquisto", "Tempo determinato"}})});
        SummaryScreen summary(WorkerFindScreen::contractsDue(fx.screens->workers));
        summary.show();
        ScreenFixture::activate(&summary);
        auto *list = ScreenFixture::child<ResultList>(&summary, "lstRecords");
        QCOMPARE(list->count(), 1);
        const QString shown = list->shownLine(0);
        const int end = int(shown.indexOf("Tipo: Tempo determinato")) + 16;   // the type's beginning
        // If the text is missing, indexOf gives -1, so end is 15 and the check fails, printing the
        // shown line.
        QVERIFY2(end > 16, qPrintable(shown));
        // Everything up to the start of the type fits without scrolling.
        QVERIFY(QFontMetrics(list->font()).horizontalAdvance(shown.left(end)) <= list->viewport()->width());
        QVERIFY(shown.startsWith("Della Val") && shown.contains(QChar(0x2026)));
        QVERIFY(shown.contains("Tel. 0212345678") && shown.contains("12000,00") && shown.contains("1000,00"));
        // line() keeps the full text that picking and printing use, while shownLine() is the cut
        // one.
        QCOMPARE(list->line(0).left(30), QString("Della Valle Bonaccorsi Maria A"));   // picks and prints whole
        auto *whole = ScreenFixture::child<QLabel>(&summary, "lblRigaIntera");
        QVERIFY(whole->isVisible());
        QVERIFY(whole->text().startsWith("Della Valle Bonaccorsi Maria A Tel. 0212345678"));
    }

    void contractSummaryWithoutTroubleSaysNothing()
    {
        ScreenFixture fx(QDate(2017, 5, 31));
        writeWorkers({worker({{"Cognome", "Verdi"}, {"Scadenza", "01/01/2030"}, {"Preavviso", "0"}})});
        SummaryScreen summary(WorkerFindScreen::contractsDue(fx.screens->workers));
        summary.show();
        // The short wait lets a deferred notice appear if one were coming, so the empty check
        // below means something.
        QTest::qWait(20);
        QCOMPARE(ScreenFixture::child<ResultList>(&summary, "lstRecords")->count(), 0);
        QVERIFY(Dialogs::Test::shown().isEmpty());

        // A folder with the archive's name makes reading fail, and that must give the archive
        // access message, not an empty summary.
        QFile::remove(fx.path("Dipendenti.pro"));
        QVERIFY(QDir(fx.dir.path()).mkdir("Dipendenti.pro"));
        SummaryScreen failing(WorkerFindScreen::contractsDue(fx.screens->workers));
        failing.show();
        QTRY_COMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(Dialogs::Test::last().text, Dialogs::archiveAccessText());
    }

    void registryCommandsOpenFindAndSummary()
    {
        ScreenFixture fx(QDate(2017, 5, 31));
        // The first card has no job and is not due. The second is the shared card plus an email
        // and a file path, due because 10/06 minus 10 days is today.
        writeWorkers({worker({{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"Scadenza", "01/01/2030"}, {"Preavviso", "0"}}),
                      worker(Rossi + Fields{{"Email", "mario@example.it"}, {"File01", "/doc/contratto.pdf"}})});
        WorkerCardScreen *registry = fx.screens->workers;
        registry->open();
        QVERIFY(ScreenFixture::child(registry, "cmdTrova")->isEnabled());
        QVERIFY(ScreenFixture::child(registry, "cmdScaduti")->isEnabled());

        // "istruttori": the whole card with its position.
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmTrovaIstruttori"));
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblMemory")->text(), QString("istruttori"));
            ScreenFixture::child<QLineEdit>(d, "txtCodice")->setText("struttore");
            QTest::mouseClick(ScreenFixture::child(d, "btnCerca"), Qt::LeftButton);
            Modal::pick(d);
        });
        ScreenFixture::click(registry, "cmdTrova");
        QCOMPARE(registry->positionLabel()->text(), QString("2"));
        QCOMPARE(ScreenFixture::child<QLineEdit>(registry, "txtEmail")->text(), QString("mario@example.it"));
        QCOMPARE(ScreenFixture::child<QLabel>(registry, "lblFile01")->text(), QString("/doc/contratto.pdf"));

        // The contract summary replaces whatever card is shown, saved or not.
        ScreenFixture::click(registry, "cmdNuovo");
        ScreenFixture::child<QLineEdit>(registry, "txtCognome")->setText("Non salvato");
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmDaRinnovare"));
            // Only the shared card is due, so the summary holds one line, and picking it loads
            // that card at position 2.
            QCOMPARE(ScreenFixture::child<ResultList>(d, "lstRecords")->count(), 1);
            Modal::pick(d);
        });
        ScreenFixture::click(registry, "cmdScaduti");
        QCOMPARE(registry->positionLabel()->text(), QString("2"));
        QCOMPARE(ScreenFixture::child<QLineEdit>(registry, "txtCognome")->text(), QString("Rossi"));
    }

    // The find screen looks the same whoever opens it: the work card's own box colours stay
    // on the card.
    void findScreenLooksTheSameFromEveryCard()
    {
        ScreenFixture fx;
        // Reads the base colour of the find dialog's surname box as opened from the given caller;
        // ensurePolished applies styling before the palette is read.
        const auto boxColour = [](QWidget *caller, const char *command) {
            QColor colour;
            Modal::on([&colour](QDialog *d) {
                auto *box = ScreenFixture::child<QLineEdit>(d, "txtCognome");
                box->ensurePolished();
                colour = box->palette().color(QPalette::Base);
            });
            ScreenFixture::click(caller, command);
            return colour;
        };
        fx.screens->workers->open();
        const QColor fromRegistry = boxColour(fx.screens->workers, "cmdTrova");
        // The work log is pointed at 2017.lav in the fixture folder before it opens.
        ScreenFixture::aim(fx.screens->workLog, fx.path("2017.lav"));
        fx.screens->workLog->open();
        const QColor fromWorkCard = boxColour(fx.screens->workLog, "impLavoratore");
        QVERIFY(fromRegistry.isValid());
        QCOMPARE(fromWorkCard, fromRegistry);
        auto *cardBox = fx.screens->workLog->findChild<QLineEdit *>("txtCognome");
        cardBox->ensurePolished();
        // The card's own surname box keeps its colour, which the find screen must not take from
        // its caller.
        QCOMPARE(cardBox->palette().color(QPalette::Base), QColor(0xF0, 0xF8, 0xFF));
    }

    void importModes()
    {
        ScreenFixture fx;
        // The second worker has no job or category, and its tax code is short.
        writeWorkers({worker(Rossi), worker({{"Cognome", "Bianchi"}, {"Nome", "Luca"}, {"Recapito", "02 555"}, {"CodFisc", "BNCLCU"}})});

        QWidget *turni = fx.screens->dailyShifts;
        ScreenFixture::aim(turni, fx.path("2017.ore"));
        turni->show();
        importWorker(turni, "impLavoratore03", "turni_03", "Rossi");
        // A second import into the same box appends after ", " instead of replacing, and the
        // neighbouring shift box stays empty.
        importWorker(turni, "impLavoratore03", "turni_03", "Bianchi");
        QCOMPARE(text(turni, "txtLavoratore03"), QString("Rossi Mario, Bianchi Luca"));
        QVERIFY(text(turni, "txtLavoratore02").isEmpty());

        QWidget *lavori = fx.screens->workLog;
        ScreenFixture::aim(lavori, fx.path("2017.lav"));
        lavori->show();
        // The work log takes the job, category, contact and tax code from the picked card.
        importWorker(lavori, "impLavoratore", "lavori", "Rossi");
        QCOMPARE(text(lavori, "txtMansione"), QString("Istruttore"));
        QCOMPARE(text(lavori, "txtCategoria"), QString("B1"));
        QCOMPARE(text(lavori, "txtRecapito"), QString("333 1234567"));
        QCOMPARE(text(lavori, "txtCodFisc"), QString("RSSMRA80A01H501U"));

        QWidget *referti = fx.screens->projects;
        ScreenFixture::aim(referti, fx.path("2017.prg"));
        referti->show();
        importWorker(referti, "impResponsabile", "referti", "Bianchi");
        QCOMPARE(text(referti, "txtResponsabile"), QString("Bianchi Luca"));
        QCOMPARE(text(referti, "txtRecapito"), QString("02 555"));

        QWidget *pagamenti = fx.screens->paySummarySetup;
        pagamenti->show();
        // The payments setup puts the picked tax code into txtTipologia.
        importWorker(pagamenti, "impCodFisc", "riep_pagamenti", "Bianchi");
        QCOMPARE(text(pagamenti, "txtTipologia"), QString("BNCLCU"));

        // An import never touches the registry screen.
        QLabel *position = fx.screens->workers->positionLabel();   // none until first shown
        QVERIFY(!position || position->text().isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWorkerFindScreen)
#include "TestWorkerFindScreen.moc"
