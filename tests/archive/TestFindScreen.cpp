/*
 * Drives FindScreen through its own widgets, as a user would. Each test sets up a ScreenFixture,
 * writes worker cards to the archive file, builds a screen from the same definition, and then
 * clicks or presses keys on it. The tests check the search that replaces panAvvio with
 * panContainer and fills lstRecords, Enter moving between filters, the in-list search through
 * txtTrova and btnTrova, handing picked records to a PickAction, and the notice for an archive
 * that cannot be read. Messages are checked through Dialogs::Test.
 */
#include "archive/FindScreen.h"
#include "archive/ResultList.h"
#include "archive/ResultPanel.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerRecord.h"

#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Passed by address in every definition, so all screens built from it share this one text.
QString remembered;

// A find screen over the worker archive with two filters, the surname in a 12-wide column.
FindDefinition definition()
{
    // The line format pads the surname to 12 columns and then adds "  Note: " and the note. For
    // example, "Bianchi" becomes "Bianchi" plus five blanks plus "  Note: ", which is the line the
    // first test expects. The archive path comes from a lambda, so it is resolved through
    // ProgramFolder when the screen asks for it.
    return {QStringLiteral("TfrmTrovaProva"), QStringLiteral(" Trova prova"), &WorkerRecord::layout(), [] { return ProgramFolder::file("Dipendenti.pro"); }, {{"txtCognome", "Cognome:", "Cognome"}, {"txtNote", "Note:", "Note"}}, Find::columnLine(WorkerRecord::layout(), {{QString(), {"Cognome"}, 12}, {"  Note: ", {"Note"}, 0}}), QStringLiteral("Riepilogo prova"), &remembered};
}

// QVERIFY inside a void helper only returns from the helper, so a failed write lets the calling
// test carry on.
void writeWorkers(const QList<RecordFiles::Fields> &cards)
{
    QList<Record> records;
    for (const auto &c : cards)
        records << RecordFiles::make(WorkerRecord::layout(), c);
    QVERIFY(RecordFiles::write(ProgramFolder::file("Dipendenti.pro"), records));
}

// T defaults to QWidget, enough for visibility checks and clicks.
template <class T = QWidget>
T *in(QWidget *w, const char *name)
{
    return ScreenFixture::child<T>(w, name);
}

void search(FindScreen &screen) { QTest::mouseClick(in(&screen, "btnCerca"), Qt::LeftButton); }

void pickRow(ResultList *list, int row)
{
    // The row is selected first, then double-clicked at the centre of its first cell, so the
    // double click lands on that exact row.
    list->selectRow(row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
}
}

