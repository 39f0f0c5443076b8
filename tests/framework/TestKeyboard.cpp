/*
 * Drives the program's screens and shared widgets with simulated keys and pastes, checking what a
 * keyboard-only user meets. It covers how amount and digit boxes filter typed keys and judge
 * pasted text on leaving, and how Enter moves focus and presses buttons. It also covers how the
 * calendar picker, result lists and check dialogs answer keys, and whether focus comes back and is
 * shown. Most tests build a small window, set up boxes with Box::setup and make the window active
 * through ScreenFixture::activate so keys reach the focus widget, then compare texts, focus and
 * visibility. Tests that open a modal dialog act from a zero-delay timer, because the opening call
 * returns only once the dialog closes.
 */
#include "framework/CalendarDialog.h"
#include "archive/ResultPanel.h"
#include "checks/CheckDialog.h"
#include "compensation/WorkLogFixture.h"
#include "framework/BoxBehaviour.h"
#include "framework/Clock.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/ScreenFixture.h"
#include "worklog/WorkCardScreen.h"

#include <QCalendarWidget>
#include <QVBoxLayout>
#include <QDialog>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {
// Stands for a window manager that keeps the focus when a window closes.
class KeepsFocusOnClose : public QObject
{
public:
    using QObject::QObject;
    // Clears the active window as the watched dialog hides, so no window is active afterwards.
    // Returning false lets the dialog still handle its Hide event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the parent's own Hide counts: the filter is installed on the same dialog that owns
        // it.
        if (event->type() == QEvent::Hide && watched == parent())
            QApplication::setActiveWindow(nullptr);
        return false;
    }
};
}

