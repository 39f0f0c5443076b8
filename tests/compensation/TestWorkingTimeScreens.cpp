#include "archive/ResultList.h"
#include "compensation/WorkingTimeScreen.h"
#include "compensation/WorkingTimeSetupScreen.h"
#include "framework/Printing.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "worklog/WorkRecord.h"

#include <QLabel>
#include <QLineEdit>

namespace {

Record work(const QString &codFisc, const QString &data, const QString &from, const QString &to)
{
    return RecordFiles::make(WorkRecord::layout(), {{"Cognome", "Rossi"},
                                                    {"Nome", "Mario"},
                                                    {"CodFisc", codFisc},
                                                    {"Data", data},
                                                    {"DaOre", from.left(2)},
                                                    {"DaMin", from.right(2)},
                                                    {"AOre", to.left(2)},
                                                    {"AMin", to.right(2)},
                                                    {"Attivita", "Sorveglianza"}});
}

QLineEdit *box(QWidget *screen, const char *name) { return ScreenFixture::child<QLineEdit>(screen, name); }

// Empties the box with the keyboard and types text, as a user does.
void retype(QWidget *screen, const char *name, const QString &text)
{
    QLineEdit *b = box(screen, name);
    b->setFocus();
    b->setCursorPosition(int(b->text().size()));
    for (qsizetype i = b->text().size(); i > 0; --i)
        QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, text);
}

}

// The working-time check on the screens, driven by the keyboard: from the compensation menu
// to the set-up, the findings and the work card a finding names.
class TestWorkingTimeScreens : public QObject
{
    Q_OBJECT

private slots:
    void fromTheMenuToTheCardOfAFinding()
    {
        ScreenFixture fx;
        // Worker A: a night shift, a work booked over its end, and 7 hours of rest after them;
        // worker B works at the same time, which is no finding.
        QVERIFY(RecordFiles::write(fx.path("2017.lav"), {work("RSSMRA80A01H501U", "10/03/2017", "22:00", "06:00"),
                                                         work("RSSMRA80A01H501U", "11/03/2017", "05:00", "07:00"),
                                                         work("VRDANN90C43L219K", "11/03/2017", "05:00", "07:00"),
                                                         work("RSSMRA80A01H501U", "11/03/2017", "14:00", "22:00")}));
        fx.screens->mainMenu->open();
        ScreenFixture::click(fx.screens->mainMenu, "btnCompensi");
        ScreenFixture::click(fx.screens->paymentsMenu, "btnOrari");
        auto *setup = qobject_cast<WorkingTimeSetupScreen *>(fx.screens->workingTime);
        QVERIFY(setup && setup->isVisible());
        ScreenFixture::activate(setup);
        QCOMPARE(box(setup, "txtDal")->text(), QString("01/01/2017"));
        QCOMPARE(box(setup, "txtAl")->text(), QString("31/12/2017"));
        QCOMPARE(QApplication::focusWidget(), box(setup, "txtDal"));
        ScreenFixture::enterMoves(setup, {"Dal", "Al", "Tipologia", "RiposoGiornaliero", "RiposoSettimanale",
                                          "OreSettimanali", "Periodo"});

        // A threshold that does not read is refused, and its box gets the focus.
        retype(setup, "txtPeriodo", "0");
        QTest::keyClick(box(setup, "txtPeriodo"), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: indicare il periodo di riferimento in mesi, da 1 a 12."));
        QCOMPARE(QApplication::focusWidget(), box(setup, "txtPeriodo"));
        retype(setup, "txtPeriodo", "6");
        // A period without a log says so rather than show an empty check.
        retype(setup, "txtDal", "01/01/2015");
        retype(setup, "txtAl", "31/12/2015");
        ScreenFixture::click(setup, "btnVerifica");
        QCOMPARE(Dialogs::Test::last().text,
                 QString("Attenzione: nella cartella dei dati non c'è il registro dei lavori dell'anno 2015."));
        retype(setup, "txtDal", "01/03/2017");
        retype(setup, "txtAl", "31/03/2017");
        retype(setup, "txtRiposoGiornaliero", "10,5");
        // Enter from the last box reaches the command.
        box(setup, "txtPeriodo")->setFocus();
        QTest::keyClick(box(setup, "txtPeriodo"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ScreenFixture::child(setup, "btnVerifica"));

        QStringList lines;
        QString limits, period;
        int cardShown = 0;
        Modal::on([&](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmRiepOrari"));
            ScreenFixture::activate(d);
            auto *list = ScreenFixture::child<ResultList>(d, "lstRecords");
            lines = list->lines();
            limits = ScreenFixture::child<QLabel>(d, "lblSoglie")->text();
            period = ScreenFixture::child<QLabel>(d, "lblIntervallo")->text();
            QCOMPARE(QApplication::focusWidget(), list);
            // The export writes the findings, asking first and then whether to open the file.
            Dialogs::Test::queueAnswer(true);
            Dialogs::Test::queueAnswer(false);
            ScreenFixture::click(d, "btnEsporta");
            const QByteArray sheet = fx.fileBytes("Verifica_orari.xls");
            QVERIFY(sheet.contains("RSSMRA80A01H501U") && sheet.contains("sovrapposizione")
                    && sheet.contains("media su 6 mesi"));
            // The print goes to the printer asked for (a PDF file here).
            Printing::Test::reset();
            Printing::Test::setOutput(fx.path("verifica.pdf"));
            ScreenFixture::click(d, "btnStampa");
            QCOMPARE(Printing::Test::asked(), 1);
            QVERIFY(fx.fileBytes("verifica.pdf").startsWith("%PDF"));
            list->setFocus();
            // The overlap names two cards: the second is chosen from the list of its cards.
            Modal::on([&](QDialog *choice) {
                QCOMPARE(choice->objectName(), QString("TfrmSchedeOrari"));
                ScreenFixture::activate(choice);
                auto *cards = ScreenFixture::child<ResultList>(choice, "lstSchede");
                QCOMPARE(cards->lines(), QStringList({"2017.lav  scheda n. 1  del 10/03/2017  dalle 22:00 alle 06:00",
                                                      "2017.lav  scheda n. 2  del 11/03/2017  dalle 05:00 alle 07:00"}));
                QTest::keyClick(cards, Qt::Key_Down);
                QTest::keyClick(cards, Qt::Key_Return);
                cardShown = 1;
            });
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // Verifica orari
        QCOMPARE(period, QString("Dal 01/03/2017 al 31/03/2017"));
        QCOMPARE(limits, QString("Soglie: riposo giornaliero 10,50 ore, riposo settimanale 24,00 ore, ore settimanali "
                                 "48,00, media su 6 mesi"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("RSSMRA80A01H501U  Rossi Mario") && lines[0].contains("11/03/2017  sovrapposizione")
                     && lines[0].endsWith("1,00 ore sovrapposte" + QString(20, ' ') + "2017.lav 1, 2"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains("riposo giornaliero") && lines[1].contains("7,00 ore di riposo"), qPrintable(lines[1]));
        QCOMPARE(cardShown, 1);

        // The card chosen is open on the work log screen of its year.
        QVERIFY(fx.screens->workLog->isVisible());
        QCOMPARE(fx.screens->workLog->findChild<QLabel *>("lblPosizione")->text(), QString("2"));
        QCOMPARE(box(fx.screens->workLog, "txtData")->text(), QString("11/03/2017"));
    }
};

QTEST_MAIN(TestWorkingTimeScreens)
#include "TestWorkingTimeScreens.moc"
