/*
 * Drives each card screen through its attachment dialog and checks that the files and descriptions
 * picked there travel with the card. They are applied to the screen's labels, kept through Save
 * and a reload, and left off the copy that Duplicate makes. A table of kinds maps each tag to the
 * menu clicks that reach its screen, the expected screen object name, its command buttons and the
 * boxes Save needs. openKind walks the menus and returns the current screen as a CardScreen.
 * attach sets up a Modal handler before clicking the attach command, so the checks run on the open
 * dialog. A second test exercises the dialog's own buttons against one file that exists and one
 * that does not.
 */
#include "archive/AttachFolderDialog.h"
#include "archive/CardScreen.h"
#include "framework/Documents.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/Modal.h"
#include "support/ScreenFixture.h"
#include "archive/CardText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Each card kind: how to reach its screen from the main menu, what Save needs, its commands.
struct Kind {
    const char *picture;      // on the main menu
    const char *menuButton;   // on the year menu, if any
    const char *screen;
    // A null duplicate means the kind has no Duplicate command, and the duplicate checks are
    // skipped for it.
    const char *attach, *save, *duplicate;
    // Pairs of line-edit object name and text, set on the screen before Save.
    QList<QPair<const char *, const char *>> required;
};
// Built once as a function-local static, so every test row reads the same table.
const QHash<QString, Kind> &kinds()
{
    static const QHash<QString, Kind> k = {
        {"istruttori", {"imgLavoratori", nullptr, "TfrmIstruttori", "cmdFile", "cmdSalva", nullptr, {{"txtCognome", "Rossi"}, {"txtNome", "Maria"}}}},
        {"orari", {"imgImpostaOrari", nullptr, "TfrmOrari", "btnAllega", "btnSalva", "btnDuplica", {{"txtNome", "Mattina"}}}},
        {"turni", {"imgCalendario", "btnApriFatture", "TfrmTurni", "btnAllega", "btnSalva", "btnDuplica", {{"txtNome", "Reparto"}, {"txtData", "12/06/2017"}}}},
        {"settimanale", {"imgCalendario", "btnApriAnnoSet", "TfrmSettimanale", "btnAllega", "btnSalva", "btnDuplica", {{"txtNome", "Settimana"}, {"txtDataInizio", "12/06/2017"}, {"txtDataFine", "18/06/2017"}}}},
        {"lavori", {"imgLavori", "btnApriPreventivi", "TfrmLavori", "cmdFile", "cmdSalva", "cmdDuplica", {{"txtCognome", "Rossi"}, {"txtNome", "Maria"}, {"txtCodFisc", "RSSMRA85T10A562S"}, {"txtAttivita", "Pulizie"}}}},
    };
    return k;
}

// Both look a child up by object name and read its text: label reads the card screen, field reads
// a dialog's line edits.
QString label(QWidget *screen, const char *name) { return ScreenFixture::child<QLabel>(screen, name)->text(); }
QString field(QDialog *d, const char *name) { return ScreenFixture::child<QLineEdit>(d, name)->text(); }
}

class TestAttachFolderDialog : public QObject
{
    Q_OBJECT

