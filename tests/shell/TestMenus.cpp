/*
 * Checks navigation between the shell's menus and screens. It covers which window is current and
 * visible after each click, the year boxes and their checks, where the keyboard focus lands, the
 * quit signal, the main menu's count of due contracts, and the date picker writing into a tagged
 * line edit. Each test builds a ScreenFixture whose folder and date drive the defaults shown, such
 * as the year 2017. Navigation::current() gives the window in front; closing a screen opened from
 * a submenu returns to the main menu rather than to that submenu. Modal dialogs are handled from
 * QTimer::singleShot(0) callbacks, which run inside the dialog's own event loop once the click
 * opens it.
 */
#include "framework/CalendarDialog.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerRecord.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void yearMenuOpensModuleAndCloseReturnsToMainMenu()
    {
        ScreenFixture fx;
        ScreenRegistry &s = *fx.screens;
        s.mainMenu->open();
        QVERIFY(s.mainMenu->isVisible());
        ScreenFixture::click(s.mainMenu, "btnCalendario");
        QVERIFY(s.shiftCalendarMenu->isVisible());
        QVERIFY(!s.mainMenu->isVisible());
        // Both year boxes start from the fixture's year, and the menu's tag label tells the date
        // picker which box it fills.
        auto *daily = ScreenFixture::child<QLineEdit>(s.shiftCalendarMenu, "txtAnnoFatture");
        QCOMPARE(daily->text(), QString("2017"));
        QCOMPARE(ScreenFixture::child<QLineEdit>(s.shiftCalendarMenu, "txtAnnoSet")->text(), QString("2017"));
        QCOMPARE(s.shiftCalendarMenu->tagLabel()->text(), QString("avvio"));

        ScreenFixture::click(s.shiftCalendarMenu, "btnApriFatture");
        QVERIFY(s.dailyShifts->isVisible());
        QVERIFY(!s.shiftCalendarMenu->isVisible());
        QCOMPARE(s.dailyShifts->windowTitle(), QString(" Veltaro - Programmazione turni anno 2017"));
        // lblFile shows the full path of the year's file inside the fixture folder, so "2017" maps
        // to "2017.ore" there.
        QCOMPARE(ScreenFixture::child<QLabel>(s.dailyShifts, "lblFile")->text(), fx.path("2017.ore"));

        s.dailyShifts->close();
        QVERIFY(s.mainMenu->isVisible());   // back to the main menu, not to the year menu
        QVERIFY(!s.shiftCalendarMenu->isVisible());
    }

    // Each row gives the main-menu entry, the optional submenu with its button, the object name of
    // the screen that must end up current, and the file name its lblFile must show. An empty menu
    // means the entry opens the screen directly; an empty file means there is no file label to
    // check.
    void everyMenuPathReachesItsScreen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("file");
        QTest::newRow("workers") << "btnLavoratori"
                                 << ""
                                 << ""
                                 << "TfrmIstruttori"
                                 << "";
        QTest::newRow("schedules") << "imgImpostaOrari"
                                   << ""
                                   << ""
                                   << "TfrmOrari"
                                   << "";
        QTest::newRow("weekly") << "btnCalendario"
                                << "TfrmMenuRegistro"
                                << "btnApriAnnoSet"
                                << "TfrmSettimanale"
                                << "2017.set";
        QTest::newRow("projects") << "btnProgetti"
                                  << "TfrmMenuReferti"
                                  << "btnApriPreventivi"
                                  << "TfrmReferti"
                                  << "2017.prg";
        QTest::newRow("work log") << "imgLavori"
                                  << "TfrmMenuLavori"
                                  << "btnApriPreventivi"
                                  << "TfrmLavori"
                                  << "2017.lav";
        QTest::newRow("summary") << "btnCompensi"
                                 << "TfrmMenuPagamenti"
                                 << "btnRiepiloghi"
                                 << "TfrmMenuRiepilogoPagamenti"
                                 << "";
        QTest::newRow("statistics") << "imgCompensi"
                                    << "TfrmMenuPagamenti"
                                    << "icoDVD"
                                    << "TfrmStatistiche"
                                    << "";
        QTest::newRow("working time") << "btnCompensi"
                                      << "TfrmMenuPagamenti"
                                      << "btnOrari"
                                      << "TfrmVerificaOrari"
                                      << "";
    }
    void everyMenuPathReachesItsScreen()
    {
        QFETCH(QString, entry);
        QFETCH(QString, menu);
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QFETCH(QString, file);
        ScreenFixture fx;
        fx.screens->mainMenu->open();
        ScreenFixture::click(fx.screens->mainMenu, qPrintable(entry));
        // Only rows with a submenu take the extra click, after first checking that the submenu is
        // the window in front.
        if (!menu.isEmpty()) {
            ScreenWindow *m = Navigation::current();
            QCOMPARE(m->objectName(), menu);
            ScreenFixture::click(m, qPrintable(button));
        }
        ScreenWindow *shown = Navigation::current();
        QCOMPARE(shown->objectName(), screen);
        QVERIFY(shown->isVisible());
        if (!file.isEmpty())
            QCOMPARE(ScreenFixture::child<QLabel>(shown, "lblFile")->text(), fx.path(file));
        shown->close();
        // Whatever path was taken, closing the final screen leaves the main menu current.
        QCOMPARE(Navigation::current(), fx.screens->mainMenu);
    }

    void yearMustBeFourDigits_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("empty") << "";
        QTest::newRow("two digits") << "17";
        // "../x" would otherwise become part of a file path, and " 201" has four characters but
        // only three digits.
        QTest::newRow("pasted path") << "../x";
        QTest::newRow("blanks") << " 201";
    }
    void yearMustBeFourDigits()
    {
        QFETCH(QString, year);
        ScreenFixture fx;
        fx.screens->mainMenu->open();
        fx.screens->workLogMenu->open();
        auto *box = ScreenFixture::child<QLineEdit>(fx.screens->workLogMenu, "txtAnnoPreventivi");
        // setText skips any per-key filtering, so the check has to happen again when Apri is
        // clicked.
        box->setText(year);   // typed or pasted: the check holds either way
        ScreenFixture::click(fx.screens->workLogMenu, "btnApriPreventivi");
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
        QVERIFY(fx.screens->workLogMenu->isVisible());
        // A refused year shows a Warning, keeps the menu open and never opens the work log.
        QVERIFY(!fx.screens->workLog->isVisible());
    }

    void yearBoxKeys()
    {
        ScreenFixture fx;
        fx.screens->projectMenu->open();
        ScreenFixture::activate(fx.screens->projectMenu);
        auto *box = ScreenFixture::child<QLineEdit>(fx.screens->projectMenu, "txtAnnoPreventivi");
        box->clear();
        box->setFocus();
        // Letters and the space are dropped as they are typed, so "2a0 1x8" leaves only its four
        // digits, "2018".
        QTest::keyClicks(box, "2a0 1x8");
        QCOMPARE(box->text(), QString("2018"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("201"));
        QTest::keyClick(box, Qt::Key_Return);
        // Return moves the focus to the open button instead of pressing it, so the menu stays in
        // front.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("btnApriPreventivi"));
        QVERIFY(fx.screens->projectMenu->isVisible());   // Enter does not press "Apri"
    }

    void exitPictureReturnsToMainMenu()
    {
        ScreenFixture fx;
        fx.screens->mainMenu->open();
        fx.screens->paymentsMenu->open();
        // The compensation menu opens with its focus in sight on its first choice.
        QCOMPARE(fx.screens->paymentsMenu->focusWidget()->objectName(), QString("btnRiepiloghi"));
        // WA_KeyboardFocusChange set on the window means the focus frame is drawn, so the user
        // sees which choice is focused without pressing Tab.
        QVERIFY(fx.screens->paymentsMenu->testAttribute(Qt::WA_KeyboardFocusChange));
        ScreenFixture::click(fx.screens->paymentsMenu, "imgEsci");
        QCOMPARE(Navigation::current(), fx.screens->mainMenu);
        // Back on the main menu, the focus is on its first entry, where it was at the start.
        QCOMPARE(fx.screens->mainMenu->focusWidget()->objectName(), QString("btnLavoratori"));
        QVERIFY(fx.screens->mainMenu->testAttribute(Qt::WA_KeyboardFocusChange));
    }

    void closingMainMenuEndsProgram()
    {
        ScreenFixture fx;
        // The spy is connected before open(), so it counts every emission that follows.
        QSignalSpy quit(fx.screens->mainMenu, &MainMenu::quitRequested);
        fx.screens->mainMenu->open();
        ScreenFixture::click(fx.screens->mainMenu, "imgEsci");
        QCOMPARE(quit.count(), 1);
        fx.screens->mainMenu->open();
        fx.screens->mainMenu->close();
        // The exit picture and a plain close() each emit quitRequested once.
        QCOMPARE(quit.count(), 2);
    }

    void mainMenuCountsDueContractsAndOpensTheirSummary()
    {
        // The fixture's date is the "today" used to judge which contracts are due.
        ScreenFixture fx(QDate(2017, 5, 31));
        const auto worker = [](const char *surname, const char *expiry, const char *notice) {
            return RecordFiles::make(WorkerRecord::layout(), {{"Cognome", surname}, {"Scadenza", expiry}, {"Preavviso", notice}});
        };
        // The second and third records share one expiry, ten days after the fixture's date, and
        // differ only in notice. Exactly one of those two is counted, the expired fourth record is
        // counted, and the far-off first one is not, which gives the 2 below.
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"), {worker("Verdi", "01/01/2030", "0"), worker("Rossi", "10/06/2017", "10"),
                                                               worker("Neri", "10/06/2017", "9"), worker("Bianchi", "01/01/2015", "0")}));
        MainMenu *menu = fx.screens->mainMenu;
        menu->open();
        auto *due = ScreenFixture::child<QPushButton>(menu, "btnScadenze");
        // QTRY_COMPARE polls, so the button text may be filled in after open() has returned.
        QTRY_COMPARE(due->text(), QString("2 contratti in scadenza o scaduti"));
        QVERIFY(due->isVisible());
        QVERIFY(ScreenFixture::child<QLabel>(menu, "lblCartellaDati")->text().contains(fx.path("Backup/")));

        // Closed without a pick: back to the main menu.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QTest::mouseClick(due, Qt::LeftButton);
        QVERIFY(menu->isVisible());

        // A pick shows that worker's card in the registry.
        QTimer::singleShot(0, [] {
            auto *d = QApplication::activeModalWidget();
            QCOMPARE(d->objectName(), QString("TfrmDaRinnovare"));
            auto *list = ScreenFixture::child<QAbstractItemView>(d, "lstRecords");
            list->setCurrentIndex(list->model()->index(0, 0));
            // The double click on the first line is the pick. That line is the record written
            // fourth, which is why the card's position label reads 4.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        });
        QTest::mouseClick(due, Qt::LeftButton);
        QVERIFY(fx.screens->workers->isVisible());
        QCOMPARE(fx.screens->workers->positionLabel()->text(), QString("4"));   // Bianchi, first in the list

        // Counted afresh each time the menu comes back; a missing archive is not created.
        QFile::remove(fx.path("Dipendenti.pro"));
        fx.screens->workers->close();
        QVERIFY(menu->isVisible());
        QTRY_COMPARE(due->text(), QString("Nessun contratto in scadenza o scaduto"));
        // Counting must not create the archive as a side effect.
        QVERIFY(!QFile::exists(fx.path("Dipendenti.pro")));

        // An archive that cannot be read is said, not taken for an empty one.
        QVERIFY(QDir(fx.dir.path()).mkdir("Dipendenti.pro"));
        fx.screens->workers->open();
        fx.screens->workers->close();
        QTRY_COMPARE(due->text(), QString("Contratti in scadenza o scaduti: l'archivio dei lavoratori non è leggibile"));
    }

    void datePickerWritesTaggedBox()
    {
        ScreenFixture fx;
        // The target is registered under the tag "turni"; the picker writes only into the box
        // whose tag matches its own label.
        QLineEdit target;
        CalendarDialog::registerTarget("turni", &target);
        CalendarDialog picker;
        // The picker opens on a date taken from the fixture.
        QCOMPARE(picker.calendar()->selectedDate(), QDate(2017, 6, 15));
        picker.calendar()->setSelectedDate(QDate(2017, 3, 5));
        picker.tagLabel()->setText("turni ");   // compared exactly: no match
        picker.show();
        ScreenFixture::click(&picker, "btnImportaData");
        // With no match, nothing is written and the picker stays open.
        QVERIFY(target.text().isEmpty());
        QVERIFY(picker.isVisible());
        picker.tagLabel()->setText("turni");
        ScreenFixture::click(&picker, "btnImportaData");
        // The date is written day first, zero-padded, with slashes, and the picker closes.
        QCOMPARE(target.text(), QString("05/03/2017"));
        QVERIFY(!picker.isVisible());
    }
};

QTEST_MAIN(TestMenus)
#include "TestMenus.moc"
