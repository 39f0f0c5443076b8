/*
 * Table-driven checks of the work-time arithmetic: computeHours turns start and end times into a
 * decimal hour total, computeTotalDue multiplies those hours by the hourly pay and says which box
 * to focus or reset, payOnLeave formats the pay box when it is left, and checkSave picks the first
 * reason to refuse saving a card. Each *_data slot lists inputs with the exact texts the boxes
 * must show, all using a comma as decimal separator. Its twin slot fetches one row, runs the
 * function once and compares every output.
 */
#include "worklog/WorkComputations.h"

#include <QtTest>

using namespace WorkComputations;

namespace {
// Warning expected whenever the start time is later than the end time; both the total-due rows and
// the save checks compare against this exact text.
const QString Order = QString::fromUtf8(
    "Attenzione: l'ora di inizio lavoro non può essere posteriore a quella di fine lavoro.");
}

class TestWorkComputations : public QObject
{
    Q_OBJECT
private slots:
    void hours_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("totOre");
        // The box held "7" before each computation.
        QTest::newRow("08:00-12:30") << "08:00"
                                     << "12:30" << int(Hours::Computed) << "4,5";
        // 09:00 to 17:20 is 500 minutes, and 500/60 = 8,333… shows with two decimals as 8,33; the
        // row above is 270/60 = 4,5, with the trailing zero dropped.
        QTest::newRow("09:00-17:20") << "09:00"
                                     << "17:20" << int(Hours::Computed) << "8,33";
        QTest::newRow("equal times") << "10:15"
                                     << "10:15" << int(Hours::Computed) << "0";
        // 1439 minutes / 60 = 23,983…, so 23,98.
        QTest::newRow("whole day") << "00:00"
                                   << "23:59" << int(Hours::Computed) << "23,98";
        // One minute is 1/60 = 0,0166…, which rounds to 0,02 rather than to 0.
        QTest::newRow("one minute rounds up") << "00:01"
                                              << "00:02" << int(Hours::Computed) << "0,02";
        QTest::newRow("20 minutes") << "07:40"
                                    << "08:00" << int(Hours::Computed) << "0,33";
        // When the start is later the outcome is StartAfterEnd, and the previous box text "7"
        // comes back untouched.
        QTest::newRow("start after end") << "13:00"
                                         << "12:59" << int(Hours::StartAfterEnd) << "7";
        // Loaded from a damaged card: the order test is on the texts, as they stand.
        QTest::newRow("one-digit hour sorts by text") << "9:00"
                                                      << "10:00" << int(Hours::StartAfterEnd) << "7";
        // ':' sorts after every digit, so ":00" compares later than "10:00" and fails the order
        // test instead of reading the empty hour as zero.
        QTest::newRow("empty start hour") << ":00"
                                          << "10:00" << int(Hours::StartAfterEnd) << "7";
        // 24 lies past the last hour of a day and 60 past the last minute; both give InvalidTime
        // and keep the old total.
        QTest::newRow("hour 24") << "08:00"
                                 << "24:00" << int(Hours::InvalidTime) << "7";
        QTest::newRow("minute 60") << "08:00"
                                   << "08:60" << int(Hours::InvalidTime) << "7";
    }
    void hours()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, outcome);
        QFETCH(QString, totOre);
        // section splits at the colon, so a one-digit hour like "9:00" or an empty hour like ":00"
        // reaches Times intact, which the left(2)/mid(3) split of the other slots would not.
        const Times t{from.section(':', 0, 0), from.section(':', 1), to.section(':', 0, 0), to.section(':', 1)};
        // "7" plays the previous content of the TotOre box, which is returned whenever the outcome
        // is not Computed.
        const Hours h = computeHours(t, "7");
        QCOMPARE(int(h.outcome), outcome);
        QCOMPARE(h.totOre, totOre);
    }

    void totalDue_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("totOreBefore");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QStringList>("boxes");   // TotOre, CompensoOra, TotDovuto
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("focus");

        // 4,5 hours × 10 = 45,00; the pay comes back with two decimals.
        QTest::newRow("4,5 h at 10") << "08:00"
                                     << "12:30"
                                     << "0"
                                     << "10"
                                     << QStringList{"4,5", "10,00", "45,00"} << false << "";
        // The total uses the hours as shown: 8,33 × 12,50 = 104,125 → 104,13, not 500/60 × 12,5 =
        // 104,17.
        QTest::newRow("8,33 h at 12,50") << "09:00"
                                         << "17:20"
                                         << "0"
                                         << "12,50"
                                         << QStringList{"8,33", "12,50", "104,13"} << false << "";
        // Equal times give 0 hours whatever TotOre held before, so the total is 0,00.
        QTest::newRow("equal times") << "08:00"
                                     << "08:00"
                                     << "3"
                                     << "12,5"
                                     << QStringList{"0", "12,50", "0,00"} << false << "";
        // The total takes the pay as typed; the pay is rounded on its own afterwards.
        QTest::newRow("pay typed with three decimals") << "09:00"
                                                       << "17:20"
                                                       << "0"
                                                       << "12,504"
                                                       << QStringList{"8,33", "12,50", "104,16"} << false << "";
        // 4,5 × 10,555 = 47,4975 → 47,50, while the pay box itself shows 10,55.
        QTest::newRow("10,555 rounds down") << "08:00"
                                            << "12:30"
                                            << "0"
                                            << "10,555"
                                            << QStringList{"4,5", "10,55", "47,50"} << false << "";
        // An empty pay sets all three boxes to zero and moves focus to txtTotOre, which the test
        // ties to reset being set.
        QTest::newRow("empty pay resets") << "08:00"
                                          << "12:30"
                                          << "0"
                                          << ""
                                          << QStringList{"0", "0,00", "0,00"} << false << "txtTotOre";
        // Only a comma counts as decimal separator, so "10.5" is handled like unreadable pay.
        QTest::newRow("pay with a point resets") << "08:00"
                                                 << "12:30"
                                                 << "0"
                                                 << "10.5"
                                                 << QStringList{"0", "0,00", "0,00"} << false << "txtTotOre";
        // With the times reversed, the warning is raised and focus goes to the start hour, but the
        // old TotOre of 2 is still multiplied by the pay: 2 × 10 = 20,00.
        QTest::newRow("wrong order goes on with old hours") << "13:00"
                                                            << "12:59"
                                                            << "2"
                                                            << "10"
                                                            << QStringList{"2", "10,00", "20,00"} << true << "txtDaOre";
        // A blank old TotOre is read as 0 hours, so the total is 0,00 while the pay is kept.
        QTest::newRow("wrong order, empty hours count as 0") << "13:00"
                                                             << "12:59"
                                                             << " "
                                                             << "10"
                                                             << QStringList{"0", "10,00", "0,00"} << true << "txtDaOre";
        // An unreadable old TotOre resets all boxes, yet the order warning is still reported.
        QTest::newRow("wrong order, unreadable hours reset") << "13:00"
                                                             << "12:59"
                                                             << "x"
                                                             << "10"
                                                             << QStringList{"0", "0,00", "0,00"} << true << "txtTotOre";
        // A time that is no time of day resets the boxes without any warning text.
        QTest::newRow("no time of day resets") << "08:00"
                                               << "24:00"
                                               << "1"
                                               << "10"
                                               << QStringList{"0", "0,00", "0,00"} << false << "txtTotOre";
    }
    void totalDue()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, totOreBefore);
        QFETCH(QString, pay);
        QFETCH(QStringList, boxes);
        QFETCH(bool, warned);
        QFETCH(QString, focus);
        // Fixed positions: the hour is the first two characters and the minute starts after the
        // colon, so every row here uses the hh:mm form.
        const Times t{from.left(2), from.mid(3), to.left(2), to.mid(3)};
        const TotalDue r = computeTotalDue(t, totOreBefore, pay);
        QCOMPARE((QStringList{r.totOre, r.compensoOra, r.totDovuto}), boxes);
        QCOMPARE(r.warning, warned ? Order : QString());
        QCOMPARE(r.focus, focus);
        // reset must be true exactly for the rows whose focus is the TotOre box.
        QCOMPARE(r.reset, focus == "txtTotOre");
    }

    void payOnLeave_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "0,00";
        QTest::newRow("7,5") << "7,5"
                             << "7,50";
        QTest::newRow("3") << "3"
                           << "3,00";
        QTest::newRow("10,555") << "10,555"
                                << "10,55";
        QTest::newRow("unreadable") << "1,2,3"
                                    << "0,00";
    }
    void payOnLeave()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(WorkComputations::payOnLeave(typed), shown);
    }

    void saveChecks_data()
    {
        QTest::addColumn<QStringList>("card");   // Data, Cognome, Nome, CodFisc, Attivita, from, to
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        // Common prefix of every missing-field warning; each row appends the name of the field.
        const QString need = QString::fromUtf8("Attenzione: per salvare la scheda è necessario indicare ");
        // Fields are checked in a fixed order (date, surname, name, fiscal code, activity, then
        // time order), and each row stops at the first one left empty.
        QTest::newRow("all empty: the date first")
            << QStringList{"", "", "", "", "", "00:00", "00:00"}
            << need + "la data della prestazione lavorativa."
            << "txtData";
        // A surname made only of blanks counts as missing.
        QTest::newRow("surname of blanks")
            << QStringList{"01/02/2017", "   ", "", "", "", "00:00", "00:00"}
            << need + "il cognome del lavoratore."
            << "txtCognome";
        QTest::newRow("name") << QStringList{"01/02/2017", "Rossi", "", "", "", "00:00", "00:00"}
                              << need + "il nome del lavoratore."
                              << "txtNome";
        QTest::newRow("codice fiscale")
            << QStringList{"01/02/2017", "Rossi", "Mario", "", "", "00:00", "00:00"}
            << need + "il codice fiscale del lavoratore."
            << "txtCodFisc";
        // This card also has reversed times, yet the missing activity is reported, so the required
        // fields come before the time order.
        QTest::newRow("activity")
            << QStringList{"01/02/2017", "Rossi", "Mario", "RSSMRA", "", "13:00", "12:59"}
            << need + QString::fromUtf8("l'attività svolta dal lavoratore.") << "txtAttivita";
        QTest::newRow("time order after the required fields")
            << QStringList{"01/02/2017", "Rossi", "Mario", "RSSMRA", "Pulizia", "13:00", "12:59"}
            << Order << "txtDaOre";
        // A complete card gives no refusal at all.
        QTest::newRow("complete") << QStringList{"01/02/2017", "Rossi", "Mario", "RSSMRA", "Pulizia", "08:00", "12:00"}
                                  << ""
                                  << "";
    }
    void saveChecks()
    {
        QFETCH(QStringList, card);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        // Card fields in the order Data, Cognome, Nome, CodFisc, Attivita, then the two times
        // split into hour and minute texts.
        const Card c{card[0], card[1], card[2], card[3], card[4],
                     Times{card[5].left(2), card[5].mid(3), card[6].left(2), card[6].mid(3)}};
        const auto refusal = checkSave(c);
        // checkSave returns an empty optional when the card can be saved, and otherwise a warning
        // with the box to focus.
        QCOMPARE(refusal.has_value(), !warning.isEmpty());
        if (refusal) {
            QCOMPARE(refusal->warning, warning);
            QCOMPARE(refusal->focus, focus);
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkComputations)
#include "TestWorkComputations.moc"
