/*
 * Drives each check screen through Qt Test as a user would, then asserts the one message it shows,
 * that message's kind and text, and whether the screen closes afterwards. The check helper builds
 * a CheckDialog and fills its box either directly or by simulated keystrokes. It then presses
 * btnControlla, and answersAndRefusals maps its data rows onto that helper.
 * workerCardOpensTheRightCheck starts instead from the worker card: it presses one of the card's
 * check buttons and inspects the modal screen it opens from a queued callback. Each test creates a
 * ScreenFixture first, and the message assertions read what Dialogs::Test::shown() lists.
 */
#include "checks/CheckDialog.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

class TestCheckScreens : public QObject
{
    Q_OBJECT

    // Runs check with the box holding text; returns whether the screen closed.
    static bool check(CheckDialog::Kind kind, const QString &text, bool typed = false)
    {
        CheckDialog screen(kind);
        screen.show();
        // The typed path goes through key events like a user's input, so the screen is activated
        // and the box focused before the clicks; the other path sets the text with no key events
        // at all.
        if (typed) {
            ScreenFixture::activate(&screen);
            screen.box()->setFocus();
            QTest::keyClicks(screen.box(), text);
        } else {
            screen.box()->setText(text);
        }
        ScreenFixture::click(&screen, "btnControlla");
        // A screen that is no longer visible after the click counts as closed; the result is read
        // here, before the dialog is destroyed at the end of this scope.
        return !screen.isVisible();
    }

private slots:
    // The rows show the rule for closing: an answer, valid or ERRATO, closes the screen, while a
    // refusal for length or for an empty box leaves it open.
    void answersAndRefusals_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::newRow("cf valid") << "cf"
                                  << "RSSMRA85T10A562S" << false << "information"
                                  << "Il codice fiscale digitato è VALIDO." << true;
        // Lower-case letters typed through key events still reach the valid answer.
        QTest::newRow("cf typed small") << "cf"
                                        << "rssmra85t10a562s" << true << "information"
                                        << "Il codice fiscale digitato è VALIDO." << true;
        QTest::newRow("cf wrong") << "cf"
                                  << "RSSMRA85T10A562T" << false << "warning"
                                  << "Attenzione: il codice fiscale digitato è ERRATO." << true;
        QTest::newRow("cf 15") << "cf"
                               << "RSSMRA85T10A562" << false << "warning"
                               << "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici." << false;
        // The valid partita IVA answer joins its two sentences with \r\n\r\n and names the office
        // taken from the number.
        QTest::newRow("iva milano") << "iva"
                                    << "11111110158" << false << "information"
                                    << "Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato "
                                       "dall'Ufficio IVA del Comune di Milano 1."
                                    << true;
        QTest::newRow("iva short") << "iva"
                                   << "1234" << false << "warning"
                                   << "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici." << false;
        QTest::newRow("iban") << "iban"
                              << "it60x0542811101000000123456" << true << "information"
                              << "L'IBAN digitato è VALIDO." << true;
        QTest::newRow("iban length") << "iban"
                                     << "IT60X054281110100000012345" << false << "warning"
                                     << "Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici." << false;
        QTest::newRow("card visa") << "carta"
                                   << "4111111111111111" << false << "information"
                                   << "Il numero di carta di credito 4111111111111111 risulta valido.\r\n\r\n"
                                      "La carta di credito è del tipo Visa."
                                   << true;
        // An empty card number is refused with its own warning, and the screen stays open.
        QTest::newRow("card empty") << "carta"
                                    << "" << false << "warning"
                                    << "Attenzione: immettere il numero di carta di credito prima di premere il "
                                       "pulsante di controllo."
                                    << false;
    }
    void answersAndRefusals()
    {
        QFETCH(QString, screen);
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        ScreenFixture fx;
        bool closed = false;
        // Any screen name other than cf, iva or iban falls to the card number check, so a misspelt
        // row name would silently test cards.
        if (screen == "cf")
            closed = check(CheckDialog::Kind::CodiceFiscale, text, typed);
        else if (screen == "iva")
            closed = check(CheckDialog::Kind::PartitaIva, text, typed);
        else if (screen == "iban")
            closed = check(CheckDialog::Kind::Iban, text, typed);
        else
            closed = check(CheckDialog::Kind::CardNumber, text, typed);
        // Exactly one message per press: an answer and a refusal are never both shown.
        QCOMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(kindName(Dialogs::Test::last().kind), qPrintable(kind));
        QCOMPARE(Dialogs::Test::last().text, message);
        QCOMPARE(closed, closes);
    }

    void workerCardOpensTheRightCheck_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("box");
        // An 11-digit value in the codice fiscale field opens the partita IVA screen instead,
        // prefilled with the same digits; other values, even an empty one, open the codice fiscale
        // screen.
        QTest::newRow("digits in cf") << "btnCodFisc"
                                      << "txtCodFisc"
                                      << "12345678903"
                                      << "TfrmPartitaIva"
                                      << "txtPartitaIva";
        QTest::newRow("cf") << "btnCodFisc"
                            << "txtCodFisc"
                            << "RSSMRA85T10A562S"
                            << "TfrmCodFisc"
                            << "txtCodFisc";
        QTest::newRow("empty cf") << "btnCodFisc"
                                  << "txtCodFisc"
                                  << ""
                                  << "TfrmCodFisc"
                                  << "txtCodFisc";
        QTest::newRow("iva") << "btnIva"
                             << "txtIva"
                             << "11111110158"
                             << "TfrmPartitaIva"
                             << "txtPartitaIva";
        QTest::newRow("iban") << "btnIban"
                              << "txtIban"
                              << "IT60X0542811101000000123456"
                              << "TfrmIban"
                              << "txtIban";
        // The card check screen's box is txtNumero, unlike the worker card's txtCarta field.
        QTest::newRow("card") << "btnCarta"
                              << "txtCarta"
                              << "4111111111111111"
                              << "TfrmCarta"
                              << "txtNumero";
    }
    void workerCardOpensTheRightCheck()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, screen);
        QFETCH(QString, box);
        ScreenFixture fx;
        WorkerCardScreen *card = fx.screens->workers;
        card->open();
        card->findChild<QLineEdit *>(field)->setText(value);
        QString opened, prefilled;
        // Queued before the click because the modal screen runs its own event loop and the click
        // returns only once it closes; the timer fires inside that loop, reads the screen and
        // closes it with btnChiudi. If no modal is active, opened stays empty and the first
        // comparison fails.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened = modal->objectName();
            // The box is looked up by the row's name in the opened screen, so a screen without
            // that box would make this a null dereference rather than a failed comparison.
            prefilled = modal->findChild<QLineEdit *>(box)->text();
            ScreenFixture::click(modal, "btnChiudi");
        });
        ScreenFixture::click(card, qPrintable(button));
        QCOMPARE(opened, screen);
        QCOMPARE(prefilled, value);
        QCOMPARE(card->findChild<QLineEdit *>(field)->text(), value);   // the card is not changed
    }
};

QTEST_MAIN(TestCheckScreens)
#include "TestCheckScreens.moc"
