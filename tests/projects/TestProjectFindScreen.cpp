/*
 * Tests the search and print side of the project archive. It covers the fixed-width line each
 * project is listed with, the list of expired projects, the find and expired dialogs opened from
 * the card screen, and the RTF summary card built from what the screen shows. Listings are
 * compared against line(), which runs the same formatter on the same records, so the tests check
 * selection and order rather than restating the layout. The last test checks the RTF through an
 * external converter and is skipped where none is installed.
 */
#include "archive/Cp1252.h"
#include "projects/ProjectCardScreen.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectRtf.h"
#include "support/Modal.h"
#include "support/RecordFiles.h"
#include "support/ScreenFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
using RecordFiles::Fields;
Record stored(const Fields &f) { return RecordFiles::make(ProjectRecord::layout(), f); }

// Today is 15/06/2017 in every screen test.
QList<Record> projects()
{
    // Seven 2017 cards spread around that date: due before it or on it, finished or not, a blank
    // mark, an impossible date, and two identical lines told apart only by Stato.
    return {
        stored({{"Nome", "Zeta"}, {"Codice", "Z1"}, {"DataScade", "14/06/2017"}, {"Terminato", "No"}, {"Responsabile", "Mario ROSSI"}, {"Recapito", "333"}}),
        stored({{"Nome", "alfa"}, {"DataScade", "15/06/2017"}, {"Terminato", "No"}, {"Responsabile", "Rossini"}}),
        stored({{"Nome", "Beta"}, {"DataScade", "14/06/2017"}, {"Terminato", "S\u00ec"}, {"Responsabile", "Bianchi"}}),
        stored({{"Nome", "Gamma"}, {"DataScade", "01/01/2017"}, {"Terminato", ""}}),
        stored({{"Nome", "Delta"}, {"DataScade", "31/02/2017"}, {"Terminato", "No"}}),
        stored({{"Nome", "Eta"}, {"DataScade", "01/06/2017"}, {"Terminato", "No"}, {"Stato", "prima"}}),
        stored({{"Nome", "Eta"}, {"DataScade", "01/06/2017"}, {"Terminato", "No"}, {"Stato", "seconda"}}),
    };
}

QString line(const Record &r)
{
    QByteArray out;
    // The formatter appends to out from the raw record bytes, and the result is decoded from the
    // archive's code page for comparison.
    ProjectFind::line()(r.bytes().constData(), out);
    return Cp1252::decode(out);
}
}

class TestProjectFindScreen : public QObject
{
    Q_OBJECT

    ProjectCardScreen *openYear(ScreenFixture &fx)
    {
        // Points the screen straight at the test file and opens it, skipping the year menu that
        // the card tests go through.
        auto *screen = qobject_cast<ProjectCardScreen *>(fx.screens->projects);
        ScreenFixture::aim(screen, fx.path("2017.prg"));
        screen->open();
        ScreenFixture::activate(screen);
        return screen;
    }

private slots:
    void lineIsFixedWidth()
    {
        const Record r = stored({{"Nome", QString(45, 'n')}, {"Codice", " C "}, {"DataInizio", "01/02/2017"}, {"DataScade", "1/3/17"}, {"Responsabile", " Rossi "}, {"Recapito", " 02 "}});
        // The name is cut to 40 characters, and the code, person and contact are trimmed. The code
        // is padded so that C plus 25 spaces fill its column, and the due date is padded to 10
        // characters whatever its form, so 1/3/17 gains four spaces.
        QCOMPARE(line(r), QString(40, 'n') + "  Cod. C" + QString(25, ' ') + "  Inizio: 01/02/2017  Scad. 1/3/17    "
                              + "  Rossi  Tel. 02");
    }

