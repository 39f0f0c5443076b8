/*
 * A modal find dialog that stacks a filter panel over a result panel. buildFilterPanel makes one
 * labelled box per filter of the definition, in its order. "Cerca" runs search, which pairs each
 * box with its field, runs Find::search over the archive and, when the read succeeds, shows the
 * sorted lines in the result panel. A pick there calls pick, which hands the matching records to
 * the pick action and accepts the dialog. Every way out passes through done, which empties the
 * list.
 */
#include "archive/FindScreen.h"

#include "archive/ResultPanel.h"
#include "framework/DialogFrame.h"
#include "framework/BoxBehaviour.h"
#include "framework/BusyCursor.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel *hiddenLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->hide();
    return l;
}
}

FindScreen::FindScreen(FindDefinition definition, QWidget *parent)
    : QDialog(parent), m_def(std::move(definition))
{
    DialogFrame::setup(this, m_def.objectName, m_def.caption, QSize(862, 560));
    // The filter panel is added first and made current; search switches the stack to the results.
    m_stack = new QStackedLayout(this);
    m_filterPanel = buildFilterPanel();
    m_stack->addWidget(m_filterPanel);
    m_results = new ResultPanel(m_def.listTitle, m_def.remembered, true, this);
    m_stack->addWidget(m_results);
    m_stack->setCurrentWidget(m_filterPanel);
    connect(m_results, &ResultPanel::picked, this, &FindScreen::pick);
    connect(m_results, &ResultPanel::closeRequested, this, &QDialog::reject);
}

void FindScreen::openModal(QWidget *parent, FindDefinition definition, const QString &mode, PickAction onPick,
                           const QString &archivePath)
{
    // The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
    FindScreen screen(std::move(definition), parent);
    screen.setPickAction(std::move(onPick));
    // An empty path leaves the definition's default archive in use.
    if (!archivePath.isEmpty())
        screen.setArchivePath(archivePath);
    screen.setMode(mode);
    screen.exec();
}

QWidget *FindScreen::buildFilterPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panAvvio"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(24, 18, 24, 16);
    v->setSpacing(4);
    for (const char *text : {"Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
                             "trovare e premere il pulsante Cerca.",
                             "Lasciare in bianco tutti gli altri campi.",
                             "Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."})
        v->addWidget(new QLabel(QString::fromUtf8(text), panel));
    v->addSpacing(14);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(9);
    grid->setColumnMinimumWidth(0, 210);
    QList<QWidget *> chain;
    for (const Find::FilterBox &f : m_def.filters) {
        auto *box = new QLineEdit(panel);
        box->setObjectName(f.box);
        box->setMinimumWidth(480);
        auto *label = new QLabel(f.label, panel);
        label->setBuddy(box);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The row is the box's index in m_boxes, so box i belongs to m_def.filters[i], which
        // search relies on.
        const int row = int(m_boxes.size());
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, Qt::AlignLeft);
        Box::setup(box);
        Box::highlight(box);
        m_boxes.append(box);
        chain.append(box);
    }
    grid->setColumnStretch(2, 1);
    Box::chain(chain);
    v->addLayout(grid);
    v->addStretch();

    auto *bottom = new QHBoxLayout;
    m_wait = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panel);
    m_wait->setObjectName(QStringLiteral("lblAttendere"));
    QFont bold = m_wait->font();
    bold.setBold(true);
    m_wait->setFont(bold);
    m_wait->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    QSizePolicy keep = m_wait->sizePolicy();
    // The label keeps its room while hidden, so the buttons do not move when it appears.
    keep.setRetainSizeWhenHidden(true);
    m_wait->setSizePolicy(keep);
    m_wait->hide();
    bottom->addWidget(m_wait);
    bottom->addStretch();
    auto *find = new QPushButton(QStringLiteral("Cerca"), panel);
    find->setObjectName(QStringLiteral("btnCerca"));
    auto *close = new QPushButton(QStringLiteral("Chiudi"), panel);
    close->setObjectName(QStringLiteral("btnAnnulla"));
    for (QPushButton *b : {find, close}) {
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    v->addLayout(bottom);

    m_countFilters = hiddenLabel(panel, QStringLiteral("lblConta"), QStringLiteral("0"));
    m_memory = hiddenLabel(panel, QStringLiteral("lblMemory"), QString());

    // pressed comes before clicked, so showing and repainting the notice here makes it visible
    // while search runs inside the clicked handler.
    connect(find, &QPushButton::pressed, this, [this] {
        m_wait->show();
        m_wait->repaint();
    });
    connect(find, &QPushButton::clicked, this, &FindScreen::search);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

void FindScreen::setMode(const QString &tag)
{
    m_memory->setText(tag);
}

QString FindScreen::mode() const
{
    return Routines::trimmed(m_memory->text());
}

QString FindScreen::archivePath() const
{
    // A path set by the caller wins over the definition's; with neither, the path is empty.
    if (!m_path.isEmpty())
        return m_path;
    return m_def.archivePath ? m_def.archivePath() : QString();
}

void FindScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system are skipped, so centring, resetting the results and focusing
    // the first box happen only when the program shows the dialog.
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    m_results->reset();
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus(Qt::OtherFocusReason);
}

void FindScreen::search()
{
    QVector<Find::Filter> filters;
    int inUse = 0;
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        const QString text = m_boxes.at(i)->text();
        // Counted the same way Matcher counts filters in use, and kept in the hidden count label.
        if (!Routines::trimmed(text).isEmpty())
            ++inUse;
        // The text goes in untrimmed, because the match rule works on the text as typed.
        filters.append({m_def.layout->indexOf(m_def.filters.at(i).field), text});
    }
    m_countFilters->setText(QString::number(inUse));

    const Find::Listing found =
        BusyCursor::during([&] { return Find::search(archivePath(), *m_def.layout, filters, m_def.line); });
    // On a read failure the notice is hidden and an archive-access message shown, and the filter
    // panel stays up with the typed text.
    if (!found.ok) {
        m_wait->hide();
        Dialogs::notice(this, Dialogs::archiveAccessText());
        return;
    }
    m_results->setLines(found.lines, true);
    // Once the results are shown, the result panel's own search box is emptied and focus moves to
    // the list.
    m_stack->setCurrentWidget(m_results);
    m_results->searchBox()->clear();
    m_results->focusResults();
}

void FindScreen::pick(const QString &line)
{
    // Whatever fails, the screen closes; what was handed over stays handed over.
    if (!line.isNull() && m_onPick)
        Pick::handOver(archivePath(), *m_def.layout, m_def.line, line, m_onPick);
    accept();
}

void FindScreen::done(int result)
{
    // done runs for accept and reject alike, so every close frees the lines and hides the wait
    // notice.
    m_results->list()->clearLines();
    m_wait->hide();
    QDialog::done(result);
}
