/*
 * Drives the login dialog and the change-password dialog through their widgets and judges each
 * step by which screens are visible and by the last message Dialogs::Test recorded. Each test
 * builds its own ScreenFixture. Most place the password file in the fixture folder first, because
 * the dialogs read it from there. ask() must run before anything is typed so that the login window
 * is up. Every password is submitted through the login helper.
 */
#include "shell/LoginDialog.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/ScreenFixture.h"
#include "shell/ChangePasswordDialog.h"

#include <QLineEdit>
#include <QPushButton>

class TestLogin : public QObject
{
    Q_OBJECT

    static void deliverPasswordFile(const ScreenFixture &fx)
    {
        // QFile::copy fails if the target already exists, so each test needs a fresh fixture
        // folder.
        QVERIFY(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/unins000.dll"), fx.path("unins000.dll")));
        // Owner read and write are set so the change dialog can rewrite the copy, whatever
        // permissions the source file has.
        QFile::setPermissions(fx.path("unins000.dll"), QFile::ReadOwner | QFile::WriteOwner);
    }
    static void login(ScreenFixture &fx, const QString &typed)
    {
        auto *box = ScreenFixture::child<QLineEdit>(fx.screens->login, "txtPassword");
        box->setFocus();
        box->setText(typed);
        // Return on the focused box submits the entry, so the tests never click cmdOK to log in.
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void initialPasswordOpensMainMenu()
    {
        ScreenFixture fx;
        deliverPasswordFile(fx);
        fx.screens->login->ask();
        QVERIFY(fx.screens->login->isVisible());
        QVERIFY(!fx.screens->mainMenu->isVisible());
        auto *ok = ScreenFixture::child<QPushButton>(fx.screens->login, "cmdOK");
        // OK starts disabled. After the next step it is still disabled, so a box holding only
        // spaces counts as empty.
        QVERIFY(!ok->isEnabled());
        ScreenFixture::child<QLineEdit>(fx.screens->login, "txtPassword")->setText("   ");
        QVERIFY(!ok->isEnabled());

        login(fx, "sbagliata");
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: password errata."));
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
        // A wrong password empties the box and leaves the main menu hidden, so the next try starts
        // from a blank field.
        QVERIFY(ScreenFixture::child<QLineEdit>(fx.screens->login, "txtPassword")->text().isEmpty());
        QVERIFY(!fx.screens->mainMenu->isVisible());

        // Tab from the password: OK, then "Cambia Password", then "Esci".
        ScreenFixture::activate(fx.screens->login);
        auto *box = ScreenFixture::child<QLineEdit>(fx.screens->login, "txtPassword");
        // The box needs some text so that OK is enabled; a disabled button takes no focus and
        // would drop out of the tab chain.
        box->setText("x");
        box->setFocus();
        QStringList order;
        // Four Tabs visit the three buttons and then wrap back to the password box, which the last
        // expected name checks.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"cmdOK", "btnCambiaPassword", "cmdEsci", "txtPassword"}));

        // This is accepted despite the surrounding blanks and the capital letter. So login trims
        // the entry and ignores case before comparing it with the password the change test enters
        // as "accesso".
        login(fx, "  Accesso ");
        QVERIFY(fx.screens->mainMenu->isVisible());
        QVERIFY(!fx.screens->login->isVisible());
    }

    void changedPasswordWorksAtOnce()
    {
        ScreenFixture fx;
        deliverPasswordFile(fx);
        fx.screens->login->ask();
        ScreenFixture::click(fx.screens->login, "btnCambiaPassword");
        ChangePasswordDialog *change = fx.screens->changePassword;
        QVERIFY(change->isVisible());
        QVERIFY(!fx.screens->login->isVisible());
        auto *ok = ScreenFixture::child<QPushButton>(change, "cmdOK");
        // Each call overwrites all three boxes, so no step inherits text from the one before.
        const auto set = [&](const char *oldPw, const char *newPw, const char *confirm) {
            ScreenFixture::child<QLineEdit>(change, "txtPasswordOld")->setText(oldPw);
            ScreenFixture::child<QLineEdit>(change, "txtPasswordNew")->setText(newPw);
            ScreenFixture::child<QLineEdit>(change, "txtConferma")->setText(confirm);
        };
        set("accesso", "nuova", "");
        // With the confirmation empty, OK stays disabled.
        QVERIFY(!ok->isEnabled());
        set("altra", "nuova", "nuova");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: vecchia password errata."));
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        // A wrong old password gives a Notice, not a Warning, and clears only the old-password
        // box.
        QVERIFY(ScreenFixture::child<QLineEdit>(change, "txtPasswordOld")->text().isEmpty());

        set("accesso", "nuova", "Nuova");   // differs only in case: not confirmed
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(Dialogs::Test::last().text,
                 QString("Attenzione: la nuova password non è stata confermata correttamente. E' necessario "
                         "reinserire entrambi i valori."));
        // A confirmation that does not match empties the confirmation box and keeps the dialog
        // open for another try.
        QVERIFY(ScreenFixture::child<QLineEdit>(change, "txtConferma")->text().isEmpty());
        QVERIFY(change->isVisible());

        set("accesso", QByteArray(256, 'a').constData(), QByteArray(256, 'a').constData());
        QTest::mouseClick(ok, Qt::LeftButton);
        // A 256-character new password is refused with a Warning, and the dialog stays open.
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
        QVERIFY(change->isVisible());

        set("accesso", "nuova", "nuova");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(Dialogs::Test::last().text, QString("Modifica della password completata con successo."));
        QVERIFY(!change->isVisible());
        // Success closes the dialog and brings the login back with an empty box.
        QVERIFY(fx.screens->login->isVisible());
        QVERIFY(ScreenFixture::child<QLineEdit>(fx.screens->login, "txtPassword")->text().isEmpty());
        // The change takes effect without a restart. The old password is now refused, and the new
        // one is accepted in capitals with a leading blank, the same loose match as at login.
        login(fx, "accesso");
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: password errata."));
        login(fx, " NUOVA");
        QVERIFY(fx.screens->mainMenu->isVisible());
    }

    void missingOrDamagedPasswordFile()
    {
        ScreenFixture fx;
        fx.screens->login->ask();
        // This test does not deliver the password file.
        login(fx, "accesso");   // no file: every entry is wrong
        QCOMPARE(Dialogs::Test::last().text, QString("Attenzione: password errata."));
        // The file is written by hand with content the reader rejects. That must give the
        // read-error message, not the wrong-password one.
        QFile f(fx.path("unins000.dll"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Accesso]\nValore=ZZ12\n");
        f.close();
        login(fx, "accesso");
        QCOMPARE(Dialogs::Test::last().text,
                 QString("Attenzione: si è verificato un errore durante la procedura di lettura della password. "
                         "Si consiglia di reinstallare il software."));
        QVERIFY(fx.screens->login->isVisible());
    }
};

QTEST_MAIN(TestLogin)
#include "TestLogin.moc"