    CardScreen *openKind(ScreenFixture &fx, const Kind &k)
    {
        // The main menu is reopened first so that the picture click lands on it.
        fx.screens->mainMenu->open();
        ScreenFixture::click(fx.screens->mainMenu, k.picture);
        // Kinds reached through the year menu need a second click, made on whatever screen the
        // first click made current.
        if (k.menuButton)
            ScreenFixture::click(Navigation::current(), k.menuButton);
        // The cast gives null if navigation ended on something that is not a CardScreen, and
        // callers check for that with QVERIFY.
        auto *screen = qobject_cast<CardScreen *>(Navigation::current());
        if (screen)
            ScreenFixture::activate(screen);
        return screen;
    }
    // Opens the attachment dialog of the screen and runs f on it.
    static void attach(CardScreen *screen, const Kind &k, std::function<void(QDialog *)> f)
    {
        // The handler is set up before the click that opens the dialog, and seen records that it
        // ran, so a command that opens no dialog fails instead of silently skipping f.
        bool seen = false;
        Modal::on([&](QDialog *d) {
            seen = true;
            f(d);
        });
        ScreenFixture::click(screen, k.attach);
        QVERIFY(seen);
    }

private slots:
    // One row per kind, each tag naming an entry of kinds().
    void attachmentsLiveWithTheCard_data()
    {
        QTest::addColumn<QString>("tag");
        for (const char *tag : {"istruttori", "orari", "turni", "settimanale", "lavori"})
            QTest::newRow(tag) << tag;
    }
    // Picked, applied, saved, reloaded, copied by Duplicate into a card without them.
    void attachmentsLiveWithTheCard()
    {
        QFETCH(QString, tag);
        const Kind &k = kinds()[tag];
        ScreenFixture fx;
        CardScreen *screen = openKind(fx, k);
        QVERIFY(screen);
        // Confirms the menu path reached the intended screen before anything is typed.
        QCOMPARE(screen->objectName(), QString(k.screen));
        // Fills the boxes Save needs, so the Save below is not refused.
        for (const auto &[box, text] : k.required)
            ScreenFixture::child<QLineEdit>(screen, box)->setText(text);
        // A Windows path with blanks and an accented letter, expected back exactly as typed.
        const QString contract = "C:\\Documenti\\contratto firmato è.pdf";
        // A 310-character path: 10 for the folder plus 300 letters, of which the reloaded label
        // keeps 250.
        const QString longPath = "/archivio/" + QString(300, 'p');
        attach(screen, k, [&](QDialog *d) {
            // The expected title keeps its leading blank.
            QCOMPARE(d->windowTitle(), QString(" Allega file"));
            QCOMPARE(field(d, "txtFile01"), QString());
            // The dialog's lblMemory carries the kind's tag.
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblMemory")->text(), tag);
            // Each queued path is what the next file chooser returns, so a path is queued before
            // each Browse click.
            Documents::Test::queueFile(contract);
            ScreenFixture::click(d, "btnSfoglia01");
            Documents::Test::queueFile(longPath);
            ScreenFixture::click(d, "btnSfoglia03");
            // A padded description: after Apply, the screen label shows it trimmed.
            ScreenFixture::child<QLineEdit>(d, "txtDesc01")->setText("  Contratto  ");
            ScreenFixture::child<QLineEdit>(d, "txtDesc02")->setText("Senza file");
            // Apply hides the dialog and copies its boxes onto the screen's labels.
            ScreenFixture::click(d, "btnApplica");
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(label(screen, "lblFile01"), contract);
        QCOMPARE(label(screen, "lblDesc01"), QString("Contratto"));
        ScreenFixture::click(screen, k.save);
        QCOMPARE(Dialogs::Test::last().text, CardText::inserted());

        // A new card empties the labels, so the values checked next can only come from the stored
        // card that first() loads.
        screen->newCard();
        QCOMPARE(label(screen, "lblFile01"), QString());
        screen->first();
        QCOMPARE(label(screen, "lblFile01"), contract);
        QCOMPARE(label(screen, "lblDesc02"), QString("Senza file"));
        QCOMPARE(label(screen, "lblFile03"), longPath.left(250));
        // Reopened, the dialog shows the stored values, and an Open button is enabled only where
        // its slot has a file; slot 02 has just a description.
        attach(screen, k, [&](QDialog *d) {
            QCOMPARE(field(d, "txtFile01"), contract);
            QCOMPARE(field(d, "txtDesc01"), QString("Contratto"));
            QVERIFY(ScreenFixture::child(d, "btnApri01")->isEnabled());
            QVERIFY(!ScreenFixture::child(d, "btnApri02")->isEnabled());
            QVERIFY(ScreenFixture::child(d, "btnApri03")->isEnabled());
        });
        // Kinds without a Duplicate command stop here.
        if (k.duplicate) {
            ScreenFixture::click(screen, k.duplicate);
            QCOMPARE(Dialogs::Test::last().text, CardText::duplicated());
            for (const char *l : {"lblFile01", "lblDesc01", "lblDesc02", "lblFile03"})
                QCOMPARE(label(screen, l), QString());
        }
    }

    // The dialog's own commands: cancel, clear, a cancelled chooser, opening present and missing files.
    void dialogCommands()
    {
        ScreenFixture fx;
        const Kind &k = kinds()["istruttori"];
        CardScreen *screen = openKind(fx, k);
        QVERIFY(screen);
        // A real empty file whose name has blanks, so opening it must go through a local-file URL.
        const QString present = fx.path("documento con spazi.txt");
        QFile f(present);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The dialog takes its starting values from the screen's labels, so setting them seeds
        // slots 01 and 02.
        ScreenFixture::child<QLabel>(screen, "lblFile01")->setText(present);
        // sparito.pdf is never created, so slot 02 points at a missing file.
        ScreenFixture::child<QLabel>(screen, "lblFile02")->setText(fx.path("sparito.pdf"));
        attach(screen, k, [&](QDialog *d) {
            ScreenFixture::click(d, "btnApri01");
            // An existing file is handed to the desktop as a URL, and no message is shown.
            QCOMPARE(Desktop::Test::opened().value(0), QUrl::fromLocalFile(present));
            QVERIFY(Dialogs::Test::shown().isEmpty());

            // For the missing file nothing more is opened (still one URL), and a warning names the
            // file.
            ScreenFixture::click(d, "btnApri02");
            QCOMPARE(Desktop::Test::opened().size(), 1);
            QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
            QVERIFY(Dialogs::Test::last().text.contains("non esiste più"));
            QVERIFY(Dialogs::Test::last().text.contains("sparito.pdf"));

            ScreenFixture::click(d, "btnSfoglia01");   // nothing queued: the user cancels
            QCOMPARE(field(d, "txtFile01"), present);
            // Clearing slot 02 empties its box and disables its Open button.
            ScreenFixture::click(d, "imgCancella02");
            QCOMPARE(field(d, "txtFile02"), QString());
            QVERIFY(!ScreenFixture::child(d, "btnApri02")->isEnabled());
            ScreenFixture::click(d, "btnAnnulla");
        });
        // Cancel left the screen label unchanged although slot 02 had been cleared in the dialog.
        QCOMPARE(label(screen, "lblFile02"), fx.path("sparito.pdf"));
    }
};

QTEST_MAIN(TestAttachFolderDialog)
#include "TestAttachFolderDialog.moc"