    void expiredAgainstToday()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("2017.prg");
        QVERIFY(RecordFiles::write(path, projects()));
        // With today at 15/06/2017, Zeta and both Eta cards are due before it and not finished.
        // alfa, due that day, is not expired, Beta is finished, and Gamma with a blank mark is
        // left out. Delta's 31/02 is counted as unreadable.
        const ProjectFind::Expired e = ProjectFind::expired(path, QDate(2017, 6, 15));
        QVERIFY(e.listing.ok);
        QCOMPARE(e.unreadable, 1);   // 31/02 is said, not the end of the list
        // Earliest due date first: the two Eta cards on 01/06, then Zeta on 14/06.
        QCOMPARE(e.listing.lines.toStringList(), (QStringList{line(projects()[5]), line(projects()[6]), line(projects()[0])}));
        // Moving today to 14/06 drops Zeta, which is due that day, and leaves the two Eta cards.
        QCOMPARE(ProjectFind::expired(path, QDate(2017, 6, 14)).listing.lines.size(), 2);
    }

    void findAndExpiredLoadTheProject()
    {
        ScreenFixture fx;
        QVERIFY(RecordFiles::write(fx.path("2017.prg"), projects()));
        ProjectCardScreen *screen = openYear(fx);
        // Section 3 is chosen to show that a card loaded from a dialog keeps it.
        screen->selectSection(3);

        Modal::on([](QDialog *d) {
            QCOMPARE(d->windowTitle(), QString(" Trova progetti in archivio"));
            // rossi matches both Mario ROSSI and Rossini whatever the case, and alfa comes before
            // Zeta. Picking row 1 loads Zeta, the first card in the file.
            QCOMPARE(Modal::search(d, {{"txtResponsabile", "rossi"}}), (QStringList{line(projects()[1]), line(projects()[0])}));
            QCOMPARE(ScreenFixture::child<QLabel>(d, "lblTrovate")->text(), QString("Il presente riepilogo contiene 2 schede."));
            Modal::pick(d, 1);
        });
        ScreenFixture::click(screen, "cmdTrova");
        QCOMPARE(screen->findChild<QLineEdit *>("txtNome")->text(), QString("Zeta"));
        QCOMPARE(screen->positionLabel()->text(), QString("1"));
        QCOMPARE(screen->selectedSection(), 3);

        // Identical lines: the last card is loaded. The unreadable due date is said once.
        Modal::on([](QDialog *d) {
            QCOMPARE(d->objectName(), QString("TfrmProgettiScaduti"));
            auto *list = ScreenFixture::child<ResultList>(d, "lstRecords");
            QCOMPARE(list->count(), 3);
            // On a 1024-wide screen the due date, why a project is listed, is in view unscrolled.
            d->setFixedWidth(1000);
            QApplication::processEvents();
            // The text up to DueDateColumnEnd must fit the list's viewport without scrolling, in a
            // font of at least 9 points.
            QVERIFY(QFontMetrics(list->font()).horizontalAdvance(QString(ProjectFind::DueDateColumnEnd, 'X'))
                    <= list->viewport()->width());
            QVERIFY(list->font().pointSize() >= 9);
            Modal::pick(d, 0);
        });
        ScreenFixture::click(screen, "cmdScaduti");
        // Both Eta lines are the same; the card loaded is the one with Stato seconda, number 7.
        QCOMPARE(screen->findChild<QLineEdit *>("txtStato")->text(), QString("seconda"));
        QCOMPARE(screen->positionLabel()->text(), QString("7"));

        // An archive that cannot be read is said, not shown as a year with nothing expired.
        QVERIFY(QFile::remove(fx.path("2017.prg")) && QDir().mkdir(fx.path("2017.prg")));
        Dialogs::Test::clear();
        // Whatever modal dialog opens, the hook waits until exactly one message has been shown.
        Modal::on([](QDialog *) { QTRY_COMPARE(Dialogs::Test::shown().size(), 1); });
        ScreenFixture::click(screen, "cmdScaduti");
        QCOMPARE(Dialogs::Test::last().text, Dialogs::archiveAccessText());
    }

    void rtfDocumentPieces()
    {
        // As the screen shows them: a character the code page lacks is still there.
        const QHash<QString, QString> shown = {{"Nome", " {Prova}\\x "}, {"Fasi", "uno\ndue"}, {"Ambito", QString::fromUtf8("€ è Ω")}};
        // Each field's value is fetched by name through the callback; a field missing from the
        // hash gets empty text.
        const QByteArray doc = ProjectRtf::document([&](const QString &f) { return shown.value(f); });
        QVERIFY(doc.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}"
                               "{\\f1\\fnil Verdana;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0"
                               "\\fs24 SCHEDA RIEPILOGATIVA PROGETTO\\f1\\fs16\\par \\fs24 "
                               + QByteArray(48, '_') + "\\par"
                                                       "\\par \\pard\\f0\\fs20 Nome progetto:\\b0\\f1  \\f0 \\{Prova\\}\\\\x\\par"
                                                       "\\par \\b Codice identificativo:\\b0\\f1  \\f0 \\par"
                                                       "\\par \\b Ambito:\\b0\\f1  \\f0 \x80 \xe8 \\u937?\\par"));
        // A line break within a value becomes \line, so the value stays one paragraph.
        QVERIFY(doc.contains("Fasi previste:\\b0\\f1  \\f0 uno\\line due\\par"));
        QVERIFY(doc.endsWith("\\par \\b Annotazioni:\\b0\\f1  \\f0 \\b\\par\\par }"));
    }

    void rtfCardFromTheScreen()
    {
        ScreenFixture fx;
        ProjectCardScreen *screen = openYear(fx);
        screen->findChild<QLineEdit *>("txtNome")->setText("Prova non salvata");
        const QString path = fx.path("Scheda_Progetto.rtf");
        // An empty file already sits at the document path.
        QVERIFY(RecordFiles::write(path, {}));   // an earlier card, empty

        // No to the first question writes nothing.
        Modal::on([](QDialog *d) { QTest::mouseClick(ScreenFixture::child(d, "btnStampa"), Qt::LeftButton); });
        ScreenFixture::click(screen, "cmdStampa");
        QCOMPARE(fx.fileBytes("Scheda_Progetto.rtf"), QByteArray());

        // Two yes answers are queued for the two questions, so the document is written and then
        // opened.
        Dialogs::Test::queueAnswer(true);
        Dialogs::Test::queueAnswer(true);
        Modal::on([](QDialog *d) { QTest::mouseClick(ScreenFixture::child(d, "btnStampa"), Qt::LeftButton); });
        ScreenFixture::click(screen, "cmdStampa");
        const QByteArray doc = fx.fileBytes("Scheda_Progetto.rtf");
        // The unsaved name is taken from the screen, and the new card's amount shows as 0,00.
        QVERIFY(doc.contains("Nome progetto:\\b0\\f1  \\f0 Prova non salvata\\par"));
        QVERIFY(doc.contains("Costo preventivato:\\b0\\f1  \\f0 0,00\\par"));
        QCOMPARE(Desktop::Test::opened().size(), 1);
        QCOMPARE(Desktop::Test::opened().first().toLocalFile(), path);

        // A document that cannot be replaced stays as it was and the notice says so.
        QFile::remove(path);
        // A directory at the path keeps the write from replacing it.
        QVERIFY(QDir(fx.dir.path()).mkdir("Scheda_Progetto.rtf"));
        // One answer is queued; the notice follows and nothing further is opened.
        Dialogs::Test::queueAnswer(true);
        Modal::on([](QDialog *d) { QTest::mouseClick(ScreenFixture::child(d, "btnStampa"), Qt::LeftButton); });
        ScreenFixture::click(screen, "cmdStampa");
        QCOMPARE(Dialogs::Test::last().kind, Dialogs::Kind::Notice);
        QCOMPARE(Dialogs::Test::last().text, ProjectRtf::failedNotice());
        QCOMPARE(Desktop::Test::opened().size(), 1);
    }

    void rtfOpensInAWordProcessor()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the RTF card is not converted to text");
        QHash<QString, QString> shown;
        int i = 0;
        // Every entry gets a distinct value, v1, v2 and so on, in entry order, so each can be
        // matched to its label in the text.
        for (const ProjectRtf::Entry &e : ProjectRtf::entries())
            shown.insert(e.field, QString("v%1").arg(++i));
        // Fasi and Nome are then overwritten with a CRLF break, braces and characters outside
        // plain ASCII.
        shown.insert("Fasi", "riga uno\r\nriga {due}");
        shown.insert("Nome", QString::fromUtf8("Caffè € Ω"));
        QTemporaryDir dir;
        const QString rtf = dir.filePath(ProjectRtf::fileName());
        QVERIFY(ProjectRtf::write(rtf, ProjectRtf::document([&](const QString &f) { return shown.value(f); })));
        QProcess p;
        // The converter runs headless, with its profile directory inside the temporary dir, and
        // writes UTF-8 text next to the RTF.
        p.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profilo"), "--headless", "--convert-to",
                          "txt:Text (encoded):UTF8", "--outdir", dir.path(), rtf});
        QVERIFY(p.waitForFinished(240000));
        QFile txt(dir.filePath("Scheda_Progetto.txt"));
        // If the text file is missing, the converter's error output becomes the failure message.
        QVERIFY2(txt.open(QIODevice::ReadOnly), p.readAllStandardError().constData());
        const QString text = QString::fromUtf8(txt.readAll());
        QVERIFY(text.contains("SCHEDA RIEPILOGATIVA PROGETTO"));
        // Every label with its value, as the reader shows them.
        const QRegularExpression labelOf(R"((?:\\b |\\fs20 )([^\\]+):\\b0)");
        i = 0;
        for (const ProjectRtf::Entry &e : ProjectRtf::entries()) {
            ++i;
            const QString label = labelOf.match(QString::fromLatin1(e.prefix)).captured(1);
            QVERIFY2(!label.isEmpty(), e.prefix);
            // Nome and Fasi hold the special values set above and are checked separately below.
            if (qstrcmp(e.field, "Nome") != 0 && qstrcmp(e.field, "Fasi") != 0)
                QVERIFY2(text.contains(label + QString(": v%1\n").arg(i)), qPrintable(label));
        }
        QVERIFY(text.contains(QString::fromUtf8("Nome progetto: Caffè € Ω")));
        // \line: the two lines of the phases stay two lines.
        QVERIFY(text.contains("Fasi previste: riga uno\nriga {due}\n"));
    }
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(TestProjectFindScreen)
#include "TestProjectFindScreen.moc"
