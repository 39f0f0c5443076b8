/*
 * Exercises the work-schedule card screen, reached from the main menu's imgImpostaOrari image:
 * saving, duplicating, Enter navigation, field limits and the find dialog. Cards live in Orari.pro
 * as consecutive records of 3757 bytes. The checks compare the file's bytes with records built
 * from field offsets, or from ScheduleRecord's layout through the schedule helper. Every test
 * first calls openFromMenu, which stores the screen that box and position then read.
 */
#include "shell/MainMenu.h"
#include "schedules/ScheduleCardScreen.h"
#include "schedules/ScheduleRecord.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "shifts/DailyShiftRecord.h"
#include "shifts/WeeklyShiftRecord.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "archive/CardText.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// The expected bytes of a stored preset, built from the published offsets.
QByteArray preset(const QList<QPair<int, QByteArray>> &fields)
{
    // One card's 3757 bytes, with each given field's bytes placed at its offset.
    return RecordFiles::atOffsets(3757, fields);
}
// Gives the offset of row nn's band of start, end and activity. Row 7 begins at 655 + 133 * 6 =
// 1453 and row 12 at 2118. The save test puts the end 6 bytes in and the activity 12 bytes in.
int band(int nn) { return 655 + 133 * (nn - 1); }

using RecordFiles::Fields;
// Builds a card from named fields through the schedule layout. It is used both for files written
// before the screen opens and for expected bytes.
Record schedule(const Fields &f) { return RecordFiles::make(ScheduleRecord::layout(), f); }
}

class TestScheduleCardScreen : public QObject
{
    Q_OBJECT

    CardScreen *screen = nullptr;
    // Returns the line edit named "txt" plus the field name, looked up in the screen stored by
    // openFromMenu.
    QLineEdit *box(const QString &f) { return ScreenFixture::child<QLineEdit>(screen, qPrintable("txt" + f)); }
    // The screen's card number, which is empty for a card not saved yet.
    QString position() { return screen->positionLabel()->text(); }
    // Opens the main menu and clicks the schedules image. The screen that comes up must be the
    // fixture's schedules screen, visible, with its title.
    void openFromMenu(ScreenFixture &fx)
    {
        fx.screens->mainMenu->open();
        ScreenFixture::click(fx.screens->mainMenu, "imgImpostaOrari");
        screen = qobject_cast<CardScreen *>(fx.screens->schedules);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowTitle(), QString(" Veltaro - Impostazione orari"));
    }

