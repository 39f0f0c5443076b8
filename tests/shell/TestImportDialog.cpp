/*
 * Drives the import dialog page by page with simulated keys, either from the worker registry
 * screen or on a dialog built for an archive path in a fixture, and checks what reaches the
 * archive file and the screen. The static helpers wrap focus and key presses, walk from the file
 * choice to the columns and the report, and read stored records back. writeCsv gives each test its
 * own file in one temporary directory. Each test registers a handler with Modal::on before the
 * dialog opens, asserts inside it, and checks the results once it has closed.
 */
#include "archive/ArchiveFile.h"
#include "framework/Documents.h"
#include "shell/ImportDialog.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>

// The import from a spreadsheet as a user meets it on the worker registry, with the keyboard.
class TestImportDialog : public QObject
{
    Q_OBJECT

    static QWidget *focus() { return QApplication::focusWidget(); }
    // An empty name when nothing has the focus lets callers compare names and fail instead of
    // dereferencing null.
    static QString focusName() { return focus() ? focus()->objectName() : QString(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // QVERIFY returns only from this helper, so after a failure here the caller keeps going
        // and later checks report the mismatch that follows.
        QVERIFY(focus());
        QTest::keyClick(focus(), key, modifiers);
    }
    // Tab until the named control has the focus; fails when it is never reached.
    static void tabTo(const char *name)
    {
        QStringList seen;
        // The loop stops after 100 presses or when the focus is lost, so a Tab chain that cycles
        // without the name cannot hang the test. The names passed on the way build the failure
        // message.
        for (int i = 0; i < 100 && focus() && focus()->objectName() != QLatin1String(name); ++i) {
            seen << focusName();
            press(Qt::Key_Tab);
        }
        // The failure message reads, for example, "btnAvanti not reached by Tab; went through
        // cmbColonna0 tblAnteprima".
        QVERIFY2(focusName() == QLatin1String(name),
                 qPrintable(QString("%1 not reached by Tab; went through %2").arg(name, seen.join(' '))));
    }
    static ImportDialog *dialog(QDialog *d)
    {
        // qobject_cast yields null when the dialog that opened is some other one. The warning
        // names that dialog, so the caller's QVERIFY failure is explained.
        auto *import = qobject_cast<ImportDialog *>(d);
        if (!import)
            qWarning("the dialog open is %s", qPrintable(d->objectName()));
        return import;
    }
    // Chooses the file with Sfoglia and goes on to the columns.
    static void toColumns(ImportDialog *d, const QString &file)
    {
        // The first page must open with btnSfoglia focused. The file is queued before Return, and
        // the next two checks require that txtFile then shows this path and lblOrigine is filled.
        ScreenFixture::activate(d);
        QCOMPARE(focusName(), QString("btnSfoglia"));
        Documents::Test::queueFile(file);
        press(Qt::Key_Return);
        QCOMPARE(ScreenFixture::child<QLineEdit>(d, "txtFile")->text(), file);
        QVERIFY(!ScreenFixture::child<QLabel>(d, "lblOrigine")->text().isEmpty());
        // Polled with QTRY because the focus reaches btnAvanti only after the file has been read.
        QTRY_COMPARE(focusName(), QString("btnAvanti"));
        press(Qt::Key_Return);
        QCOMPARE(d->page(), int(ImportDialog::ColumnsPage));
        QCOMPARE(focusName(), QString("cmbColonna0"));
    }
    // From the columns, Enter runs the check and waits for its report.
    static void toReport(ImportDialog *d)
    {
        // The page changes at once, but lblConteggi is filled only when the check ends, so only
        // the counts are polled.
        press(Qt::Key_Return);
        QCOMPARE(d->page(), int(ImportDialog::ReportPage));
        QTRY_VERIFY(!ScreenFixture::child<QLabel>(d, "lblConteggi")->text().isEmpty());
    }
    // The report's lines, for a failure's message.
    static QString reported(QDialog *d)
    {
        auto *t = ScreenFixture::child<QTableWidget>(d, "tblProblemi");
        QStringList lines;
        // Only table columns 0, 1 and 3 are joined. A row reads, for example, "3 Cognome: …",
        // where 3 is the line of the file.
        for (int r = 0; r < t->rowCount(); ++r)
            lines << QString("%1 %2: %3").arg(t->item(r, 0)->text(), t->item(r, 1)->text(), t->item(r, 3)->text());
        return lines.join('\n');
    }
    static QComboBox *column(QDialog *d, int c)
    {
        // The column lists are named by index: cmbColonna0 for the first column of the sheet,
        // cmbColonna5 for the sixth.
        return ScreenFixture::child<QComboBox>(d, qPrintable(QString("cmbColonna%1").arg(c)));
    }
    // The list of a column set to a field with the keys alone.
    static void chooseByKeys(QComboBox *box, const QString &target)
    {
        // The entry is found by its data, not its text. wanted > 0 rules out both -1 (not found)
        // and entry 0. For example, a target at index 3 is reached by Home and then three Down
        // presses.
        const int wanted = box->findData(target);
        QVERIFY(wanted > 0);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < wanted; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentData().toString(), target);
    }
    QString writeCsv(const QByteArray &text)
    {
        // The counter is pre-incremented, so files are named fogli1.csv, fogli2.csv and so on.
        // They share one temporary directory for the whole test object, so their names never
        // collide.
        const QString path = m_files.filePath(QString("fogli%1.csv").arg(++m_count));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }
    static QList<Record> stored(const QString &path)
    {
        QList<Record> records;
        // Records are read at the worker layout's size and numbered from 1 up to recordCount
        // inclusive. A file that cannot be opened gives an empty list, and an unreadable record is
        // left out of the list.
        ArchiveFile archive(path, WorkerRecord::layout().size());
        if (!archive.openForReading())
            return records;
        for (qint64 n = 1; n <= archive.recordCount(); ++n) {
            Record r(WorkerRecord::layout());
            if (archive.readRecord(n, r.bytes()))
                records << r;
        }
        return records;
    }

