/*
 * Checks the search over every archive from the main menu. Ctrl+F focuses the search box and Enter
 * opens the result dialog, and the tests use that path with the keyboard. They check the order of
 * the result lines, that the command-line search finds the same cards, and that Enter on a line
 * opens that card in its screen. They also check that the searched fields match the controls the
 * card screens show, and how a search text that is too short is reported. Modal::on runs its
 * callback on the next modal dialog that opens.
 */
#include "shell/MainMenu.h"
#include "archive/CardScreen.h"
#include "catalog/ArchiveKinds.h"
#include "shell/PaymentsMenu.h"
#include "catalog/SearchEverywhere.h"
#include "shell/YearMenu.h"
#include "support/CliRun.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkRecord.h"

#include <QLabel>
#include <QLineEdit>

// The search over every archive from the main menu, with the keyboard: Ctrl+F, the text,
// Enter; the lines in the order of the menu's archives, the newest year first; Enter on a
// line opens that card in its own screen.
class TestSearchEverywhereScreen : public QObject
{
    Q_OBJECT

    static QWidget *focus() { return QApplication::focusWidget(); }

private slots:
    void findsAndOpensWithTheKeyboard()
    {
        ScreenFixture fx;
        using RecordFiles::make;
        // Four of the five records contain the searched text, in a surname or in a note. The one
        // in the 2017 log is only in the note, and the remaining 2017 record does not match, so it
        // must be left out.
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"), {make(WorkerRecord::layout(), {{"Cognome", "Bianchi"}}),
                                                               make(WorkerRecord::layout(), {{"Cognome", "Rossi"}})}));
        QVERIFY(RecordFiles::write(fx.path("2016.lav"), {make(WorkRecord::layout(), {{"Cognome", "Rossi"}, {"Data", "01/02/2016"}})}));
        QVERIFY(RecordFiles::write(fx.path("2017.lav"), {make(WorkRecord::layout(), {{"Cognome", "Verdi"}}),
                                                         make(WorkRecord::layout(), {{"Note", "da Rossi"}, {"Data", "03/04/2017"}})}));
        fx.screens->mainMenu->open();
        ScreenFixture::activate(fx.screens->mainMenu);
        QTest::keyClick(focus(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(focus()->objectName(), QString("txtCercaOvunque"));
        QTest::keyClicks(focus(), "ross");

        QStringList shown;
        Modal::on([&shown](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmCercaOvunque"));
            ScreenFixture::activate(d);
            auto *list = ScreenFixture::child<ResultList>(d, "lstRecords");
            shown = list->lines();
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblTrovate")->text(), QString("Il presente riepilogo contiene 3 schede."));
            QCOMPARE(focus(), list);
            // Down moves from the first line to the second, the 2017 work card, and Return opens
            // it.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);   // the 2017 work card
        });
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(shown.size(), 3);
        // Workers come first, then the work log with its newest year first. The number after "n."
        // is the card's position in its own file.
        QVERIFY(shown[0].startsWith("Lavoratori             n. 2      Cognome"));
        QVERIFY(shown[1].startsWith("Registro lavori 2017   n. 2      Note"));
        QVERIFY(shown[2].startsWith("Registro lavori 2016   n. 1      Cognome"));
        // The same cards as the command line finds, each with its find line.
        const CliRun::Run run = CliRun::cli({"cerca", "ross", "--cartella", fx.dir.path()});
        QCOMPARE(run.code, 0);
        // Each command-line line is tab-separated. Its second field is the card number and its
        // fourth and later fields are the line that was found.
        const QStringList cli = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(cli.size(), shown.size());
        for (const QString &line : cli)
            QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                 [&](const QString &s) {
                                     // A dialog line matches when it has the same card number and
                                     // ends with the same found line, so each command-line hit
                                     // appears in the dialog.
                                     return s.contains(QString("n. %1 ").arg(line.section('\t', 1, 1)))
                                            && s.endsWith(line.section('\t', 3));
                                 }),
                     qPrintable(line));
        auto *works = qobject_cast<CardScreen *>(fx.screens->workLog);
        QVERIFY(works->isVisible());
        QCOMPARE(works->windowTitle(), QString(" Veltaro - Registrazione lavori anno 2017"));
        QCOMPARE(works->findChild<QLineEdit *>("txtNote")->text(), QString("da Rossi"));
        // The card opened from the list is the second record of the 2017 file, as its position
        // label shows.
        QCOMPARE(works->positionLabel()->text(), QString("2"));
    }

    // The search looks at what the cards show: every field has its control on its card
    // screen, but for the few no screen shows, which have none.
    void searchedFieldsAreThoseTheScreensShow()
    {
        ScreenFixture fx;
        const QList<QPair<QString, ScreenWindow *>> kinds = {
            {"lavoratori", fx.screens->workers}, {"orari", fx.screens->schedules}, {"turni", fx.screens->dailyShifts}, {"settimanale", fx.screens->weeklyShifts}, {"progetti", fx.screens->projects}, {"lavori", fx.screens->workLog}};
        for (const auto &[kind, screen] : kinds) {
            // The screen's controls are built before the lookup, so findChild can see them.
            screen->ensureBuilt();
            const QStringList &unshown = ArchiveKinds::unshownFields(kind);
            for (const RecordLayout::Field &f : SearchEverywhere::kind(kind)->layout().fields()) {
                bool control = false;
                for (const char *prefix : {"txt", "chk", "lbl"})
                    control = control || screen->findChild<QWidget *>(prefix + f.name);
                // Each field must either have a control named with one of the three prefixes or be
                // listed as unshown, never both and never neither.
                QVERIFY2(control != unshown.contains(f.name), qPrintable(kind + " " + f.name));
            }
        }
    }

    // The shortest text is said under the menu's box; one letter opens no window.
    void tooShortIsSaidWhereTyped()
    {
        ScreenFixture fx;
        fx.screens->mainMenu->open();
        ScreenFixture::activate(fx.screens->mainMenu);
        QTest::keyClick(focus(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(focus(), "r");
        bool opened = false;
        // The timer reports whether a modal dialog opened; one letter must not open any.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                opened = true;
                d->close();
            }
        });
        QTest::keyClick(focus(), Qt::Key_Return);
        // The zero-delay timer runs here even when no modal loop has started.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(focus()->objectName(), QString("txtCercaOvunque"));
        auto *note = ScreenFixture::child<QLabel>(fx.screens->mainMenu, "lblCercaOvunque");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("Indicare almeno 2 caratteri da cercare."));

        // The window's own box says it too; Enter there searches and presses nothing else.
        QTest::keyClicks(focus(), "o");
        QStringList notes;
        Modal::on([&notes](QDialog *d) {
            ScreenFixture::activate(d);
            auto *box = ScreenFixture::child<QLineEdit>(d, "txtTesto");
            auto *note = ScreenFixture::child<QLabel>(d, "lblNota");
            notes << note->text();
            for (const char *typed : {"x", "xy"}) {
                box->setFocus();
                box->clear();
                QTest::keyClicks(box, typed);
                QTest::keyClick(box, Qt::Key_Return);
                notes << note->text();
            }
        });
        QTest::keyClick(focus(), Qt::Key_Return);
        // The dialog first reports the text from the menu box, then refuses the single letter,
        // then searches the two letters and reports that they were not found.
        QCOMPARE(notes, (QStringList{"Il testo \"ro\" non compare in nessuna scheda.",
                                     "Indicare almeno 2 caratteri da cercare.",
                                     "Il testo \"xy\" non compare in nessuna scheda."}));
        // All three notes were written into the label, and no message box was shown.
        QCOMPARE(Dialogs::Test::shown().size(), 0);
    }
};

QTEST_MAIN(TestSearchEverywhereScreen)
#include "TestSearchEverywhereScreen.moc"