// What a keyboard user and a user who pastes meet on every screen.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the box's key set, its decimals, the pasted text, the text expected once
    // focus leaves, and the note expected beside the box.
    void pastedTextIsJudgedOnLeaving_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("note");   // the line beside the box; empty: none shown
        // Keys travel through the data table as ints and are turned back with Box::Keys(keys) in
        // the test.
        const int A = int(Box::Keys::Amount), D = int(Box::Keys::Digits);
        QTest::newRow("letters") << A << 4 << "abc"
                                 << "0,00"
                                 << "\"abc\" non è un importo: vale 0,00";
        // A point followed by one or two digits is read as the decimal comma. Followed by three
        // digits (1.234) it is a thousands point. With four digits after it (1.2345) it fits
        // neither, so the paste is refused.
        QTest::newRow("point before two digits is the comma") << A << 4 << "12.50"
                                                              << "12,50"
                                                              << "";
        QTest::newRow("point before one digit is the comma") << A << 2 << "12.5"
                                                             << "12,50"
                                                             << "";
        QTest::newRow("blanks around") << A << 2 << " 7,5 "
                                       << "7,50"
                                       << "";
        QTest::newRow("thousands points beside a comma") << A << 2 << "12.500,50"
                                                         << "12500,50"
                                                         << "";
        // Trace: 1.234.567,8 loses both thousands points, giving 1234567, and its one decimal is
        // padded to 80.
        QTest::newRow("two thousands points") << A << 4 << "1.234.567,8"
                                              << "1234567,80"
                                              << "";
        QTest::newRow("thousands point alone") << A << 2 << "1.234"
                                               << "1234,00"
                                               << "";
        QTest::newRow("point before four digits") << A << 2 << "1.2345"
                                                  << "0,00"
                                                  << "\"1.2345\" non è un importo: vale 0,00";
        // Two commas make no amount, so the box falls back to 0,00 and the note names the pasted
        // text.
        QTest::newRow("two commas") << A << 2 << "1,2,3"
                                    << "0,00"
                                    << "\"1,2,3\" non è un importo: vale 0,00";
        // Blanks alone count as empty: 0,00 with no note, unlike letters.
        QTest::newRow("empty box says nothing") << A << 2 << "  "
                                                << "0,00"
                                                << "";
        // Fifteen digits are as many as a paste brings in under the maximum length of 15 set
        // below, and the row expects them kept whole with ,00 added.
        QTest::newRow("fifteen digits keep their decimals") << A << 4 << "123456789012345"
                                                            << "123456789012345,00"
                                                            << "";
        // The row expects 10,55 from 10,555 with two decimals, not 10,56.
        QTest::newRow("rounded") << A << 2 << "10,555"
                                 << "10,55"
                                 << "";
        // Pasted text passes the Digits filter with its letter, so the check, not the box, judges
        // it; the Partita IVA test below relies on this.
        QTest::newRow("digits box keeps a letter for the checks") << D << -1 << "1111111015A"
                                                                  << "1111111015A"
                                                                  << "";
    }
    void pastedTextIsJudgedOnLeaving()
    {
        QFETCH(int, keys);
        QFETCH(int, decimals);
        QFETCH(QString, pasted);
        QFETCH(QString, left);
        QFETCH(QString, note);
        QWidget window;
        auto *line = new QHBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        // The note label is looked up as "nota" plus this object name, so the name ties the label
        // to the box.
        box->setObjectName("txtCosto");
        box->setMaxLength(15);
        auto *other = new QLineEdit(&window);
        line->addWidget(box);
        line->addWidget(other);
        Box::setup(box, {.keys = Box::Keys(keys), .amountDecimals = decimals});
        window.show();
        ScreenFixture::activate(&window);
        box->setFocus();
        // A starting text, fully selected next, so the paste replaces it rather than adding to it.
        box->setText("5,00");
        box->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        box->paste();
        // Right after the paste the text is only cut to 15 characters: pasted text is judged when
        // the box is left.
        QCOMPARE(box->text(), pasted.left(15));
        // Moving the focus away triggers the judgement.
        other->setFocus();
        QCOMPARE(box->text(), left);
        auto *shown = window.findChild<QLabel *>("notatxtCosto");
        // A missing or hidden label both count as no note, matching an empty note column.
        QCOMPARE(shown && shown->isVisible() ? shown->text() : QString(), note);
        if (!note.isEmpty()) {
            // Beside the box, and gone as soon as the box is typed in again.
            QCOMPARE(line->indexOf(shown), line->indexOf(box) + 1);
            box->setFocus();
            // One typed digit is enough to hide the note.
            QTest::keyClick(box, Qt::Key_5);
            QVERIFY(!shown->isVisible());
        }
    }

    // A text longer than its box shows its beginning once the box is left.
    void leftBoxShowsItsBeginning()
    {
        QWidget window;
        auto *line = new QHBoxLayout(&window);
        auto *cell = new QLineEdit(&window), *other = new QLineEdit(&window);
        // 60 pixels is narrower than the typed text, so the box has to scroll.
        cell->setFixedWidth(60);
        line->addWidget(cell);
        line->addWidget(other);
        Box::setup(cell);
        window.show();
        ScreenFixture::activate(&window);
        cell->setFocus();
        QTest::keyClicks(cell, "Rossi A., Bianchi L., Dell'Acqua N.");
        // The 35 typed characters leave the cursor at the end.
        QCOMPARE(cell->cursorPosition(), 35);
        QTest::keyClick(cell, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), other);
        // Leaving by Tab moves the cursor to 0, which brings the text's start back into view.
        QCOMPARE(cell->cursorPosition(), 0);
    }

    // Italians type thousands with a point: a typed point has no effect, so 12.500,50 is 12500,50.
    void typedKeysStillFiltered()
    {
        QWidget window;
        auto *amount = new QLineEdit(&window);
        auto *digits = new QLineEdit(&window);
        Box::setup(amount, {.keys = Box::Keys::Amount, .amountDecimals = 2});
        Box::setup(digits, {.keys = Box::Keys::Digits});
        window.show();
        ScreenFixture::activate(&window);
        amount->setFocus();
        // Only digits survive here: the letters, the minus and the point are dropped, giving 125.
        QTest::keyClicks(amount, "1a2-.5e");
        QCOMPARE(amount->text(), QString("125"));
        amount->clear();
        // Each typed point is dropped while the comma stays, so the box reads 12500,50.
        QTest::keyClicks(amount, "12.500,50");
        // The keypad point, sent with KeypadModifier, is dropped as well.
        QTest::keyClick(amount, Qt::Key_Period, Qt::KeypadModifier);
        QCOMPARE(amount->text(), QString("12500,50"));
        digits->setFocus();
        // The amount already has its two decimals, so leaving the box leaves it as it is.
        QCOMPARE(amount->text(), QString("12500,50"));
        // Typed keys are filtered in a Digits box: the letter, the blank and the point go, keeping
        // 42, unlike the pasted letter kept above.
        QTest::keyClicks(digits, "4x .2");
        QCOMPARE(digits->text(), QString("42"));
    }

    // A pasted letter gets past the digits filter, so pressing the check button must reach the
    // check and end in exactly one warning.
    void partitaIvaCheckReachableWithPastedLetter()
    {
        ScreenFixture fx;
        CheckDialog screen(CheckDialog::Kind::PartitaIva);
        screen.show();
        ScreenFixture::activate(&screen);
        screen.box()->setFocus();
        QGuiApplication::clipboard()->setText("1111111015A");
        screen.box()->paste();
        ScreenFixture::click(&screen, "btnControlla");
        QCOMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
    }

    // Enter that lands on a button shows the focus there, and Enter again presses it.
    void enterPressesTheFocusedButton()
    {
        ScreenFixture fx;
        ScreenRegistry &s = *fx.screens;
        s.workLogMenu->open();
        ScreenFixture::activate(s.workLogMenu);
        auto *year = ScreenFixture::child<QLineEdit>(s.workLogMenu, "txtAnnoPreventivi");
        auto *open = ScreenFixture::child<QPushButton>(s.workLogMenu, "btnApriPreventivi");
        // Focus is given as by the mouse and the keyboard-focus attribute is cleared, so the test
        // can see Enter itself turn that attribute on.
        year->setFocus(Qt::MouseFocusReason);
        s.workLogMenu->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(year, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), open);
        QVERIFY(s.workLogMenu->testAttribute(Qt::WA_KeyboardFocusChange));   // the style frames it
        QTest::keyClick(open, Qt::Key_Return);
        // Enter on the focused button opens the work log, whose label names 2017.lav in the
        // fixture's folder.
        QVERIFY(s.workLog->isVisible());
        QCOMPARE(ScreenFixture::child<QLabel>(s.workLog, "lblFile")->text(), fx.path("2017.lav"));

        ScreenFixture::activate(s.workLog);
        auto *activity = ScreenFixture::child<QLineEdit>(s.workLog, "txtAttivita");
        // Hours 08 to 12 give the calculation something to show: 12 - 8 = 4.
        ScreenFixture::child<QComboBox>(s.workLog, "txtDaOre")->setCurrentText("08");
        ScreenFixture::child<QComboBox>(s.workLog, "txtAOre")->setCurrentText("12");
        activity->setFocus();
        // Enter in the activity box moves the focus to the hours button without pressing anything.
        QTest::keyClick(activity, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("btnCalcolaOre"));
        // Keypad Enter, with KeypadModifier, presses the focused button just as Return does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(ScreenFixture::child<QLineEdit>(s.workLog, "txtTotOre")->text(), QString("4"));
    }

    // The pay summary set up and shown without the mouse: lists open and move by keyboard,
    // typed characters stay out of them, Enter goes on to the command and presses it.
    void paySummaryByKeyboardAlone()
    {
        ScreenFixture fx;
        // Two cards, on 10 January and 10 February, so a range ending on 1 February holds only the
        // first.
        QVERIFY(writeLog(fx.path("2017.lav"), {{"10/01/2017", "40,00"}, {"10/02/2017", "60,00"}}));
        ScreenRegistry &s = *fx.screens;
        s.paySummarySetup->open();
        ScreenFixture::activate(s.paySummarySetup);
        const auto key = [](int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); };
        // The setup screen opens with the focus already on the type list.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtTipologia"));
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtGiornoInizio"));
        // Typed characters are kept out of the list: after 05, the day list still has no text
        // shown.
        QTest::keyClicks(QApplication::focusWidget(), "05");
        QCOMPARE(ScreenFixture::child<QComboBox>(s.paySummarySetup, "txtGiornoInizio")->currentText(), QString());
        key(Qt::Key_Down);   // 01
        key(Qt::Key_Return);
        key(Qt::Key_Down);   // Gennaio
        key(Qt::Key_Return);
        key(Qt::Key_Down);   // 01
        key(Qt::Key_Return);
        // Two steps down from the start reach Febbraio for the end month.
        key(Qt::Key_Down);
        key(Qt::Key_Down);   // Febbraio
        QCOMPARE(ScreenFixture::child<QComboBox>(s.paySummarySetup, "txtMeseFine")->currentText(), QString("Febbraio"));
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("btnVisualizza"));
        int lines = -1;
        // The summary opens as a modal dialog, so its lines are counted from a timer that runs
        // inside the dialog's event loop. The dialog is then rejected, so the Return below comes
        // back.
        QTimer::singleShot(0, [&lines] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                lines = ScreenFixture::child<ResultList>(d, "lstRecords")->count();
                d->reject();
            }
        });
        key(Qt::Key_Return);
        QCOMPARE(lines, 1);   // 01/01 to 01/02: the January card
    }

    void calendarYearEnterOnlyMovesTheCalendar()
    {
        ScreenFixture fx;
        QLineEdit target;
        // The picker finds its target box by the text of its tag label, so the registered name and
        // the label text must match.
        CalendarDialog::registerTarget(QStringLiteral("prova"), &target);
        CalendarDialog picker;
        picker.tagLabel()->setText(QStringLiteral("prova"));
        picker.show();
        ScreenFixture::activate(&picker);
        // Clicks the year button of QCalendarWidget, by its Qt object name, which shows the
        // calendar's year spin box.
        ScreenFixture::click(picker.calendar(), "qt_calendar_yearbutton");
        auto *year = picker.calendar()->findChild<QSpinBox *>();
        QVERIFY(year && year->isVisible());
        year->selectAll();
        QTest::keyClicks(year, "2020");
        // Return in the year box only moves the calendar: the picker stays open and nothing
        // reaches the target.
        QTest::keyClick(year, Qt::Key_Return);
        QVERIFY(picker.isVisible());
        QVERIFY(target.text().isEmpty());
        QCOMPARE(picker.calendar()->yearShown(), 2020);
        // Importa then takes the date selected on the calendar.
        const QDate selected = picker.calendar()->selectedDate();
        // Importa closes the picker and writes the selected date as dd/MM/yyyy.
        ScreenFixture::click(&picker, "btnImportaData");
        QVERIFY(!picker.isVisible());
        QCOMPARE(target.text(), selected.toString("dd/MM/yyyy"));
    }

    // Enter on a highlighted day takes it; Esc leaves the box as it was.
    void calendarEnterTakesTheDay()
    {
        ScreenFixture fx;
        QLineEdit target;
        CalendarDialog::registerTarget(QStringLiteral("prova"), &target);
        // The same steps run for Escape and then for Return, each with a new picker. Escape must
        // leave the target empty before Return fills it.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            CalendarDialog picker;
            picker.tagLabel()->setText(QStringLiteral("prova"));
            picker.show();
            ScreenFixture::activate(&picker);
            auto *days = picker.calendar()->findChild<QAbstractItemView *>();
            QVERIFY(days);
            days->setFocus();
            // Right moves the selection one day on from Clock::today(), where the calendar starts.
            QTest::keyClick(days, Qt::Key_Right);
            const QDate next = Clock::today().addDays(1);
            QCOMPARE(picker.calendar()->selectedDate(), next);
            QTest::keyClick(days, key);
            QVERIFY(!picker.isVisible());
            QCOMPARE(target.text(), key == Qt::Key_Return ? next.toString("dd/MM/yyyy") : QString());
        }
    }

    // A picker-only date box: Tab and Shift+Tab leave it, a modifier alone does nothing, any
    // other key opens the picker.
    void dateBoxesLetTabThrough()
    {
        QWidget window;
        auto *line = new QHBoxLayout(&window);
        auto *before = new QLineEdit(&window), *date = new QLineEdit(&window), *after = new QLineEdit(&window);
        for (QLineEdit *e : {before, date, after})
            line->addWidget(e);
        int opened = 0;
        // The picker callback only counts its calls, so the test can see which keys opened it.
        Box::setup(date, {.picker = [&opened] { ++opened; }});
        window.show();
        ScreenFixture::activate(&window);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), date);
        for (const Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt})
            QTest::keyClick(date, modifier);
        QCOMPARE(opened, 0);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(opened, 0);
        date->setFocus();
        // A letter and F4 each open the picker once, giving 2.
        QTest::keyClick(date, Qt::Key_A);
        QTest::keyClick(date, Qt::Key_F4);
        QCOMPARE(opened, 2);
    }

    // A filled list has the focus on its first line; arrows move, Enter and Space pick as a
    // double-click does, and never press the dialog's default button.
    void resultLinesArePickedByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void resultLinesArePickedByKeyboard()
    {
        QFETCH(int, key);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *panel = new ResultPanel(QStringLiteral("Elenco"), nullptr, true, &dialog);
        layout->addWidget(panel);
        QStringList picked;
        connect(panel, &ResultPanel::picked, &dialog, [&picked](const QString &l) { picked << l; });
        panel->setLines(QStringList{"Bianchi", "Rossi", "Verdi"});
        dialog.show();
        ScreenFixture::activate(&dialog);
        panel->focusResults();
        QCOMPARE(QApplication::focusWidget(), panel->list());
        QCOMPARE(panel->list()->selectedRow(), 0);
        // Down, then the picking key, so the second line, Rossi, is picked.
        QTest::keyClick(panel->list(), Qt::Key_Down);
        QTest::keyClick(panel->list(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(picked, QStringList{"Rossi"});
        // The dialog stays open: the list kept the key, and no default button was pressed.
        QVERIFY(dialog.isVisible());

        // The in-list search that finds nothing says so, and the line goes when the text changes.
        panel->searchBox()->setText("Neri");
        // A search matching no line shows the note, naming the searched text.
        panel->findInList();
        auto *note = dialog.findChild<QLabel *>("lblNonTrovato");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("Nessuna riga dell'elenco contiene \"Neri\"."));
        // Changing the search text alone hides the note.
        panel->searchBox()->setText("Ver");
        QVERIFY(!note->isVisible());
        panel->findInList();
        QVERIFY(!note->isVisible());
        // "Ver" matches only Verdi, the third line, so row 2 is selected.
        QCOMPARE(panel->list()->selectedRow(), 2);
    }

    // A check screen closes itself once its answer has been read: the window that opened it is
    // active again, with the focus in the box it was in, even when the window manager kept
    // the focus meanwhile.
    void closedDialogGivesTheFocusBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // Each row opens one check kind with the given text.
        QTest::newRow("codice fiscale") << int(CheckDialog::Kind::CodiceFiscale) << "RSSMRA85T10A562S";
        QTest::newRow("partita IVA") << int(CheckDialog::Kind::PartitaIva) << "11111110158";
        QTest::newRow("IBAN") << int(CheckDialog::Kind::Iban) << "IT60X0542811101000000123456";
        QTest::newRow("card") << int(CheckDialog::Kind::CardNumber) << "4111111111111111";
    }
    void closedDialogGivesTheFocusBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        ScreenFixture fx;
        QWidget owner;
        auto *layout = new QVBoxLayout(&owner);
        auto *first = new QLineEdit(&owner);
        auto *second = new QLineEdit(&owner);
        layout->addWidget(first);
        layout->addWidget(second);
        owner.show();
        ScreenFixture::activate(&owner);
        second->setFocus();
        bool answered = false;
        // CheckDialogs::open returns only when the dialog closes, so the dialog is driven from
        // this zero-delay timer, which runs in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Owned by the dialog, and leaves no window active as it hides, so the focus must be
            // handed back by the code under test.
            d->installEventFilter(new KeepsFocusOnClose(d));
            ScreenFixture::activate(d);
            auto *box = d->findChild<QLineEdit *>();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);                           // to "Controlla"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // pressed
            // A dialog that did not close by itself is rejected, so open() returns and the checks
            // below can fail.
            answered = !d->isVisible();
            if (!answered)
                d->reject();
        });
        CheckDialogs::open(CheckDialog::Kind(kind), &owner, text);
        QVERIFY(answered);
        QCOMPARE(Dialogs::Test::shown().size(), 1);
        // QTRY_COMPARE waits, since the owner may become active again only after open() has
        // returned.
        QTRY_COMPARE(QApplication::activeWindow(), &owner);
        // The focus is back in second, the box that had it before the dialog opened.
        QCOMPARE(QApplication::focusWidget(), second);
    }

    // A window shows its focus from the moment it opens, before any key is pressed.
    void focusShownFromTheStart()
    {
        ScreenFixture fx;
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *button = new QPushButton(QStringLiteral("Stampa"), &dialog);
        layout->addWidget(button);
        // The focus is set before show, so no key has yet been pressed in the window.
        button->setFocus();
        dialog.show();
        ScreenFixture::activate(&dialog);
        QStyleOptionButton option;
        option.initFrom(button);
        QVERIFY(option.state & QStyle::State_HasFocus);
        // The keyboard-focus state is what lets the style frame the focused button, and it must be
        // set from the start.
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
    }

    // Lines wider than the list move sideways by keys: Right and Ctrl+Right a little and a
    // lot, End to the end of the selected line, Home back; Ctrl+End and Ctrl+Home still go to
    // the last and first line.
    void wideLinesMoveSideways()
    {
        ScreenFixture fx;
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *panel = new ResultPanel(QStringLiteral("Elenco"), nullptr, true, &dialog);
        layout->addWidget(panel);
        // 500 pixels is less than the 150-character first line, so the list must scroll sideways.
        dialog.resize(500, 400);
        panel->setLines(QStringList{"Bianchi " + QString(150, 'b') + " fine", "Rossi", "Verdi"});
        dialog.show();
        ScreenFixture::activate(&dialog);
        panel->focusResults();
        ResultList *list = panel->list();
        QScrollBar *bar = list->horizontalScrollBar();
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(list, Qt::Key_Right);
        // One Right press gives the size of a small step, in pixels.
        const int step = bar->value();
        QVERIFY(step > 0);
        QTest::keyClick(list, Qt::Key_Right, Qt::ControlModifier);
        // Ctrl+Right moves more than two small steps.
        QVERIFY(bar->value() > 2 * step);
        QTest::keyClick(list, Qt::Key_Left);
        // Home brings the scroll back to 0, even after a Left press.
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(list, Qt::Key_End);
        const QFontMetrics metrics(list->font());
        // The first line's width in the list's font is where its end lies.
        const int end = metrics.horizontalAdvance(list->line(0));
        QVERIFY(bar->value() > 0);
        QVERIFY(end - bar->value() <= list->viewport()->width());      // the end in view
        QVERIFY(end - bar->value() > list->viewport()->width() / 2);   // at the right edge
        QCOMPARE(list->selectedRow(), 0);
        // The whole line can be read under the list while it does not fit.
        auto *whole = dialog.findChild<QLabel *>("lblRigaIntera");
        QVERIFY(whole && whole->isVisible());
        QVERIFY(whole->text().endsWith(" fine"));
        // Ctrl+End selects the last line, which fits, so the whole-line label hides.
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(list->selectedRow(), 2);
        QVERIFY(!whole->isVisible());
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(list->selectedRow(), 0);
    }

    // "Trova" with an empty box asks for a text; Enter in another box of the window that
    // holds the list never presses "Trova".
    void inListSearchAsksForText()
    {
        ScreenFixture fx;
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *own = new QLineEdit(&dialog);
        int searched = 0;
        // The window's own box answers Return itself; the count shows Return reached it once and
        // was not taken by the panel's Trova.
        connect(own, &QLineEdit::returnPressed, &dialog, [&searched] { ++searched; });
        layout->addWidget(own);
        auto *panel = new ResultPanel(QStringLiteral("Elenco"), nullptr, true, &dialog);
        layout->addWidget(panel);
        dialog.show();
        ScreenFixture::activate(&dialog);
        own->setFocus();
        QTest::keyClick(own, Qt::Key_Return);
        QCOMPARE(searched, 1);
        QVERIFY(Dialogs::Test::shown().isEmpty());   // no "Ricerca non applicabile"
        QVERIFY(dialog.isVisible());

        panel->setLines(QStringList{"Bianchi", "Rossi"});
        panel->searchBox()->clear();
        // With an empty search box, Trova answers in the note line rather than a message box and
        // puts the focus in the search box.
        ScreenFixture::click(&dialog, "btnTrova");
        auto *note = dialog.findChild<QLabel *>("lblNonTrovato");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QString("Scrivere nella casella il testo da cercare nell'elenco."));
        QCOMPARE(QApplication::focusWidget(), panel->searchBox());
        QVERIFY(Dialogs::Test::shown().isEmpty());
    }
};

// QTEST_MAIN creates a full QApplication, which these widget tests need.
QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
