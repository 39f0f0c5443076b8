/*
 * Describes the schedule find screen and opens it. definition() bundles the archive path, the
 * filters, the line builder and the list title that ScheduleFind supplies, and open() hands that
 * definition to the generic modal find screen.
 */
#include "schedules/ScheduleFindScreen.h"

#include "schedules/ScheduleFind.h"
#include "schedules/ScheduleRecord.h"
#include "settings/ProgramFolder.h"
#include "archive/WidgetText.h"

namespace {

const QString FindName = QStringLiteral("TfrmTrovaOrari");

QString presetArchive()
{
    return ProgramFolder::file(ScheduleFind::fileName());
}

}

QStringList ScheduleFindScreen::presetFields(bool activities)
{
    QStringList fields{QStringLiteral("Nome"), QStringLiteral("Sede"), QStringLiteral("Disposizioni"),
                       QStringLiteral("Annotazioni")};
    if (activities)
        fields << QStringLiteral("Periodo");
    // Bands are numbered with two digits to match the record's field names. Band 7 gives Inizio07
    // and Fine07, plus Attivita07 with activities, for 41 fields with activities and 28 without.
    for (int band = 1; band <= 12; ++band) {
        const QString nn = QStringLiteral("%1").arg(band, 2, 10, QLatin1Char('0'));
        fields << QStringLiteral("Inizio") + nn << QStringLiteral("Fine") + nn;
        if (activities)
            fields << QStringLiteral("Attivita") + nn;
    }
    return fields;
}

FindDefinition ScheduleFindScreen::definition()
{
    // The archive is passed as a function, so the path is worked out when the screen needs it.
    return {FindName, QStringLiteral(" Trova orari di lavoro in archivio"), &ScheduleRecord::layout(), presetArchive,
            ScheduleFind::filters(), ScheduleFind::line(), ScheduleFind::listTitle(), &remembered};
}

void ScheduleFindScreen::open(QWidget *parent, const QString &mode, PickAction onPick)
{
    FindScreen::openModal(parent, definition(), mode, std::move(onPick));
}
