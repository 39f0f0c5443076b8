/*
 * Prints one stored card to a PDF without user interaction. It finds the archive kind from the
 * file, the card screen that shows that kind and the screen's print page. It then reads card n,
 * loads it into that screen and writes the PDF from the screen. It returns an empty string on
 * success and an error text otherwise.
 */
#include "shell/PrintStored.h"

#include "archive/ArchiveFile.h"
#include "archive/CardScreen.h"
#include "output/CardPrint.h"
#include "catalog/ArchiveKinds.h"
#include "shell/ScreenRegistry.h"
#include "workers/WorkerCardScreen.h"

#include <QDir>

namespace PrintStored {

namespace {
// Needs ScreenRegistry to have been created. Kinds not listed here, such as "progetti", give null,
// which write reports as an archive without printable cards.
CardScreen *screenFor(const QString &kind)
{
    const ScreenRegistry &s = ScreenRegistry::get();
    QWidget *screen = nullptr;
    if (kind == QLatin1String("lavoratori"))
        screen = s.workers;
    else if (kind == QLatin1String("orari"))
        screen = s.schedules;
    else if (kind == QLatin1String("turni"))
        screen = s.dailyShifts;
    else if (kind == QLatin1String("settimanale"))
        screen = s.weeklyShifts;
    else if (kind == QLatin1String("lavori"))
        screen = s.workLog;
    return qobject_cast<CardScreen *>(screen);
}
}

QString write(const QString &archive, qint64 n, const QString &pdf)
{
    const ArchiveKind kind = ArchiveKinds::forFile(archive);
    CardScreen *screen = kind.layout ? screenFor(kind.name) : nullptr;
    const CardPrint::Kind *page = screen ? CardPrint::kindOf(screen->objectName()) : nullptr;
    if (!page)
        return QStringLiteral("l'archivio non ha schede da stampare: %1").arg(QDir::toNativeSeparators(archive));
    ArchiveFile file(archive, kind.layout->size());
    if (!file.openForReading())
        return file.errorText();
    const qint64 count = file.recordCount();
    if (count < 0)
        return file.errorText();
    // Cards are numbered from 1, so 0 and count+1 are both refused.
    if (n < 1 || n > count)
        return QStringLiteral("l'archivio contiene %1 schede: la scheda %2 non esiste").arg(count).arg(n);
    Record record(*kind.layout);
    if (!file.readRecord(n, record.bytes()))
        return file.errorText();
    file.close();
    // The card is loaded into the shared screen, replacing whatever card it held, because the
    // print page is built from the screen's contents.
    screen->loadCard(n, record);
    if (!Report::writePdf(CardPrint::fromScreen(*page, screen), pdf))
        return QStringLiteral("scrittura non riuscita: %1").arg(QDir::toNativeSeparators(pdf));
    return QString();
}

}
