/*
 * Drives the project card screen as a user would: open a year from the project menu, fill in or
 * load a card, press its buttons, then compare the box texts, the last dialog, the focused widget
 * and the bytes of the year's archive file. openYear must run first in each test, because it sets
 * the screen pointer that box, lines, position and findChild read. Expected files are built in two
 * ways: from raw field offsets with project(), or by field name through the record layout. So a
 * test can check both the stored format and how the screen reads it.
 */
#include "shell/MainMenu.h"
#include "projects/ProjectCardScreen.h"
#include "projects/ProjectRecord.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerRecord.h"
#include "archive/CardText.h"
#include "archive/WidgetText.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace {
// A stored project built from the published offsets: each text, then its zero byte.
QByteArray project(const QList<QPair<int, QByteArray>> &fields)
{
    // One stored project is 62681 bytes, all zero at the start. The size check after three saves
    // in loadKeepsTabAndDuplicateAppends (three times this) rests on the same figure.
    QByteArray r(62681, '\0');
    for (const auto &[offset, text] : fields)
        r.replace(offset, text.size(), text);
    return r;
}
using RecordFiles::Fields;
// Unlike project(), this fills fields by name through the record layout, so tests using it do not
// depend on the offsets.
Record stored(const Fields &f) { return RecordFiles::make(ProjectRecord::layout(), f); }
}

class TestProjectCardScreen : public QObject
{
    Q_OBJECT

    enum Edit {
        // The keystrokes that editOfFullFieldIsStoredAsShown applies, carried through its data
        // table as an int column.
        DeleteLast,
        ChangeLast,
        ChangeFirst
    };

    // Set by openYear and null until then, so every helper below needs openYear to have run.
    ProjectCardScreen *screen = nullptr;
    // Boxes are found by object name: box("Nome") looks for "txtNome", and lines does the same for
    // multi-line boxes.
    QLineEdit *box(const char *f) { return ScreenFixture::child<QLineEdit>(screen, qPrintable(QString("txt") + f)); }
    QPlainTextEdit *lines(const char *f) { return ScreenFixture::child<QPlainTextEdit>(screen, qPrintable(QString("txt") + f)); }
    QString position() { return screen->positionLabel()->text(); }
    // Opens the card through the project menu's year box and open button, as a user would. It then
    // checks that the window title names that year and activates the screen so key clicks reach
    // it.
    void openYear(ScreenFixture &fx, const QString &year = "2017")
    {
        fx.screens->projectMenu->open();
        ScreenFixture::child<QLineEdit>(fx.screens->projectMenu, "txtAnnoPreventivi")->setText(year);
        ScreenFixture::click(fx.screens->projectMenu, "btnApriPreventivi");
        screen = qobject_cast<ProjectCardScreen *>(fx.screens->projects);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), " Veltaro - Archivio progetti anno " + year);
        ScreenFixture::activate(screen);
    }
    // Presses Save and expects a refusal: a warning that names the missing field, with focus moved
    // to the box that must be filled.
    void expectWarning(const QString &what, QWidget *focus)
    {
        ScreenFixture::click(screen, "cmdSalva");
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
        QCOMPARE(Dialogs::Test::last().text, "Attenzione: per salvare la scheda è necessario indicare " + what + ".");
        QCOMPARE(QApplication::focusWidget(), focus);
    }

