/*
 * Card screen for the preset work schedules kept in Orari.pro. build() lays out the standard
 * toolbar, whose Find button opens the schedule find screen in "orari" mode and loads the card
 * that is picked, then the form generated from ScheduleRecord's layout and form. It also chains
 * the edit boxes in reading order. checkSave() refuses to store a card whose table name is blank.
 */
#include "schedules/ScheduleCardScreen.h"

#include "archive/CardForm.h"
#include "framework/BoxBehaviour.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "schedules/ScheduleFind.h"
#include "schedules/ScheduleFindScreen.h"
#include "schedules/ScheduleRecord.h"
#include "settings/ProgramFolder.h"

#include <QLineEdit>

QString missingTableName()
{
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome identificativo della tabella dei turni.");
}

ScheduleCardScreen::ScheduleCardScreen(QWidget *parent)
    : CardScreen(QStringLiteral("TfrmOrari"), QStringLiteral(" Veltaro - Impostazione orari"), ScheduleRecord::layout(),
                 parent)
{
    createHintLine(QStringLiteral("Pronto per archiviare una nuova scheda..."));
}

QString ScheduleCardScreen::archivePath() const
{
    return ProgramFolder::file(ScheduleFind::fileName());
}

QLineEdit *ScheduleCardScreen::box(const QString &field) const
{
    // Boxes are found by the object name "txt" followed by the field name. An unknown field gives
    // nullptr, which the callers here do not check.
    return findChild<QLineEdit *>(QStringLiteral("txt") + field);
}

void ScheduleCardScreen::build()
{
    // Only btnTrova gets its own action here. The picked record and its number go straight to
    // loadCard.
    buildStandardBar({"btnNuovo", "btnDuplica", "btnSalva", "btnTrova", "cmdPrimo", "cmdIndietro", "", "cmdAvanti",
                      "cmdUltimo", "btnAllega", "btnStampa", "btnEsporta", "btnGuida", "btnEsci"},
                     {{"btnTrova", [this] { ScheduleFindScreen::open(this, QStringLiteral("orari"), [this](const Record &r, qint64 n) { loadCard(n, r); }); }}});
    findChild<QWidget *>(QStringLiteral("btnGuida"))->setProperty("helpTopic", QStringLiteral("Applicazione Impostazione orari."));
    CardForm::build(this, ScheduleRecord::layout(), ScheduleRecord::form());
    createAttachmentLabels(content());
    bindFields();

    QList<QWidget *> chain;
    // The chain runs through the four heading boxes, only these being highlighted, then band by
    // band through start, end and activity for bands 1 to 12, then the notes. That makes 4 + 36 +
    // 1 = 41 boxes.
    for (const char *f : {"Nome", "Periodo", "Sede", "Disposizioni"}) {
        chain << box(QLatin1String(f));
        Box::setup(chain.last());
        Box::highlight(chain.last());
    }
    for (int band = 1; band <= 12; ++band)
        for (const char *f : {"Inizio", "Fine", "Attivita"}) {
            chain << box(CardForm::bandName("", f, band));
            Box::setup(chain.last());
        }
    chain << box(QStringLiteral("Annotazioni"));
    Box::setup(chain.last());
    Box::chain(chain);
}

QWidget *ScheduleCardScreen::firstField() const
{
    return box(QStringLiteral("Nome"));
}

bool ScheduleCardScreen::checkSave()
{
    // A name made only of spaces counts as missing. In that case the user is warned, focus goes
    // back to the name box and saving stops.
    if (!Routines::trimmed(box(QStringLiteral("Nome"))->text()).isEmpty())
        return true;
    Dialogs::warning(this, missingTableName());
    box(QStringLiteral("Nome"))->setFocus();
    return false;
}