class TestFindScreen : public QObject
{
    Q_OBJECT
private slots:
    void searchListsSortedLinesOnTheResultPanel()
    {
        ScreenFixture fx;
        // Mixed case on purpose: the expected order Bianchi, Grossi, rossi shows the sort ignores
        // case.
        writeWorkers({{{"Cognome", "rossi"}}, {{"Cognome", "Bianchi"}}, {{"Cognome", "Grossi"}}});
        FindScreen screen(definition());
        screen.show();
        ScreenFixture::activate(&screen);
        // Its designed size, cut to the screen (the test screen is 800 x 600) with room for a frame.
        const QSize room = screen.screen()->availableGeometry().size() - QSize(16, 40);
        // With the full 800 x 600 available, room is 784 x 560, so the designed 862 x 560 is cut
        // to 784 x 560.
        QCOMPARE(screen.size(), QSize(862, 560).boundedTo(room));
        QVERIFY(screen.frameGeometry().left() >= screen.screen()->availableGeometry().left());
        QVERIFY(in(&screen, "panAvvio")->isVisible());
        QVERIFY(!in(&screen, "panContainer")->isVisible());
        QVERIFY(!in(&screen, "lblAttendere")->isVisible());
        // Before any search the count reads zero and uses a different wording from the one shown
        // after a search.
        QCOMPARE(in<QLabel>(&screen, "lblTrovate")->text(), QString("Il presente elenco contiene 0 schede."));

        // The wait label must already show while the button is held down; the search itself runs
        // on release.
        QTest::mousePress(in(&screen, "btnCerca"), Qt::LeftButton);
        QVERIFY(in(&screen, "lblAttendere")->isVisible());
        QTest::mouseRelease(in(&screen, "btnCerca"), Qt::LeftButton);

        QVERIFY(!in(&screen, "panAvvio")->isVisible());
        QVERIFY(in(&screen, "panContainer")->isVisible());
        // lblConta counts the filters in use: 0 here with none, 1 below with one non-blank box.
        QCOMPARE(in<QLabel>(&screen, "lblConta")->text(), QString("0"));
        QCOMPARE(in<QLabel>(&screen, "lblTrovate")->text(), QString("Il presente riepilogo contiene 3 schede."));
        QCOMPARE(in<ResultList>(&screen, "lstRecords")->lines(),
                 (QStringList{"Bianchi       Note: ", "Grossi        Note: ", "rossi         Note: "}));
        // The filled list takes the focus on its first line: arrows and Enter work at once.
        QCOMPARE(QApplication::focusWidget(), in(&screen, "lstRecords"));
        QCOMPARE(in<ResultList>(&screen, "lstRecords")->selectedRow(), 0);

        FindScreen filtered(definition());
        filtered.show();
        filtered.filterBox(0)->setText("ROSS");
        filtered.filterBox(1)->setText("   ");   // blanks only: not counted
        search(filtered);
        QCOMPARE(in<QLabel>(&filtered, "lblConta")->text(), QString("1"));
        // "ROSS" matches both "rossi" and "Grossi", so a filter matches any part of the field,
        // ignoring case.
        QCOMPARE(in<QLabel>(&filtered, "lblTrovate")->text(), QString("Il presente riepilogo contiene 2 schede."));
    }

    void enterWalksTheFilters()
    {
        ScreenFixture fx;
        FindScreen screen(definition());
        screen.show();
        ScreenFixture::activate(&screen);
        QCOMPARE(QApplication::focusWidget(), screen.filterBox(0));
        QVERIFY(in(&screen, "effCognome")->isVisible());
        QTest::keyClick(screen.filterBox(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.filterBox(1));
        // Enter on the last filter wraps back to the first.
        QTest::keyClick(screen.filterBox(1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.filterBox(0));
        QVERIFY(!in(&screen, "panContainer")->isVisible());   // Enter never searches
    }

    void inListSearchWrapsAndIsForgottenOnShow()
    {
        ScreenFixture fx;
        // Only cards 2 (Bxx) and 5 (Exx) contain "xx".
        writeWorkers({{{"Cognome", "Aa"}}, {{"Cognome", "Bxx"}}, {{"Cognome", "Cc"}}, {{"Cognome", "Dd"}}, {{"Cognome", "Exx"}}, {{"Cognome", "Ff"}}});
        FindScreen screen(definition());
        screen.show();
        search(screen);
        auto *list = in<ResultList>(&screen, "lstRecords");
        auto *text = in<QLineEdit>(&screen, "txtTrova");
        QWidget *find = in(&screen, "btnTrova");
        const auto press = [&] {
            QTest::mouseClick(find, Qt::LeftButton);
            return list->selectedRow() + 1;   // 1-based, as the user counts lines
        };
        text->setText("XX");
        // Upper-case "XX" still finds "Bxx": the in-list search ignores case.
        QCOMPARE(press(), 2);
        QCOMPARE(press(), 5);
        QCOMPARE(press(), 2);
        text->setText("f");   // a new text starts again from the first line
        QCOMPARE(press(), 6);
        text->setText("a");
        QCOMPARE(press(), 1);
        QCOMPARE(press(), 1);   // the only line: the search comes back to it
        text->setText("zz");
        QCOMPARE(press(), 1);   // not found: the selection stays
        text->clear();
        QCOMPARE(press(), 1);   // empty text never matches
        // Not even the failed or empty searches raised a message.
        QVERIFY(Dialogs::Test::shown().isEmpty());

        // Enter in the search box moves to "Trova" without pressing it.
        ScreenFixture::activate(&screen);
        text->setFocus();
        text->setText("xx");
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), find);
        QCOMPARE(list->selectedRow() + 1, 1);
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(list->selectedRow() + 1, 2);
        screen.close();
        QCOMPARE(list->count(), 0);   // closing empties the list

        // The remembered text belongs to the class and is emptied when a screen is shown.
        FindScreen again(definition());
        again.show();
        search(again);
        in<QLineEdit>(&again, "txtTrova")->setText("xx");
        QTest::mouseClick(in(&again, "btnTrova"), Qt::LeftButton);
        QCOMPARE(in<ResultList>(&again, "lstRecords")->selectedRow() + 1, 2);
    }