private slots:
    void savesByteExact()
    {
        ScreenFixture fx;
        openFromMenu(fx);
        QCOMPARE(screen->infoPanel()->text(), QString("Pronto per archiviare una nuova scheda..."));
        ScreenFixture::activate(screen);

        // A name of spaces alone is refused: a warning appears, focus goes back to the name, and
        // no file is created.
        box("Nome")->setText("   ");
        ScreenFixture::click(screen, "btnSalva");
        QCOMPARE(Dialogs::Test::last().text, missingTableName());
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Warning);
        QCOMPARE(QApplication::focusWidget(), box("Nome"));
        QVERIFY(!QFile::exists(fx.path("Orari.pro")));

        box("Nome")->setText(" Turno mattino ");
        box("Periodo")->setText("Estate");
        box("Disposizioni")->setText("Divisa");
        box("Inizio07")->setFocus();
        // Typed key by key so the box's limit applies: five characters, "8.30x", are kept, and
        // nothing rejects the x.
        QTest::keyClicks(box("Inizio07"), "8.30xy");   // a sixth character cannot be typed
        box("Fine07")->setText("12:00");
        box("Attivita12")->setText("Chiusura");
        box("Annotazioni")->setText("fine");
        ScreenFixture::click(screen, "btnSalva");
        QCOMPARE(Dialogs::Test::last().text, QString("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(position(), QString("1"));
        // The name is stored without its outer spaces. Row 7's start and end sit at band(7) and
        // band(7) + 6, and row 12's activity at band(12) + 12.
        QCOMPARE(fx.fileBytes("Orari.pro"), preset({{0, "Turno mattino"}, {51, "Estate"}, {153, "Divisa"}, {404, "fine"}, {band(7), "8.30x"}, {band(7) + 6, "12:00"}, {band(12) + 12, "Chiusura"}}));

        // A name alone is enough.
        ScreenFixture::click(screen, "btnNuovo");
        QVERIFY(box("Inizio07")->text().isEmpty());
        box("Nome")->setText("Vuoto");
        ScreenFixture::click(screen, "btnSalva");
        // The second card is appended after the first 3757 bytes.
        QCOMPARE(fx.fileBytes("Orari.pro").mid(3757), preset({{0, "Vuoto"}}));
    }

    void duplicateAppendsACopyWithoutAttachments()
    {
        ScreenFixture fx;
        QVERIFY(RecordFiles::write(fx.path("Orari.pro"),
                                   {schedule({{"Nome", "A"}}), schedule({{"Nome", "B"}, {"Sede", "Roma"}, {"File01", "/x.pdf"}})}));
        openFromMenu(fx);
        // With no card loaded, Duplica only warns.
        ScreenFixture::click(screen, "btnDuplica");
        QCOMPARE(Dialogs::Test::last().text, CardText::duplicateWarning());
        QVERIFY(position().isEmpty());

        // The last card, B, has a file in File01.
        ScreenFixture::click(screen, "cmdUltimo");
        QCOMPARE(ScreenFixture::child<QLabel>(screen, "lblFile01")->text(), QString("/x.pdf"));
        const QByteArray before = fx.fileBytes("Orari.pro");
        ScreenFixture::click(screen, "btnDuplica");
        QCOMPARE(Dialogs::Test::last().text, CardText::duplicated());
        QVERIFY(position().isEmpty());
        // The copy drops the attachment and has no position until it is saved.
        QVERIFY(ScreenFixture::child<QLabel>(screen, "lblFile01")->text().isEmpty());
        ScreenFixture::click(screen, "btnSalva");
        QCOMPARE(position(), QString("3"));
        const QByteArray after = fx.fileBytes("Orari.pro");
        // Saving appends card 3. The first two cards stay byte for byte, and the third equals B
        // without File01.
        QCOMPARE(after.left(2 * 3757), before);
        QCOMPARE(after.mid(2 * 3757), schedule({{"Nome", "B"}, {"Sede", "Roma"}}).bytes());

        // Showing the screen again starts on an empty card.
        screen->close();
        fx.screens->schedules->open();
        QVERIFY(position().isEmpty());
        QVERIFY(box("Sede")->text().isEmpty());
    }

    void enterCycleAndHighlights()
    {
        ScreenFixture fx;
        openFromMenu(fx);
        ScreenFixture::activate(screen);
        // Enter moves from each listed box to the next: the four heading boxes, then row by row
        // through start, end and activity. From the last activity it goes to the notes and then
        // wraps back to the name.
        ScreenFixture::enterMoves(screen, {"Nome", "Periodo", "Sede", "Disposizioni", "Inizio01", "Fine01", "Attivita01", "Inizio02"});
        ScreenFixture::enterMoves(screen, {"Attivita12", "Annotazioni", "Nome"});
        // Only the four heading boxes have a widget named eff plus the field; the notes and the
        // row boxes have none.
        for (const char *f : {"effNome", "effPeriodo", "effSede", "effDisposizioni"})
            QVERIFY(screen->findChild<QWidget *>(f));
        for (const char *f : {"effAnnotazioni", "effInizio01", "effAttivita12"})
            QVERIFY(!screen->findChild<QWidget *>(f));
        QCOMPARE(box("Attivita05")->maxLength(), 120);
        QCOMPARE(box("Disposizioni")->maxLength(), 250);
        QCOMPARE(box("Fine12")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void findListsAndLoads()
    {
        ScreenFixture fx;
        // Card 1's name is longer than 30 characters, and cards 2 and 4 share the same name and
        // place.
        QVERIFY(RecordFiles::write(fx.path("Orari.pro"),
                                   {schedule({{"Nome", "Turno mattino lungo con un nome oltre trenta"}, {"Sede", "Roma"}, {"Annotazioni", "prima"}}),
                                    schedule({{"Nome", "Serale"}, {"Sede", "Roma Nord"}, {"Attivita02", "Pulizie"}}),
                                    schedule({{"Nome", "Mattino"}, {"Sede", "Milano"}}),
                                    schedule({{"Nome", "Serale"}, {"Sede", "Roma Nord"}, {"Attivita12", "ultima"}})}));
        openFromMenu(fx);
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmTrovaOrari"));
            QCOMPARE(d->windowTitle(), QString(" Trova orari di lavoro in archivio"));
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblMemory")->text(), QString("orari"));
            // Filters match regardless of case and anywhere in the field. Card 3 also has
            // "Mattino", but its place is Milano, so card 1 is the one line listed.
            const QStringList lines = Modal::search(d, {{"txtNome", "MATTINO"}, {"txtSede", "roma"}});
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblConta")->text(), QString("2"));
            // The list line cuts the name to 30 characters and pads the period and the place to 24
            // each, "Roma" plus 20 spaces.
            QCOMPARE(lines, QStringList{"Turno mattino lungo con un nom" + QString("  Periodo: ") + QString(24, ' ')
                                        + "  Sede: Roma" + QString(20, ' ') + "  Note: prima"});
            Modal::pick(d);
        });
        ScreenFixture::click(screen, "btnTrova");
        QCOMPARE(position(), QString("1"));
        QCOMPARE(box("Nome")->text(), QString("Turno mattino lungo con un nome oltre trenta"));

        // Equal lines: the later card in the file stays.
        Modal::on([](QDialog *d) {
            // Both Serale cards are listed though their lines read alike. The second line is card
            // 4.
            QCOMPARE(Modal::search(d, {{"txtNome", "serale"}}).size(), 2);
            Modal::pick(d, 1);
        });
        ScreenFixture::click(screen, "btnTrova");
        QCOMPARE(position(), QString("4"));
        QCOMPARE(box("Attivita12")->text(), QString("ultima"));
        box("Nome")->setText("Serale rivisto");
        ScreenFixture::click(screen, "btnSalva");
        QCOMPARE(Dialogs::Test::last().text, CardText::saved());
        // Card 4 begins at 3 * 3757. Its name is preceded by a byte holding its length, 14 for
        // "Serale rivisto".
        QCOMPARE(fx.fileBytes("Orari.pro").mid(3 * 3757, 15), QByteArray("\x0eSerale rivisto"));

        // Activity filters look at their own band only.
        Modal::on([](QDialog *d) {
            // Pulizie is in row 2 of card 2, so a filter on row 1's activity finds nothing.
            QCOMPARE(Modal::search(d, {{"txtAttivita01", "pulizie"}}).size(), 0);
        });
        ScreenFixture::click(screen, "btnTrova");
    }
};

QTEST_MAIN(TestScheduleCardScreen)
#include "TestScheduleCardScreen.moc"
