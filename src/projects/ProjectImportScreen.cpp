/*
 * Lets a work card take the name, code and scope of a project from a yearly project archive. A
 * stacked layout holds two pages: the year panel, where a four-digit year is typed and opened, and
 * a result panel that lists every project of that year. openYear builds the archive path from the
 * year, creates the file if it is missing, lists all its records and switches to the results. pick
 * finds the chosen line's record again in the same archive and passes three of its fields to the
 * card. m_archivePath is set by openYear and read by pick, so a pick only follows a successful
 * open.
 */
#include "projects/ProjectImportScreen.h"

#include "archive/ArchiveFile.h"
#include "archive/ResultList.h"
#include "archive/ResultPanel.h"
#include "framework/BoxBehaviour.h"
#include "framework/BusyCursor.h"
#include "framework/Clock.h"
#include "archive/Pick.h"
#include "framework/DialogFrame.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectRecord.h"
#include "settings/ProgramFolder.h"
#include "worklog/WorkCardScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The screen reads an archive no project screen may have written yet: it starts empty.
void createIfMissing(const QString &path, int recordSize)
{
    // Opening or creating and then closing at once leaves an empty archive of this record size
    // where none existed; a failure here is not reported, and the listing that follows reads the
    // archive again.
    ArchiveFile archive(path, recordSize);
    if (archive.openOrCreate())
        archive.close();
}

}

ProjectImportScreen::ProjectImportScreen(WorkCardScreen *card)
    : QDialog(card), m_card(card)
{
    DialogFrame::setup(this, QStringLiteral("TfrmImportaProgetti"), QStringLiteral(" Importazione dati progetto"),
                       QSize(862, 560));
    // Page one is the year panel, page two the result panel; only openYear moves to page two.
    m_stack = new QStackedLayout(this);

    m_yearPanel = new QWidget(this);
    m_yearPanel->setObjectName(QStringLiteral("panAnno"));
    auto *v = new QVBoxLayout(m_yearPanel);
    v->setContentsMargins(40, 30, 40, 24);
    v->setSpacing(8);
    QLabel *title = new QLabel(QStringLiteral("Importa dati da archivio annuale progetti."), m_yearPanel);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    v->addWidget(title);
    v->addSpacing(10);
    v->addWidget(new QLabel(QStringLiteral("Indicare l'anno solare e premere Apri."), m_yearPanel));
    auto *row = new QHBoxLayout;
    m_year = new QLineEdit(m_yearPanel);
    m_year->setObjectName(QStringLiteral("txtAnno"));
    m_year->setAccessibleName(QStringLiteral("Anno solare"));
    m_year->setMaxLength(4);
    // Room for five zeros plus padding, one more digit than the four that setMaxLength allows.
    m_year->setFixedWidth(m_year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 20);
    m_year->setAlignment(Qt::AlignCenter);
    auto *openButton = new QPushButton(QStringLiteral("Apri"), m_yearPanel);
    openButton->setObjectName(QStringLiteral("btnApri"));
    auto *find = new QPushButton(QStringLiteral("Cerca"), m_yearPanel);
    find->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Chiudi"), m_yearPanel);
    close->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(m_year);
    for (QPushButton *b : {openButton, find, close}) {
        b->setMinimumWidth(90);
        row->addWidget(b);
    }
    row->addStretch();
    v->addLayout(row);
    v->addSpacing(14);
    for (const char *text : {"Utilizzare questo ambiente per importare i dati di un progetto da un archivio annuale.",
                             "N.B. E' possibile importare i dati relativi al nome del progetto, al codice identificativo "
                             "e all'ambito di appartenenza."}) {
        auto *l = new QLabel(QString::fromUtf8(text), m_yearPanel);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    v->addStretch();
    // The box accepts digit keys only; Enter in it goes on to Apri.
    Box::setup(m_year, {.keys = Box::Keys::Digits});
    Box::enterTo(m_year, openButton);
    connect(openButton, &QPushButton::clicked, this, &ProjectImportScreen::openYear);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_stack->addWidget(m_yearPanel);

    // The search text is kept in the class-wide remembered string, so it is shared by every
    // instance of this screen.
    m_results = new ResultPanel(QStringLiteral("Riepilogo progetti dell'anno"),
                                &remembered, false, this);
    m_stack->addWidget(m_results);
    m_stack->setCurrentWidget(m_yearPanel);
    connect(m_results, &ResultPanel::picked, this, &ProjectImportScreen::pick);
    connect(m_results, &ResultPanel::closeRequested, this, &QDialog::reject);
}

void ProjectImportScreen::open(WorkCardScreen *card)
{
    // Built on the stack: exec blocks until the dialog closes, and the screen is destroyed when
    // open returns.
    ProjectImportScreen screen(card);
    screen.exec();
}

void ProjectImportScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Only a show requested by the program resets the year to the current one and clears
    // the results.
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    m_year->setText(QString::number(Clock::today().year()));
    m_results->reset();
    m_year->setFocus(Qt::OtherFocusReason);
}

void ProjectImportScreen::openYear()
{
    const QString text = m_year->text();
    // The year becomes part of a file name: four digits and nothing else.
    if (text.size() != 4 || !Routines::isDigits(text)) {
        Dialogs::warning(this, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        m_year->setFocus();
        return;
    }
    // Clears the selection and the search left by an earlier listing before the new year's lines
    // arrive.
    m_results->list()->selectRow(0);
    m_results->searchBox()->clear();
    m_archivePath = ProgramFolder::file(ProjectFind::fileName(text));
    createIfMissing(m_archivePath, ProjectRecord::layout().size());
    // The filter accepts every record, so the list is the whole year's archive.
    const Find::Listing found = BusyCursor::during([&] {
        return Find::list(
            m_archivePath, ProjectRecord::layout(), [](qint64, const char *) { return true; },
            ProjectFind::line());
    });
    // An archive that cannot be read leaves the user on the year, told why, rather than on an
    // empty list that looks like a year without projects.
    if (!found.ok) {
        Dialogs::notice(this, Dialogs::archiveAccessText());
        m_year->setFocus();
        return;
    }
    m_results->setLines(found.lines, true);
    m_stack->setCurrentWidget(m_results);
    m_results->focusResults();
}

void ProjectImportScreen::pick(const QString &line)
{
    // A null line means nothing was chosen. The dialog is still accepted, but the card is left
    // untouched.
    if (!line.isNull())
        Pick::handOver(m_archivePath, ProjectRecord::layout(), ProjectFind::line(), line, [this](const Record &r, qint64) {
            m_card->takeProject(r.get(QStringLiteral("Nome")), r.get(QStringLiteral("Codice")), r.get(QStringLiteral("Ambito")));
        });
    accept();
}

void ProjectImportScreen::done(int result)
{
    // Every way out passes through done, whether by accept or reject, so the list is always
    // emptied before the dialog closes.
    m_results->list()->clearLines();
    QDialog::done(result);
}
