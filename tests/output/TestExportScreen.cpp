/*
 * Drives the workers card screen's export command as a user would, with every modal question
 * answered in advance through the Dialogs and Documents test hooks. The Modal::on callback
 * receives the export dialog while it is open, checks its grid and keyboard behaviour, then
 * presses a command in it. After the card screen's click returns, each case reads back the texts
 * shown, the files on disk and the URLs handed to Desktop. The data-driven case crosses the export
 * and open answers with a target path that cannot be written. The second case reaches the
 * all-fields command by keys and runs it once for each file-chooser answer.
 */
#include "archive/SheetFile.h"
#include "framework/Documents.h"
#include "output/ExportScreen.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerRecord.h"

#include <QDir>
#include <QTableView>

// The export screen as a user meets it from a card screen.
class TestExportScreen : public QObject
{
    Q_OBJECT
private slots:
    void exportFromTheRegistry_data()
    {
        QTest::addColumn<bool>("exportYes");
        QTest::addColumn<bool>("openYes");
        QTest::addColumn<bool>("blocked");   // the file's place is taken by a folder
        QTest::addColumn<QStringList>("said");
        // The expected texts come from SheetWriter itself, so a rewording does not break the rows.
        const QString ask = SheetWriter::exportQuestion(), done = SheetWriter::doneQuestion();
        QTest::newRow("exported and opened") << true << true << false << QStringList{ask, done};
        QTest::newRow("exported, not opened") << true << false << false << QStringList{ask, done};
        QTest::newRow("not exported") << false << false << false << QStringList{ask};
        // The export is accepted but cannot be written, so the failure notice takes the place of
        // the done question and nothing is offered for opening.
        QTest::newRow("cannot write") << true << false << true << QStringList{ask, SheetWriter::failureNotice()};
    }
    void exportFromTheRegistry()
    {
        QFETCH(bool, exportYes);
        QFETCH(bool, openYes);
        QFETCH(bool, blocked);
        QFETCH(QStringList, said);
        ScreenFixture fx;
        // Two cards in this order: Rossi is grid row 0 and Bianchi row 1.
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"),
                                   {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Rossi"}, {"Nome", "Mario"}}),
                                    RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Bianchi"}})}));
        const QString xls = fx.path("Anagrafica_Lavoratori.xls");
        // A directory at the export path makes the write fail and keeps isFile false below.
        if (blocked)
            QVERIFY(QDir().mkdir(xls));
        fx.screens->workers->open();
        // The answers are consumed in order: the first by the export question, the second by the
        // done question.
        Dialogs::Test::queueAnswer(exportYes);
        Dialogs::Test::queueAnswer(openYes);
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmExpIstruttori"));
            QCOMPARE(d->windowTitle(), QString(" Esporta archivio lavoratori in Microsoft Excel"));
            auto *grid = ScreenFixture::child<QTableView>(d, "grdRecords");
            QCOMPARE(grid->model()->rowCount(), 2);
            QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("N."));
            // Column 0 holds the running number from 1, so row 1 shows 2.
            QCOMPARE(grid->model()->index(1, 0).data().toInt(), 2);
            // Column 1 joins Cognome and Nome with a blank between them.
            QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("Rossi Mario"));
            QCOMPARE(grid->rowHeight(0), 21);
            // A read-only grid: the arrows move in it, Tab leaves it.
            ScreenFixture::activate(d);
            grid->setFocus(Qt::TabFocusReason);
            // The current cell is on a highlighted row from the moment the grid has the focus.
            QVERIFY(grid->currentIndex().isValid());
            QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
            QTest::keyClick(grid, Qt::Key_Right);
            QVERIFY(grid->currentIndex().isValid());
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(grid->selectionModel()->selectedRows(), QModelIndexList{grid->model()->index(1, 0)});
            QTest::keyClick(grid, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != grid);
            // Pressing this command runs the export, and the queued answers are taken during this
            // call.
            ScreenFixture::click(d, "cmdEsporta");
        });
        // Opens the export dialog, and the Modal callback above runs inside this click.
        ScreenFixture::click(fx.screens->workers, "cmdEsporta");
        QStringList shown;
        for (const Dialogs::Shown &s : Dialogs::Test::shown())
            shown << s.text;
        QCOMPARE(shown, said);
        // In the blocked rows the path is a directory, so isFile is false even though the export
        // was accepted.
        QCOMPARE(QFileInfo(xls).isFile(), exportYes && !blocked);
        if (exportYes && !blocked)
            QVERIFY(fx.fileBytes("Anagrafica_Lavoratori.xls").contains(">Bianchi</td>"));
        // Desktop records every URL it is asked to open; one appears only when the second answer
        // is yes.
        QCOMPARE(Desktop::Test::opened().size(), openYes ? 1 : 0);
        if (openYes)
            QCOMPARE(Desktop::Test::opened().first(), QUrl::fromLocalFile(xls));
    }

    // Every field, reached with the keyboard from the command the screen opens on: the file
    // named without its extension gets ".csv", one named ".xlsx" is a workbook; cancelling
    // the chooser writes nothing.
    void everyFieldByKeys()
    {
        ScreenFixture fx;
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"),
                                   {RecordFiles::make(WorkerRecord::layout(), {{"Cognome", "Bianchi"}, {"Iban", "IT60X0542811101000000123456"}})}));
        fx.screens->workers->open();
        // The null string stands for a cancelled chooser, "tutti" tests the added ".csv" and
        // "tutti.xlsx" tests the workbook.
        for (const QString &answer : {QString(), fx.path("tutti"), fx.path("tutti.xlsx")}) {
            // Cleared each round, so the count checked after the loop covers only the last round;
            // Desktop's list is not cleared and keeps every round.
            Dialogs::Test::clear();
            Documents::Test::queueFile(answer);
            Dialogs::Test::queueAnswer(true);
            Modal::on([](QDialog *d) {
                ScreenFixture::activate(d);
                QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdEsporta"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdEsportaTutti"));
                // Return on cmdEsportaTutti runs the whole export, including the chooser and the
                // done question, before reject closes the dialog.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                d->reject();
            });
            ScreenFixture::click(fx.screens->workers, "cmdEsporta");
            // The first round is the cancelled one and leaves no file; tutti.csv then exists from
            // the second round onward, so the third round passes as well.
            QCOMPARE(QFileInfo::exists(fx.path("tutti.csv")), !answer.isNull());
        }
        QCOMPARE(SheetFile::describe(fx.path("tutti.xlsx"))->format, "XLSX");
        const QByteArray csv = fx.fileBytes("tutti.csv");
        // Rows end in CRLF and fields are split by semicolons; Bianchi is the first field and the
        // field after it is empty.
        QVERIFY(csv.contains("\r\nBianchi;;"));
        QVERIFY(csv.contains(";IT60X0542811101000000123456;"));
        QCOMPARE(Dialogs::Test::shown().size(), 1);   // done: open it?
        // The cancelled round opened nothing, so only the two written files appear, in the order
        // they were written.
        QCOMPARE(Desktop::Test::opened(), (QList<QUrl>{QUrl::fromLocalFile(fx.path("tutti.csv")),
                                                       QUrl::fromLocalFile(fx.path("tutti.xlsx"))}));
    }
};

QTEST_MAIN(TestExportScreen)
#include "TestExportScreen.moc"
