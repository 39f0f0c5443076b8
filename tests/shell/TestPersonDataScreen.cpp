#include "workers/WorkerCardScreen.h"
#include "archive/ResultList.h"
#include "catalog/Anonymiser.h"
#include "catalog/PersonFolder.h"
#include "framework/Printing.h"
#include "shell/MainMenu.h"
#include "support/Modal.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

// "Dati di una persona" from the main menu with the keyboard: the codice fiscale, Enter, the
// cards grouped by archive; Stampa, the JSON file, Enter on a line opens the card; then the
// anonymisation with its list of changes and a question for each young card.
class TestPersonDataScreen : public QObject
{
    Q_OBJECT

    static QWidget *focus() { return QApplication::focusWidget(); }

    // Opens the window from the main menu's button, reached with Tab from the search box.
    static void openFromMenu(ScreenFixture &fx, const std::function<void(QDialog *)> &f)
    {
        fx.screens->mainMenu->open();
        ScreenFixture::activate(fx.screens->mainMenu);
        QTest::keyClick(focus(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(focus(), Qt::Key_Tab);
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus()->objectName(), QString("btnDatiPersona"));
        Modal::on([f](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmDatiPersona"));
            ScreenFixture::activate(d);
            QCOMPARE(focus()->objectName(), QString("txtCodFisc"));
            QTest::keyClicks(focus(), PersonFolder::Code.toLower());
            QTest::keyClick(focus(), Qt::Key_Return);
            f(d);
        });
        QTest::keyClick(focus(), Qt::Key_Space);
    }

private slots:
    void listsPrintsSavesAndOpens()
    {
        ScreenFixture fx(QDate(2026, 12, 12));
        QVERIFY(PersonFolder::write(fx.dir.path()));
        const QString pdf = fx.dir.filePath("rapporto.pdf"), json = fx.dir.filePath("persona.json");
        Printing::Test::setOutput(pdf);
        QStringList shown;
        openFromMenu(fx, [&](QDialog *d) {
            auto *list = ScreenFixture::child<ResultList>(d, "lstRecords");
            shown = list->lines();
            QCOMPARE(focus(), list);
            QVERIFY(ScreenFixture::child<QLabel>(d, "lblNota")->text().contains("Rossi A., Rossi A, A. Rossi"));
            ScreenFixture::click(d, "btnStampa");
            Dialogs::Test::queueInput(json);
            ScreenFixture::click(d, "btnSalvaDati");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);   // the worker card
        });
        QCOMPARE(shown.size(), PersonFolder::expectedMatches().size());
        QVERIFY(shown[0].startsWith("Lavoratori             n. 2      cod. fiscale"));
        QVERIFY(shown[1].startsWith("Turni giornalieri 2014 n. 1      PER NOME      TURNISTI 1"));
        // "Stampa" prints the report, the person's identifiers on top, not the bare list.
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(page.contains("Codice fiscale: " + PersonFolder::Code), qPrintable(page));
        QVERIFY(page.contains("Dati di una persona"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object()["schede"].toArray().size(), shown.size());
        QWidget *workers = fx.screens->workers;
        QVERIFY(workers->isVisible());
        QCOMPARE(workers->findChild<QLineEdit *>("txtCodFisc")->text(), PersonFolder::Code);
        Printing::Test::reset();
    }

    void anonymisesAfterShowingEveryChange()
    {
        ScreenFixture fx(QDate(2026, 12, 12));
        QVERIFY(PersonFolder::write(fx.dir.path()));
        QString changes;
        int linesAfter = -1;
        openFromMenu(fx, [&](QDialog *d) {
            Dialogs::Test::queueInput("10");
            // The cards found by name are the person's too; the young worker card is confirmed,
            // the young work is not; no backup removed.
            Dialogs::Test::queueAnswer(true);
            Dialogs::Test::queueAnswer(false);
            Dialogs::Test::queueAnswer(true);
            Dialogs::Test::queueAnswer(false);
            Modal::on([&](QDialog *a) {
                QCOMPARE(a->objectName(), QString("TfrmAnonimizza"));
                ScreenFixture::activate(a);
                changes = ScreenFixture::child<QPlainTextEdit>(a, "txtModifiche")->toPlainText();
                QVERIFY(ScreenFixture::child<QPushButton>(a, "btnAnnulla")->isDefault());
                QTest::keyClick(focus(), Qt::Key_Tab);   // Stampa
                QTest::keyClick(focus(), Qt::Key_Tab);
                QCOMPARE(focus()->objectName(), QString("btnConferma"));
                QTest::keyClick(focus(), Qt::Key_Space);
            });
            ScreenFixture::click(d, "btnAnonimizza");
            linesAfter = ScreenFixture::child<ResultList>(d, "lstRecords")->count();
        });
        QVERIFY(changes.contains("TURNISTI 1: \"Rossi Anna, Bianchi Luca\" -> \"ANONIMO-0001, Bianchi Luca\""));
        QVERIFY(changes.contains("DA CONFERMARE"));
        // The questions: one per young card (2024.lav first, then the worker card), the backups.
        QStringList asked;
        for (const Dialogs::Shown &s : Dialogs::Test::shown())
            asked << s.text.left(40);
        QVERIFY2(asked.size() >= 5, qPrintable(asked.join('|')));
        QVERIFY(Dialogs::Test::shown().at(0).text.startsWith("4 schede sono state trovate solo per nome"));
        QVERIFY(Dialogs::Test::shown().at(1).text.startsWith("Registro lavori 2024 (2024.lav), scheda n. 1 è del 02/02/2024"));
        QVERIFY(Dialogs::Test::shown().at(3).text.contains("Schede lasciate come sono:\nRegistro lavori 2024"));
        QVERIFY(Dialogs::Test::shown().at(4).text.contains("contengono ancora i dati"));
        // The work left still carries the codice fiscale: found again, alone.
        QCOMPARE(linesAfter, 1);
        QVERIFY(!fx.fileBytes("Dipendenti.pro").contains(PersonFolder::Code.toLatin1()));
        QVERIFY(fx.fileBytes("2014.ore").contains("ANONIMO-0001, Bianchi Luca"));
        QVERIFY(fx.fileBytes("2024.lav").contains(PersonFolder::Code.toLatin1()));
    }
};

QTEST_MAIN(TestPersonDataScreen)
#include "TestPersonDataScreen.moc"
