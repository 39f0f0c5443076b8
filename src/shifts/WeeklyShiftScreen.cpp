/*
 * Sets up the weekly shift table screen: its command bar, the form from WeeklyShiftRecord, key
 * behaviour, and an Enter order that runs from the header fields through the twelve grid bands and
 * the notes back to the name. A preset can be imported through the schedule find screen, and the
 * dates through pickers tied to their import buttons. A note beside the end date is shown or
 * hidden by noteDates each time either date box changes. checkSave refuses to save until the name
 * and both dates are filled; an inverted range is only noted.
 */
#include "shifts/WeeklyShiftScreen.h"

#include "archive/CardForm.h"
#include "framework/BoxBehaviour.h"
#include "framework/Routines.h"
#include "schedules/ScheduleCardScreen.h"
#include "schedules/ScheduleFindScreen.h"
#include "shifts/ShiftFindScreen.h"
#include "shifts/WeeklyShiftRecord.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

const QStringList &weekDays()
{
    // Field-name stems of the seven day columns, Monday first. This is the order in which each
    // grid row joins the Enter chain.
    static const QStringList days{"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
    return days;
}

WeeklyShiftScreen::WeeklyShiftScreen(QWidget *parent)
    : ShiftScreen(QStringLiteral("TfrmSettimanale"), WeeklyShiftRecord::layout(), parent)
{
}

void WeeklyShiftScreen::build()
{
    // Only btnTrova gets its own action here, which opens the weekly shift find screen with this
    // screen as parent.
    buildStandardBar({"btnNuovo", "btnDuplica", "btnSalva", "btnTrova", "cmdPrimo", "cmdIndietro", "", "cmdAvanti",
                      "cmdUltimo", "btnAllega", "btnAnteprima", "btnStampa", "btnGuida", "btnEsci"},
                     {{"btnTrova", [this] { WeeklyShiftFindScreen::open(this); }}});
    // Uses the result without a null check, so it relies on buildStandardBar having created
    // btnGuida.
    findChild<QWidget *>(QStringLiteral("btnGuida"))->setProperty("helpTopic", QStringLiteral("Applicazione Calendario turni."));
    // Must come before bindFields and before every box() lookup below, since those find widgets
    // that this call creates.
    CardForm::build(this, WeeklyShiftRecord::layout(), WeeklyShiftRecord::form());
    createAttachmentLabels(content());
    bindFields();

    // Only these three header boxes also get highlighting; the grid cells and the notes box get
    // setup alone.
    for (const char *f : {"Nome", "Sede", "Disposizioni"}) {
        Box::setup(box(QLatin1String(f)));
        Box::highlight(box(QLatin1String(f)));
    }
    // Each date box is linked to the import button named for it in the form.
    pickerDate(QStringLiteral("DataInizio"), QStringLiteral("set_inizio"), "impDatainizio");
    pickerDate(QStringLiteral("DataFine"), QStringLiteral("set_fine"), "impDataFine");
    // Enter fills the grid row by row: a band's times, then its days from Monday to Sunday.
    Box::enterTo(box(QStringLiteral("Nome")), box(QStringLiteral("DataInizio")));
    // The chain starts at Sede. Nome only leads to DataInizio (set above), and the two dates are
    // not linked into this chain here.
    QList<QWidget *> chain{box(QStringLiteral("Sede")), box(QStringLiteral("Disposizioni"))};
    for (int band = 1; band <= 12; ++band) {
        QStringList row{QStringLiteral("Inizio"), QStringLiteral("Fine")};
        row << weekDays();
        for (const QString &f : row) {
            // bandName with an empty prefix builds the name of this field in this band. Each of
            // the 12 bands adds 9 cells, so the chain ends up with 2 + 108 + 2 = 112 entries.
            QLineEdit *cell = box(CardForm::bandName("", qPrintable(f), band));
            chain << cell;
            Box::setup(cell);
        }
    }
    // Ending on Nome closes the loop, so Enter in the notes goes back to the first header box.
    chain << box(QStringLiteral("Annotazioni")) << box(QStringLiteral("Nome"));
    Box::setup(box(QStringLiteral("Annotazioni")));
    // Links each entry to the next one. The last entry, Nome, gets no link here, so its Enter
    // stays the one to DataInizio set above.
    for (int i = 0; i + 1 < chain.size(); ++i)
        Box::enterTo(chain.at(i), chain.at(i + 1));
    // A pick from the schedule find screen in its weekly mode fills the card through takePreset;
    // the record number handed with the pick is ignored.
    connect(findChild<QAbstractButton *>(QStringLiteral("impNome")), &QAbstractButton::clicked, this,
            [this] { ScheduleFindScreen::open(this, QStringLiteral("settimanale"), [this](const Record &r, qint64) { takePreset(r, false); }); });

    // An end before the start is stored as it is, but said beside the dates.
    m_datesNote = new QLabel(box(QStringLiteral("DataFine"))->parentWidget());
    m_datesNote->setObjectName(QStringLiteral("lblDateInvertite"));
    m_datesNote->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    // Two short lines, so the name beside it keeps its room on a narrow screen.
    m_datesNote->setWordWrap(true);
    const QFontMetrics fm = m_datesNote->fontMetrics();
    // The width fits the wider of "Fine prima" and "dell'inizio" plus 8 pixels, so word wrap
    // breaks the note into those two lines.
    m_datesNote->setFixedWidth(
        qMax(fm.horizontalAdvance(QStringLiteral("Fine prima")), fm.horizontalAdvance(QStringLiteral("dell'inizio"))) + 8);
    m_datesNote->setToolTip(QStringLiteral("La data di fine precede quella di inizio: la scheda si può salvare comunque."));
    // Stays hidden until noteDates finds an inverted range.
    m_datesNote->hide();
    CardForm::addBeside(box(QStringLiteral("DataFine")), m_datesNote);
    // A change in either date box re-judges the range.
    for (const char *f : {"DataInizio", "DataFine"})
        connect(box(QLatin1String(f)), &QLineEdit::textChanged, this, &WeeklyShiftScreen::noteDates);
}

void WeeklyShiftScreen::noteDates()
{
    // parseDate gives an empty optional for text it cannot read; inverted then stays false and the
    // note hides, so a half-typed date never shows it. For example, a start on the 10th and an end
    // on the 4th of the same month shows the note.
    const auto start = Routines::parseDate(box(QStringLiteral("DataInizio"))->text());
    const auto end = Routines::parseDate(box(QStringLiteral("DataFine"))->text());
    const bool inverted = start && end && *end < *start;
    // The text is cleared as well as hidden, so the label holds nothing while the range is in
    // order.
    m_datesNote->setText(inverted ? QStringLiteral("Fine prima dell'inizio") : QString());
    m_datesNote->setVisible(inverted);
}

bool WeeklyShiftScreen::checkSave()
{
    // The && chain stops at the first empty field, so only that field's warning shows. The three
    // fields are checked in the order name, start date, end date.
    return required(QStringLiteral("Nome"), missingTableName())
           && required(QStringLiteral("DataInizio"),
                       QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di inizio della "
                                      "settimana a cui si riferiscono i turni di lavoro."))
           && required(QStringLiteral("DataFine"),
                       QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data di fine della "
                                      "settimana a cui si riferiscono i turni di lavoro."));
}