    void inListSearchOnAnEmptyList()
    {
        ScreenFixture fx;
        FindScreen screen(definition());
        screen.show();
        search(screen);
        // No archive was written, so the search finds nothing.
        QCOMPARE(in<QLabel>(&screen, "lblTrovate")->text(), QString("Il presente riepilogo contiene 0 schede."));
        in<QLineEdit>(&screen, "txtTrova")->setText("x");
        QTest::mouseClick(in(&screen, "btnTrova"), Qt::LeftButton);
        // On an empty list the search gives a notice instead of keeping quiet as it does for text
        // that is not found.
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        QCOMPARE(Dialogs::Test::last().text, QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
    }

    void pickHandsOverEqualRecordsAndCloses()
    {
        ScreenFixture fx;
        // The surname column is 12 wide: records 1 and 3 give the same line.
        writeWorkers({{{"Cognome", "Mastrolorenzo Uno"}, {"Email", "a"}}, {{"Cognome", "Bianchi"}}, {{"Cognome", "Mastrolorenzo Due"}, {"Email", "b"}}});
        QList<QPair<qint64, QString>> handed;
        const PickAction hand = [&](const Record &r, qint64 n) { handed.append({n, r.get("Email")}); };

        FindScreen screen(definition());
        // The mode has blanks around it, and the pick action is still used.
        screen.setMode("  prova ");
        screen.setPickAction(hand);
        screen.show();
        search(screen);
        auto *list = in<ResultList>(&screen, "lstRecords");
        QCOMPARE(list->lines().at(1), list->lines().at(2));
        pickRow(list, 2);
        // Picking the line hands over every record whose line equals it, in file order, with
        // 1-based record numbers: 1 and 3, not record 2 (Bianchi).
        QCOMPARE(handed, (QList<QPair<qint64, QString>>{{1, "a"}, {3, "b"}}));
        QVERIFY(!screen.isVisible());
        // A pick closes the screen as accepted and empties the list.
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        QCOMPARE(list->count(), 0);

        // No line selected, or no one to hand it to: the screen just closes.
        handed.clear();
        for (const char *mode : {"prova", "sconosciuto"}) {
            FindScreen other(definition());
            other.setMode(mode);
            if (QByteArray(mode) == "prova")
                other.setPickAction(hand);
            other.show();
            search(other);
            auto *l = in<ResultList>(&other, "lstRecords");
            if (QByteArray(mode) == "prova") {
                l->clearSelection();
                // A double click near the bottom of the viewport, below the three rows, picks no
                // line.
                QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, l->viewport()->height() - 3));
            } else {
                pickRow(l, 0);
            }
            // Both cases close the screen: no line selected, or a mode with no pick action set.
            QVERIFY(!other.isVisible());
        }
        QVERIFY(handed.isEmpty());
        QVERIFY(Dialogs::Test::shown().isEmpty());
    }

    void unreadableArchiveKeepsTheFilters()
    {
        ScreenFixture fx;
        // A directory where the archive file should be makes the archive unreadable.
        QVERIFY(QDir(fx.dir.path()).mkdir("Dipendenti.pro"));
        FindScreen screen(definition());
        screen.show();
        search(screen);
        // Exactly one message, so the failure is not reported twice.
        QCOMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        QCOMPARE(Dialogs::Test::last().text, Dialogs::archiveAccessText());
        // Told with the ordinary pointer, and the pointer stays ordinary afterwards.
        QVERIFY(!Dialogs::Test::last().waitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The screen stays on its start panel, with the filters still there to change and try
        // again.
        QVERIFY(in(&screen, "panAvvio")->isVisible());
        QVERIFY(!in(&screen, "lblAttendere")->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need before the tests run.
QTEST_MAIN(TestFindScreen)
#include "TestFindScreen.moc"