private slots:
    // A blank card opens with zero amounts, zero members, section 0 shown and focus in Nome.
    // Saving is then refused field by field, and finally succeeds and writes exactly one record.
    void newCardChecksAndSavesByteExact()
    {
        ScreenFixture fx;
        openYear(fx);
        QCOMPARE(box("CostoPrev")->text(), QString("0,00"));
        QCOMPARE(box("TotCosti")->text(), QString("0,00"));
        QCOMPARE(box("TotMembri")->text(), QString("0"));
        QCOMPARE(screen->selectedSection(), 0);
        QCOMPARE(QApplication::focusWidget(), box("Nome"));

        // Required fields in their order; a box on a hidden panel brings its tab forward.
        box("CostoPrev")->clear();
        // CostoPrev was emptied of its 0,00 above, so its own warning comes up once the fields
        // checked before it are filled.
        expectWarning("il nome del progetto", box("Nome"));
        // The leading space is kept as typed; the file gets it at offset 0, followed by the 119
        // N's.
        box("Nome")->setText(" " + QString(119, 'N'));
        expectWarning("il codice identificativo del progetto", box("Codice"));
        box("Codice")->setText("P-01");
        expectWarning("la data di inizio del progetto", box("DataInizio"));
        box("DataInizio")->setText("01/02/2017");
        expectWarning("la data di scadenza del progetto", box("DataScade"));
        box("DataScade")->setText("30/06/2017");
        // Section 4 is chosen so that the CostoPrev warning has to bring section 0 back, which the
        // selectedSection check confirms.
        screen->selectSection(4);
        expectWarning("il costo totale preventivato del progetto", box("CostoPrev"));
        QCOMPARE(screen->selectedSection(), 0);
        // Keys are filtered as they are typed: the point and the letter are dropped, leaving
        // 12500,5. Leaving the box then formats it as 12500,50.
        QTest::keyClicks(box("CostoPrev"), "12.500a,5");   // a typed point has no effect
        box("Stato")->setFocus();
        QCOMPARE(box("CostoPrev")->text(), QString("12500,50"));
        screen->selectSection(4);
        expectWarning("il nome del responsabile del progetto", box("Responsabile"));
        // None of the refused saves has created the archive file.
        QVERIFY(QFile::exists(fx.path("2017.prg")) == false);

        box("Responsabile")->setText("Rossi Mario");
        lines("Fasi")->setPlainText("uno\ndue");
        // 10005 characters, of which only the first 10000 reach the file at offset 21156.
        lines("Espletate")->setPlainText(QString(10005, 'e'));
        findChild<QCheckBox>("chkTerminato")->setChecked(true);
        screen->selectSection(1);
        box("TotMembri")->setFocus();
        box("TotMembri")->clear();
        // Only digits get through here: x and the comma are dropped, leaving 1.
        QTest::keyClicks(box("TotMembri"), "x,1");
        QCOMPARE(box("TotMembri")->text(), QString("1"));
        box("TotMembri")->clear();
        // Leaving an emptied member count puts 0 back, and that 0 is what the file gets at offset
        // 11149.
        lines("Membri")->setFocus();
        QCOMPARE(box("TotMembri")->text(), QString("0"));
        screen->selectSection(4);
        box("TotCosti")->setFocus();
        // Set directly, so no key filter runs. On leaving the box the amount is rounded to four
        // decimals: 0,123456 becomes 0,1235.
        box("TotCosti")->setText("0,123456");
        lines("Costi")->setFocus();
        QCOMPARE(box("TotCosti")->text(), QString("0,1235"));
        ScreenFixture::click(screen, "cmdSalva");
        QCOMPARE(Dialogs::Test::last().text, QString("La scheda corrente è stata inserita in archivio."));
        // The first card saved is number 1 in the position label.
        QCOMPARE(position(), QString("1"));
        // The expected record has CRLF line ends in multi-line text, the ticked box stored at
        // 6145, and the long text cut to 10000 bytes; every byte not listed stays zero.
        QCOMPARE(fx.fileBytes("2017.prg"),
                 project({{0, " " + QByteArray(119, 'N')}, {121, "P-01"}, {454, "01/02/2017"}, {465, "30/06/2017"}, {476, "12500,50"}, {540, "Rossi Mario"}, {1144, "uno\r\ndue"}, {6145, "S\xec"}, {11149, "0"}, {21156, QByteArray(10000, 'e')}, {56161, "0,1235"}}));
    }

    // Whatever section is chosen, the card stays within the screen and its status line in sight.
    void cardNeverGrowsPastTheScreen()
    {
        ScreenFixture fx;
        openYear(fx);
        const QRect available = screen->screen()->availableGeometry();
        auto *status = ScreenFixture::child<QWidget>(screen, "panInfo");
        // Covers sections 0 to 4. processEvents lets the layout settle before heights are read,
        // and the section number labels any failure.
        for (int section = 0; section < 5; ++section) {
            screen->selectSection(section);
            QApplication::processEvents();
            QVERIFY2(screen->height() <= available.height(), qPrintable(QString::number(section)));
            QVERIFY(status->isVisible());
            // The bottom edge of the status panel, mapped into the card, must not pass the card's
            // own height.
            QVERIFY(status->mapTo(screen, QPoint(0, status->height())).y() <= screen->height());
        }
    }

    // The note for a refused amount wraps beside its box: at 1024 by 768 the card keeps
    // within its window.
    void amountNoteStaysInsideTheCard()
    {
        ScreenFixture fx;
        openYear(fx);
        screen->showNormal();
        screen->resize(1024, 768);
        QApplication::processEvents();
        auto *form = findChild<QWidget>("panScheda");
        // The width of panScheda at 1024 by 768 is the reference; showing the note must not widen
        // it.
        const int width = form->width();
        QVERIFY(width <= screen->width());
        box("CostoPrev")->setFocus();
        // This is not an amount under the rule, so on leaving the box the note appears and says it
        // counts as 0,00.
        box("CostoPrev")->setText("1,2,3,4,5,6,");
        box("Stato")->setFocus();
        QApplication::processEvents();
        auto *note = findChild<QLabel>("notatxtCostoPrev");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("\"1,2,3,4,5,6,\" non è un importo: vale 0,00"));
        QCOMPARE(form->width(), width);
        // The note's right edge, mapped into the form, must fall within the form's width.
        QVERIFY(note->mapTo(form, QPoint(note->width(), 0)).x() <= width);
    }

    // An amount pasted and saved at once, the box never left, is stored as the rule reads it.
    void amountPastedThenSavedIsRead()
    {
        ScreenFixture fx;
        openYear(fx);
        // These are all the required fields except the amount, so Save reaches CostoPrev without
        // any warning.
        for (const auto &[f, text] : {std::pair{"Nome", "Sito"}, {"Codice", "P-1"}, {"DataInizio", "01/02/2017"}, {"DataScade", "30/06/2017"}, {"Responsabile", "Rossi"}})
            box(f)->setText(text);
        box("CostoPrev")->setFocus();
        box("CostoPrev")->setText("1.234");   // as a paste puts it: no key filter stops it
        // Save is pressed while focus is still in CostoPrev, so the value is read at save time.
        // 1.234 is stored as 1234,00, followed by its zero byte, at offset 476.
        ScreenFixture::click(screen, "cmdSalva");
        QCOMPARE(Dialogs::Test::last().text, CardText::inserted());
        QCOMPARE(fx.fileBytes("2017.prg").mid(476, 8), QByteArray("1234,00\0", 8));
        // Saving does not move focus out of the box.
        QCOMPARE(QApplication::focusWidget(), box("CostoPrev"));
    }

    void loadKeepsTabAndDuplicateAppends()
    {
        ScreenFixture fx;
        // Two cards written by field name; the second has a Terminato mark that is neither yes nor
        // no.
        QVERIFY(RecordFiles::write(fx.path("2017.prg"),
                                   {stored({{"Nome", "  Alfa  "}, {"Terminato", "No"}, {"Fasi", "a\r\nb"}, {"File01", "  doc.pdf "}}),
                                    stored({{"Nome", "Beta"}, {"Terminato", "forse"}})}));
        openYear(fx);
        screen->selectSection(2);
        ScreenFixture::click(screen, "cmdPrimo");
        // Stored text is shown untrimmed and its CRLF becomes a plain line break, while the file
        // label is trimmed.
        QCOMPARE(box("Nome")->text(), QString("  Alfa  "));
        QCOMPARE(lines("Fasi")->toPlainText(), QString("a\nb"));
        QCOMPARE(ScreenFixture::child<QLabel>(screen, "lblFile01")->text(), QString("doc.pdf"));
        // Loading a card leaves the chosen section in place.
        QCOMPARE(screen->selectedSection(), 2);
        auto *finished = findChild<QCheckBox>("chkTerminato");
        finished->setChecked(true);
        // Beta's mark, forse, is not recognised, so the checkbox keeps the tick set by hand. Going
        // back to Alfa, whose mark is No, clears it.
        ScreenFixture::click(screen, "cmdAvanti");
        QVERIFY(finished->isChecked());   // an unknown mark leaves the box alone
        ScreenFixture::click(screen, "cmdIndietro");
        QVERIFY(!finished->isChecked());

        // Duplicate turns the loaded card into a new, unsaved one: no position, no attached file,
        // section 0 and focus on Nome.
        ScreenFixture::click(screen, "cmdDuplica");
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Information);
        QVERIFY(position().isEmpty());
        QVERIFY(ScreenFixture::child<QLabel>(screen, "lblFile01")->text().isEmpty());
        QCOMPARE(screen->selectedSection(), 0);
        QCOMPARE(QApplication::focusWidget(), box("Nome"));
        // Only these five are set, yet Save succeeds without Nome being typed again.
        for (const char *f : {"Codice", "DataInizio", "DataScade", "CostoPrev", "Responsabile"})
            box(f)->setText("x");
        ScreenFixture::click(screen, "cmdSalva");
        // The copy is appended after the two stored cards as number 3, and the file grows to three
        // records.
        QCOMPARE(position(), QString("3"));
        QCOMPARE(fx.fileBytes("2017.prg").size(), 3 * 62681);

        // A Save the archive refuses is told in a plain notice; the card keeps its values.
        QVERIFY(QFile::remove(fx.path("2017.prg")) && QDir().mkdir(fx.path("2017.prg")));
        // A directory in place of the archive file makes the write fail.
        box("Nome")->setText("Gamma");
        ScreenFixture::click(screen, "cmdSalva");
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        QCOMPARE(Dialogs::Test::last().text, Dialogs::archiveAccessText());
        QCOMPARE(box("Nome")->text(), QString("Gamma"));

        // On a new, empty card, Duplicate gives a warning instead of the information shown before.
        ScreenFixture::click(screen, "cmdNuovo");
        QVERIFY(position().isEmpty());
        ScreenFixture::click(screen, "cmdDuplica");
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
    }

    // A field another program filled to its last byte (no zero) is shown whole, and an edit
    // to it is stored as the box shows it: never reported saved while the file keeps the old
    // text, never stored a character short.
    void editOfFullFieldIsStoredAsShown_data()
    {
        // Each row gives the field name, its offset in the record, the full text stored there, the
        // edit to apply, and the bytes expected at that offset after saving.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("full");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray code = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";   // 31 bytes in ztext[30]
        // Deleting the last character frees a byte, so a zero follows the 30 that are left.
        QTest::newRow("last character deleted") << QByteArray("Codice") << 121 << code << int(DeleteLast)
                                                << code.left(30) + '\0';
        QTest::newRow("last character changed") << QByteArray("Codice") << 121 << code << int(ChangeLast)
                                                << code.left(30) + '9';
        QTest::newRow("other character changed") << QByteArray("Codice") << 121 << code << int(ChangeFirst)
                                                 << 'Q' + code.mid(1);
        const QByteArray phases = QByteArray(5000, 'f') + 'g';   // 5001 bytes in ztext[5000]
        QTest::newRow("multi-line, last deleted") << QByteArray("Fasi") << 1144 << phases << int(DeleteLast)
                                                  << phases.left(5000) + '\0';
        QTest::newRow("multi-line, first changed") << QByteArray("Fasi") << 1144 << phases << int(ChangeFirst)
                                                   << 'Q' + phases.mid(1);
    }
    void editOfFullFieldIsStoredAsShown()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, offset);
        QFETCH(QByteArray, full);
        QFETCH(int, edit);
        QFETCH(QByteArray, expected);
        ScreenFixture fx;
        // A record that passes Save's checks, with the chosen field filled to its last byte so
        // that no zero follows it.
        const QByteArray before = project({{0, "Sito"}, {121, "P-1"}, {454, "01/02/2017"}, {465, "30/06/2017"}, {476, "10,00"}, {540, "Rossi"}, {6145, "No"}, {offset, full}});
        Record card(ProjectRecord::layout());
        card.bytes() = before;
        QVERIFY(RecordFiles::write(fx.path("2017.prg"), {card}));
        openYear(fx);
        ScreenFixture::click(screen, "cmdPrimo");
        // Looked up by name like box(), but as a plain widget, so one test covers both kinds of
        // box.
        QWidget *w = findChild<QWidget>(qPrintable("txt" + field));
        const bool multiLine = qobject_cast<QPlainTextEdit *>(w);
        // Multi-line fields sit in section 0, which must be shown before they can take keys.
        if (multiLine)
            screen->selectSection(0);
        // The whole 31 or 5001 bytes are shown, none cut off for lack of a terminator.
        QCOMPARE(WidgetText::get(w), QString::fromLatin1(full));

        w->setFocus();
        if (edit == ChangeFirst) {
            // In a multi-line box, Ctrl+Home and Ctrl+End reach the start and end of the whole
            // text; plain Home and End only reach those of the line.
            QTest::keyClick(w, Qt::Key_Home, multiLine ? Qt::ControlModifier : Qt::NoModifier);
            QTest::keyClick(w, Qt::Key_Delete);
            QTest::keyClicks(w, "Q");
        } else {
            QTest::keyClick(w, Qt::Key_End, multiLine ? Qt::ControlModifier : Qt::NoModifier);
            QTest::keyClick(w, Qt::Key_Backspace);
            if (edit == ChangeLast)
                QTest::keyClicks(w, "9");
        }
        ScreenFixture::click(screen, "cmdSalva");
        QCOMPARE(Dialogs::Test::last().text, CardText::saved());
        const QByteArray file = fx.fileBytes("2017.prg");
        QCOMPARE(file.mid(offset, expected.size()), expected);
        QByteArray after = before;
        after.replace(offset, expected.size(), expected);
        // Only the edited field changed; every other byte of the record is as before.
        QVERIFY(file == after);

        // What was saved is what comes back.
        const QString shown = WidgetText::get(w);
        // New followed by First reloads the card from the file.
        ScreenFixture::click(screen, "cmdNuovo");
        ScreenFixture::click(screen, "cmdPrimo");
        QCOMPARE(WidgetText::get(w), shown);

        // A new card types no further than the box's own limit.
        if (!multiLine) {
            // The box stops typing at 30 characters, even though a loaded field may show 31.
            ScreenFixture::click(screen, "cmdNuovo");
            w->setFocus();
            QTest::keyClicks(w, QString(40, 'x'));
            QCOMPARE(WidgetText::get(w), QString(30, 'x'));
        }
    }

    void importsResponsiblePerson()
    {
        // A single worker, stored by field name in the workers file, is the only entry the search
        // can find.
        ScreenFixture fx;
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"),
                                   {RecordFiles::make(WorkerRecord::layout(),
                                                      {{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Recapito", "02 123"}})}));
        openYear(fx);
        box("Ambito")->setText("Scuola");
        // Runs when the search dialog opens modally: an empty search lists the one worker, and
        // picking it closes the dialog.
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmTrovaIstruttori"));
            QCOMPARE(Modal::search(d, {}).size(), 1);
            Modal::pick(d);
        });
        ScreenFixture::click(screen, "impResponsabile");
        // Surname then name fill Responsabile, the contact fills Recapito, and Ambito keeps what
        // was typed.
        QCOMPARE(box("Responsabile")->text(), QString("Verdi Anna"));
        QCOMPARE(box("Recapito")->text(), QString("02 123"));
        QCOMPARE(box("Ambito")->text(), QString("Scuola"));
    }

private:
    // Searches the card screen rather than this test object; declared here, it hides
    // QObject::findChild within the class.
    template <class T>
    T *findChild(const char *name) { return ScreenFixture::child<T>(screen, name); }
};

// Creates the application object and runs each private slot as a test; the moc include supplies
// the Q_OBJECT code.
QTEST_MAIN(TestProjectCardScreen)
#include "TestProjectCardScreen.moc"