    // The rows are separated by semicolons and end in CRLF. The second row gives its hiring date
    // in ISO form, which importWithTheKeyboard expects to be stored as 01/04/2024.
    static QByteArray twoWorkers()
    {
        return "Cognome;Nome;Data assunzione;Prossima scadenza;Giorni di preavviso;Citt\xc3\xa0\r\n"
               "Rossi;Mario;01/03/2024;28/02/2025;30;Pavia\r\n"
               "Bianchi;Lucia;2024-04-01;31/03/2025;15;Lodi\r\n";
    }

    // Removed together with the test object, so every file written by writeCsv lives until the
    // last test has run.
    QTemporaryDir m_files;
    int m_count = 0;

private slots:
    void importWithTheKeyboard()
    {
        ScreenFixture fx;
        const QString csv = writeCsv(twoWorkers());
        fx.screens->workers->open();
        ScreenFixture::activate(fx.screens->workers);
        QString notice;
        Modal::on([&](QDialog *d) {
            ImportDialog *import = dialog(d);
            QVERIFY(import);
            // The title must name the target archive file.
            QVERIFY(d->windowTitle().contains("Dipendenti.pro"));
            toColumns(import, csv);
            auto *preview = ScreenFixture::child<QTableWidget>(d, "tblAnteprima");
            // With tabKeyNavigation off, Tab leaves the table instead of moving between its cells,
            // which tabTo relies on.
            QVERIFY(!preview->tabKeyNavigation());
            // Rossi sits on preview row 1 and Lodi on row 2, so the first data line is shown below
            // row 0.
            QCOMPARE(preview->item(1, 0)->text(), QString("Rossi"));
            QCOMPARE(preview->item(2, 5)->text(), QString("Lodi"));
            // The titles the card knows are matched; the last column is given by hand.
            QCOMPARE(column(d, 0)->currentData().toString(), QString("Cognome"));
            QCOMPARE(column(d, 4)->currentData().toString(), QString("Preavviso"));
            // The title of the sixth column is not matched by itself, so it is set by hand.
            chooseByKeys(column(d, 5), "ComuneRes");
            // Tab goes from the column lists through the table to the choices under it (the
            // surname's words wait for a column of surnames and names).
            tabTo("tblAnteprima");
            // A single Tab from the table must land on optSalta, with nothing in between.
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QString("optSalta"));
            tabTo("btnAvanti");
            toReport(import);
            // btnAvanti keeps the focus only when the check lets the import go on. Otherwise the
            // reported problems go into the failure message.
            QVERIFY2(focusName() == "btnAvanti", qPrintable(reported(d)));
            QVERIFY(ScreenFixture::child<QLabel>(d, "lblConteggi")->text().contains("aggiungere: 2"));
            // size() <= 0 holds both for an empty file and for a missing one, whose QFileInfo size
            // is 0.
            QVERIFY(QFileInfo(fx.path("Dipendenti.pro")).size() <= 0);   // nothing written yet
            press(Qt::Key_Return);
            QCOMPARE(import->page(), int(ImportDialog::ConfirmPage));
            QCOMPARE(focusName(), QString("btnImporta"));
            press(Qt::Key_Return);
            QVERIFY(!d->isVisible());
            // Computed inside the handler, while the dialog still exists, so it can be compared
            // with the message the registry shows afterwards.
            notice = SheetImport::notice(import->outcome());
        });
        // Return on cmdImporta opens the dialog, and the handler above then takes over.
        tabTo("cmdImporta");
        press(Qt::Key_Return);
        // A failed check inside the handler does not end this function, so the test checks that no
        // failure was recorded before trusting what follows.
        QVERIFY(!QTest::currentTestFailed());
        // Exactly one message is shown after the import, and its text must be the notice built
        // from the outcome.
        QCOMPARE(Dialogs::Test::shown().size(), 1);
        QCOMPARE(Dialogs::Test::last().text, notice);
        const QList<Record> cards = stored(fx.path("Dipendenti.pro"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0].get("Cognome"), QString("Rossi"));
        QCOMPARE(cards[0].get("ComuneRes"), QString("Pavia"));
        QCOMPARE(cards[1].get("Nome"), QString("Lucia"));
        // The ISO date 2024-04-01 from the sheet is stored as 01/04/2024.
        QCOMPARE(cards[1].get("Decorrenza"), QString("01/04/2024"));
    }

    // Leaving at any page, with Annulla or Esc, writes nothing and says nothing.
    void cancellingWritesNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("escape");
        // The four rows cover each page that can be left, with Esc or with btnAnnulla.
        QTest::newRow("columns, Esc") << int(ImportDialog::ColumnsPage) << true;
        QTest::newRow("report, Annulla") << int(ImportDialog::ReportPage) << false;
        QTest::newRow("confirmation, Esc") << int(ImportDialog::ConfirmPage) << true;
        QTest::newRow("confirmation, Annulla") << int(ImportDialog::ConfirmPage) << false;
    }
    void cancellingWritesNothing()
    {
        QFETCH(int, page);
        QFETCH(bool, escape);
        ScreenFixture fx;
        const QString csv = writeCsv(twoWorkers());
        // Cleared only as the handler's last step, so it stays true if the handler never runs or
        // stops at a failed check.
        bool wrote = true;
        ImportDialog d(fx.path("Dipendenti.pro"));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            // These >= tests rely on the page values being ordered ColumnsPage < ReportPage <
            // ConfirmPage.
            if (page >= ImportDialog::ReportPage)
                toReport(&d);
            // From the report, Return leads to the confirmation page.
            if (page >= ImportDialog::ConfirmPage)
                press(Qt::Key_Return);
            QCOMPARE(d.page(), page);
            if (escape)
                press(Qt::Key_Escape);
            else
                QTest::mouseClick(ScreenFixture::child(&d, "btnAnnulla"), Qt::LeftButton);
            QVERIFY(!d.isVisible());
            wrote = false;
        });
        d.exec();
        QVERIFY(!wrote);
        QVERIFY(!d.outcome().ok);
        // The archive may be absent or empty, but never written to.
        QVERIFY(!QFileInfo::exists(fx.path("Dipendenti.pro")) || QFileInfo(fx.path("Dipendenti.pro")).size() == 0);
        QVERIFY(Dialogs::Test::shown().isEmpty());
    }

    // Esc while a long check runs stops the check and goes back to the columns; the dialog
    // stays open, and only a second Esc closes it.
    void escapeStopsTheCheck()
    {
        ScreenFixture fx;
        QByteArray text = "Cognome;Nome;Data assunzione;Prossima scadenza;Giorni di preavviso\r\n";
        for (int i = 0; i < 100000; ++i)
            text += "Rossi" + QByteArray::number(i) + ";Mario;01/03/2024;28/02/2025;30\r\n";
        const QString csv = writeCsv(text);
        ImportDialog d(fx.path("Dipendenti.pro"));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            press(Qt::Key_Return);
            QCOMPARE(d.page(), int(ImportDialog::ReportPage));
            // The Esc comes right after Return, with no wait for the counts. 100000 rows keep the
            // check running when the key arrives.
            press(Qt::Key_Escape);
            QVERIFY(d.isVisible());
            // The return to the columns comes after the check has stopped, so it is polled. The
            // dialog must stay visible all the while.
            QTRY_COMPARE(d.page(), int(ImportDialog::ColumnsPage));
            QVERIFY(d.isVisible());
            press(Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        d.exec();
        QVERIFY(!d.outcome().ok);
        // Stricter than a plain cancel: the archive file must not have been created at all.
        QVERIFY(!QFileInfo::exists(fx.path("Dipendenti.pro")));
    }

    // A row with an error refuses the whole file until the user asks for the good rows only.
    void refusedRowsNeedConsent()
    {
        ScreenFixture fx;
        // The second data row has a surname of 60 X characters, and that row is what the check
        // refuses.
        const QString csv = writeCsv("Cognome;Nome;Data assunzione;Prossima scadenza;Giorni di preavviso\r\n"
                                     "Rossi;Mario;01/03/2024;28/02/2025;30\r\n"
                                     + QByteArray(60, 'X') + ";Lucia;01/04/2024;31/03/2025;15\r\n");
        ImportDialog d(fx.path("Dipendenti.pro"));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            toReport(&d);
            auto *problems = ScreenFixture::child<QTableWidget>(&d, "tblProblemi");
            QVERIFY(problems->rowCount() >= 1);
            QCOMPARE(problems->item(0, 0)->text(), QString("3"));
            QCOMPARE(problems->item(0, 1)->text(), QString("Cognome"));
            QCOMPARE(problems->item(0, 2)->text(), QString("Errore"));
            auto *next = ScreenFixture::child<QPushButton>(&d, "btnAvanti");
            auto *partial = ScreenFixture::child<QCheckBox>(&d, "chkParziale");
            // btnAvanti stays disabled until chkParziale is checked. Space toggles the focused
            // check box.
            QVERIFY(!next->isEnabled());
            QVERIFY(partial->isVisible());
            partial->setFocus(Qt::TabFocusReason);
            press(Qt::Key_Space);
            QVERIFY(next->isEnabled());
            tabTo("btnAvanti");
            // The first Return leads from the report to the confirmation page, and the second one
            // runs the import.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
        });
        d.exec();
        QVERIFY(d.outcome().ok);
        QCOMPARE(d.outcome().added, 1);
        QCOMPARE(d.outcome().refused, 1);
        QCOMPARE(stored(fx.path("Dipendenti.pro")).size(), 1);
    }

    // "Aggiorna la scheda archiviata" rewrites the stored card of the same codice fiscale, and
    // the card on screen shows it at once, keeping what was typed in a box the import left alone.
    void updateReachesTheCardOnScreen_data()
    {
        // typedIn names the screen box that gets "Lodi" typed into it before the import; an empty
        // value means nothing is typed.
        QTest::addColumn<QString>("typedIn");   // the box typed in before importing, "Lodi" typed
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("town");
        // With nothing typed, the screen shows the imported phone and the stored town.
        QTest::newRow("card as loaded") << QString() << "0382 222222"
                                        << "Pavia";
        // Lodi typed in txtComuneRes, which no column fills, stays on screen beside the new phone.
        QTest::newRow("a box the import left") << "txtComuneRes"
                                               << "0382 222222"
                                               << "Lodi";
        // Typed where the import wrote: the screen stays as it is and Save will ask.
        QTest::newRow("a box the import wrote") << "txtRecapito"
                                                << "Lodi"
                                                << "Pavia";
    }
    void updateReachesTheCardOnScreen()
    {
        QFETCH(QString, typedIn);
        QFETCH(QString, phone);
        QFETCH(QString, town);
        ScreenFixture fx;
        // Its codice fiscale is the one in the sheet, so the import finds this stored card.
        const QList<QPair<QString, QString>> card = {
            {"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA80A01H501U"}, {"Decorrenza", "01/03/2024"}, {"Scadenza", "28/02/2025"}, {"Preavviso", "30"}, {"Recapito", "0382 111111"}, {"ComuneRes", "Pavia"}};
        QVERIFY(RecordFiles::write(fx.path("Dipendenti.pro"), {RecordFiles::make(WorkerRecord::layout(), card)}));
        // A sheet with only the code and the phone, so Recapito is the one field the update
        // writes.
        const QString csv = writeCsv("Codice fiscale;Telefono preferenziale\r\nRSSMRA80A01H501U;0382 222222\r\n");
        WorkerCardScreen *workers = fx.screens->workers;
        workers->open();
        // Record numbers start at 1, and the card is loaded on screen before the import.
        QVERIFY(workers->loadStoredCard(1));
        if (!typedIn.isEmpty())
            ScreenFixture::child<QLineEdit>(workers, qPrintable(typedIn))->setText("Lodi");
        ScreenFixture::activate(workers);
        tabTo("cmdImporta");
        int updated = 0;
        Modal::on([&](QDialog *d) {
            ImportDialog *import = dialog(d);
            QVERIFY(import);
            toColumns(import, csv);
            tabTo("optSalta");
            // The right arrow moves from optSalta to optAggiorna within the same group.
            press(Qt::Key_Right);
            QCOMPARE(focusName(), QString("optAggiorna"));
            tabTo("btnAvanti");
            toReport(import);
            QVERIFY2(ScreenFixture::child<QLabel>(d, "lblConteggi")->text().contains("aggiornare: 1"), qPrintable(reported(d)));
            // Report to confirmation, then confirmation to the import.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            updated = import->outcome().updated;
        });
        // Opens the dialog, with cmdImporta focused by the earlier tabTo.
        press(Qt::Key_Return);
        QCOMPARE(updated, 1);
        const QList<Record> cards = stored(fx.path("Dipendenti.pro"));
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0].get("Recapito"), QString("0382 222222"));
        // Even when Lodi was typed in txtComuneRes, the stored town stays Pavia. Only the columns
        // of the sheet reach the archive.
        QCOMPARE(cards[0].get("ComuneRes"), QString("Pavia"));   // no column: kept
        QCOMPARE(ScreenFixture::child<QLineEdit>(workers, "txtRecapito")->text(), phone);
        QCOMPARE(ScreenFixture::child<QLineEdit>(workers, "txtComuneRes")->text(), town);
    }

    // Columns saved under a name are offered again the next time, as they were chosen.
    void savedColumnsComeBack()
    {
        ScreenFixture fx;
        const QString csv = writeCsv(twoWorkers());
        {
            ImportDialog d(fx.path("Dipendenti.pro"));
            Modal::on([&](QDialog *) {
                toColumns(&d, csv);
                chooseByKeys(column(&d, 5), "ComuneNasc");
                // Queued before the press, so the name is asked for and answered with this text.
                Dialogs::Test::queueInput("Paghe di marzo");
                tabTo("btnSalvaColonne");
                press(Qt::Key_Return);
                QCOMPARE(ScreenFixture::child<QComboBox>(&d, "cmbColonneSalvate")->currentText(), QString("Paghe di marzo"));
            });
            d.exec();
        }
        ImportDialog d(fx.path("Dipendenti.pro"));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            // The second dialog must not pick ComuneNasc by itself, so a later match can only come
            // from the saved columns.
            QVERIFY(column(&d, 5)->currentData().toString() != QString("ComuneNasc"));
            auto *saved = ScreenFixture::child<QComboBox>(&d, "cmbColonneSalvate");
            const int index = saved->findText("Paghe di marzo");
            QVERIFY(index > 0);
            tabTo("cmbColonneSalvate");
            // Down is pressed index times, starting from entry 0, which index > 0 keeps distinct
            // from the target.
            for (int i = 0; i < index; ++i)
                press(Qt::Key_Down);
            QCOMPARE(column(&d, 5)->currentData().toString(), QString("ComuneNasc"));
            QCOMPARE(column(&d, 0)->currentData().toString(), QString("Cognome"));
        });
        d.exec();
    }

    // A workbook of several sheets: the sheet is chosen with the keys, and its columns follow.
    void aSheetChosenByKeys()
    {
        // The workbook is made by the office suite found on the PATH, and the test is skipped
        // where there is none.
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("no office suite to write the workbook");
        // Each cell is written as a string-typed cell, with its text inserted as it is, so cells
        // must not hold markup characters.
        const auto row = [](const QStringList &cells) {
            QByteArray xml = "<table:table-row>";
            for (const QString &c : cells)
                xml += "<table:table-cell office:value-type=\"string\"><text:p>" + c.toUtf8() + "</text:p></table:table-cell>";
            return xml + "</table:table-row>";
        };
        const QString flat = m_files.filePath("progetti.fods");
        QFile source(flat);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                     "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                     "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                     "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
                     "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
                     "<table:table table:name=\"Note\">"
                     + row({"Appunti"}) + "</table:table><table:table table:name=\"Progetti\">"
                     + row({"Nome progetto", "Codice identificativo"}) + row({"Sede nuova", "PRG-01"})
                     + "</table:table></office:spreadsheet></office:body></office:document>");
        source.close();
        QProcess office;
        // A profile in the temporary directory keeps the conversion apart from any user profile.
        // The output goes next to the source as progetti.ods.
        office.start(soffice, {"--headless", "-env:UserInstallation=file://" + m_files.filePath("profilo"), "--convert-to",
                               "ods", "--outdir", m_files.path(), flat});
        // The conversion may take up to 180 seconds.
        QVERIFY(office.waitForFinished(180000));
        const QString ods = m_files.filePath("progetti.ods");
        QVERIFY(QFileInfo::exists(ods));

        ScreenFixture fx;
        ImportDialog d(fx.path("2017.prg"));
        Modal::on([&](QDialog *) {
            ScreenFixture::activate(&d);
            Documents::Test::queueFile(ods);
            // No call to toColumns here: after a workbook, the focus goes to cmbFoglio instead of
            // btnAvanti.
            press(Qt::Key_Return);
            auto *sheet = ScreenFixture::child<QComboBox>(&d, "cmbFoglio");
            QTRY_COMPARE(focusName(), QString("cmbFoglio"));
            // Two sheets, Note first, so one Down selects Progetti.
            QCOMPARE(sheet->count(), 2);
            press(Qt::Key_Down);
            QCOMPARE(sheet->currentText(), QString("Progetti"));
            press(Qt::Key_Return);
            QCOMPARE(d.page(), int(ImportDialog::ColumnsPage));
            auto *preview = ScreenFixture::child<QTableWidget>(&d, "tblAnteprima");
            // The header comes from the sheet's first row, and PRG-01 is on preview row 1, as with
            // the CSV.
            QCOMPARE(preview->horizontalHeaderItem(1)->text(), QString("Codice identificativo"));
            QCOMPARE(preview->item(1, 1)->text(), QString("PRG-01"));
            // "Codice identificativo" is matched to the field Codice.
            QCOMPARE(column(&d, 1)->currentData().toString(), QString("Codice"));
            // No surname and name on a project card: nothing to split.
            QVERIFY(!ScreenFixture::child(&d, "spnParole")->isVisible());
        });
        d.exec();
    }

    // A column of surnames and names together is split where the user says, as the label shows.
    void joinedNameIsSplit()
    {
        ScreenFixture fx;
        const QString csv = writeCsv("Cognome e nome;Data assunzione\r\nDe Luca Anna Maria;01/03/2024\r\n");
        ImportDialog d(fx.path("Dipendenti.pro"));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            auto *words = ScreenFixture::child<QSpinBox>(&d, "spnParole");
            auto *split = ScreenFixture::child<QLabel>(&d, "lblDivisione");
            // The combined entry is found by the data SheetImport::surnameAndName.
            chooseByKeys(column(&d, 0), SheetImport::surnameAndName);
            QVERIFY(words->isEnabled());
            tabTo("spnParole");
            // Selecting all first makes the typed 2 replace the value instead of adding to it.
            words->selectAll();
            press(Qt::Key_2);
            // With 2 words for the surname, "De Luca Anna Maria" splits into "De Luca" and "Anna
            // Maria".
            QCOMPARE(split->text(), QString("«De Luca Anna Maria»: cognome «De Luca», nome «Anna Maria»"));
            // Once the column is set back to a single field, the split control is disabled and the
            // label is cleared.
            chooseByKeys(column(&d, 0), "Nome");
            QVERIFY(!words->isEnabled());
            QVERIFY(split->text().isEmpty());
        });
        d.exec();
    }

    // Skip or update a card already stored is asked only where a row can name one: workers by
    // codice fiscale, projects by code; a work row is always a new card.
    void worksHaveNoDuplicateChoice_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<bool>("asked");
        // The three archives differ only in the file extension passed to the dialog.
        QTest::newRow("lavoratori") << "Dipendenti.pro" << true;
        QTest::newRow("progetti") << "2024.prg" << true;
        QTest::newRow("lavori") << "2024.lav" << false;
    }
    void worksHaveNoDuplicateChoice()
    {
        QFETCH(QString, archive);
        QFETCH(bool, asked);
        ScreenFixture fx;
        const QString csv = writeCsv("Cognome;Nome\r\nRossi;Mario\r\n");
        ImportDialog d(fx.path(archive));
        Modal::on([&](QDialog *) {
            toColumns(&d, csv);
            // grpDuplicati is shown for worker and project archives only.
            QCOMPARE(ScreenFixture::child<QWidget>(&d, "grpDuplicati")->isVisible(), asked);
            // Closing by rejecting lets exec() return without importing anything.
            static_cast<QDialog &>(d).reject();
        });
        d.exec();
    }
};

// QTEST_MAIN supplies the application and main(). The moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestImportDialog)
#include "TestImportDialog.moc"
