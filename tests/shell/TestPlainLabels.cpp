/*
 * Checks that text the user typed or named reaches three labels as plain text, so markup is shown
 * literally and not rendered. The three places are the search over every archive, the main menu's
 * data-folder label and the heading of the pay summary. Each row builds the screen that fills its
 * label, and all three checks read the label through shown().
 */
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/SearchEverywhereScreen.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "worklog/WorkRecord.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
// The text a label puts on the screen: markup would be read as such and lost.
QString shown(QLabel *label)
{
    // The accessible name is the label's displayed text. If "<b>&amp;" were read as rich text, the
    // tags would vanish and the entity would become "&", so an exact match proves the text stayed
    // plain.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
    return a ? a->text(QAccessible::Name) : QString();
}

void choose(QWidget *screen, const char *name, const QString &item)
{
    auto *c = ScreenFixture::child<QComboBox>(screen, name);
    // findText gives -1 for an item that is not in the list, and setCurrentIndex(-1) then leaves
    // the combo with no selection.
    c->setCurrentIndex(c->findText(item));
}
}

// What the user typed or named is shown as written, never read as markup.
class TestPlainLabels : public QObject
{
    Q_OBJECT

private slots:
    void userTextIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");   // the whole label, or a part of it
        // This string holds both a tag and an entity, so rendering it as rich text would change it
        // visibly.
        const QString markup = "<b>&amp;";
        QTest::newRow("the search over every archive, the text searched")
            << "search"
            << "Il testo \"" + markup + "\" non compare in nessuna scheda.";
        QTest::newRow("the main menu, a data folder's name") << "menu"
                                                             << "/" + markup;
        // This row's label holds nothing but the typed text, so an exact match is expected.
        QTest::newRow("the pay summary, the codice fiscale typed") << "pay" << markup;
    }
    void userTextIsShownAsWritten()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        ScreenFixture fx;
        QLabel *label = nullptr;
        if (where == "search") {
            SearchEverywhereScreen screen;
            ScreenFixture::child<QLineEdit>(&screen, "txtTesto")->setText("<b>&amp;");
            screen.search();
            label = ScreenFixture::child<QLabel>(&screen, "lblNota");
            QCOMPARE(shown(label), expected);
            return;
        }
        if (where == "menu") {
            const QString folder = fx.dir.filePath("<b>&amp;");
            QVERIFY(QDir().mkpath(folder));
            // The folder name itself carries the markup; the menu label must show the folder's
            // path ending with it.
            ProgramFolder::set(folder);
            fx.screens->mainMenu->open();
            label = ScreenFixture::child<QLabel>(fx.screens->mainMenu, "lblCartellaDati");
        } else {
            // One work record dated in March gives the summary something to show for the 1 to 31
            // March range chosen below.
            QVERIFY(RecordFiles::write(fx.path("2017.lav"),
                                       {RecordFiles::make(WorkRecord::layout(), {{"Data", "01/03/2017"}, {"TotDovuto", "1,00"}})}));
            fx.screens->mainMenu->open();
            ScreenFixture::click(fx.screens->mainMenu, "btnCompensi");
            ScreenFixture::click(fx.screens->paymentsMenu, "btnRiepiloghi");
            QWidget *setup = fx.screens->paySummarySetup;
            ScreenFixture::child<QLineEdit>(setup, "txtTipologia")->setText("<b>&amp;");
            choose(setup, "txtGiornoInizio", "01");
            choose(setup, "txtMeseInizio", "Marzo");
            choose(setup, "txtGiornoFine", "31");
            choose(setup, "txtMeseFine", "Marzo");
            QString heading;
            // The timer runs inside the summary dialog's event loop, reads its heading and then
            // rejects the dialog, so the click returns.
            QTimer::singleShot(0, [&heading] {
                auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                heading = shown(ScreenFixture::child<QLabel>(d, "titTipologia"));
                d->reject();
            });
            ScreenFixture::click(setup, "btnVisualizza");
            QCOMPARE(heading, expected);
            return;
        }
        // Only the menu row gets here; the other rows return early. Its label holds more than the
        // folder, so containment is checked, and the label text is printed on failure.
        QVERIFY2(shown(label).contains(expected), qPrintable(shown(label)));
    }
};

QTEST_MAIN(TestPlainLabels)
#include "TestPlainLabels.moc"
