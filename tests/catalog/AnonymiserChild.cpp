#include "catalog/Anonymiser.h"
#include "framework/Clock.h"

#include <QCoreApplication>

// Anonymises the person of a data folder with every card confirmed, for the test that kills
// it at random moments: anonymiser_child FOLDER CODICE_FISCALE
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Clock::setToday(QDate(2026, 12, 12));
    const PersonData::Result found =
        PersonData::find(folder, PersonData::resolve(folder, QString::fromLocal8Bit(argv[2])));
    const Anonymiser::Plan plan = Anonymiser::plan(folder, found, Anonymiser::DefaultTermYears, Clock::today());
    QSet<int> every;
    for (int i = 0; i < plan.cards.size(); ++i)
        every.insert(i);
    const Anonymiser::Outcome done =
        Anonymiser::apply(folder, plan, every, QDateTime(QDate(2026, 12, 12), QTime(10, 0)), QStringLiteral("ufficio@pc"));
    return done.ok ? 0 : 3;
}
