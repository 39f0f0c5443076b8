/*
 * Builds an Italian-language panel around a ResultList. Above the list are a search box with a
 * Trova button and a red not-found note. Below it are a label repeating the selected line whole,
 * an optional count line, and the Stampa and Chiudi buttons. Searches go through ResultList::find
 * with a remembered text, which a caller can share through a pointer or which the panel keeps
 * itself. The whole-line label is refreshed after every model reset, list resize and change of
 * current row, and setLines refreshes the count.
 */
#include "archive/ResultPanel.h"

#include "archive/ResultText.h"
#include "framework/BoxBehaviour.h"
#include "framework/Dialogs.h"
#include "framework/Report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ResultPanel::ResultPanel(const QString &listTitle, QString *remembered, bool countLine, QWidget *parent)
    : QWidget(parent), m_title(listTitle), m_remembered(remembered ? remembered : &m_ownRemembered)
{
    setObjectName(QStringLiteral("panContainer"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(6);
    for (const char *text : {"Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
                             "premere il pulsante Trova.",
                             "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di "
                             "nuovo clic su Trova."}) {
        // fromUtf8 is needed because the literals contain accented letters.
        auto *l = new QLabel(QString::fromUtf8(text), this);
        v->addWidget(l);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtTrova"));
    m_search->setAccessibleName(QStringLiteral("Cerca nell'elenco"));
    auto *find = new QPushButton(QStringLiteral("Trova"), this);
    find->setObjectName(QStringLiteral("btnTrova"));
    find->setMinimumWidth(90);
    row->addWidget(m_search, 1);
    row->addWidget(find);
    v->addLayout(row);
    // A search that finds nothing says so, quietly, under the box.
    m_notFound = new QLabel(this);
    m_notFound->setObjectName(QStringLiteral("lblNonTrovato"));
    m_notFound->setStyleSheet(QStringLiteral("color: #b03a2e;"));
    m_notFound->hide();
    v->addWidget(m_notFound);
    // Editing the box hides the note, since the note describes the previous search.
    connect(m_search, &QLineEdit::textChanged, m_notFound, &QWidget::hide);

    m_list = new ResultList(this);
    m_list->setAccessibleName(listTitle.isEmpty() ? QStringLiteral("Schede trovate") : listTitle);
    v->addWidget(m_list, 1);
    // A line shown shortened or wider than the list is read here whole, without the mouse.
    m_wholeLine = new QLabel(this);
    m_wholeLine->setObjectName(QStringLiteral("lblRigaIntera"));
    // Plain text keeps characters such as '<' in a line from being read as markup.
    m_wholeLine->setTextFormat(Qt::PlainText);
    m_wholeLine->setWordWrap(true);
    m_wholeLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_wholeLine->hide();
    v->addWidget(m_wholeLine);
    v->addWidget(new QLabel(QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic "
                                           "(o con Invio)."),
                            this));

    auto *bottom = new QHBoxLayout;
    if (countLine) {
        m_count = new QLabel(QStringLiteral("Il presente elenco contiene 0 schede."), this);
        m_count->setObjectName(QStringLiteral("lblTrovate"));
        QFont f = m_count->font();
        f.setBold(true);
        m_count->setFont(f);
        bottom->addWidget(m_count);
    }
    bottom->addStretch();
    auto *print = new QPushButton(QStringLiteral("Stampa"), this);
    print->setObjectName(QStringLiteral("btnStampa"));
    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    for (QPushButton *b : {print, close}) {
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    v->addLayout(bottom);
    // None of them is the window's default button: Enter in a box of the window that holds
    // the panel must not press "Trova" (Enter on a focused button still presses it).
    for (QPushButton *b : {find, print, close})
        b->setAutoDefault(false);

    Box::setup(m_search);
    Box::enterTo(m_search, find);
    connect(find, &QPushButton::clicked, this, &ResultPanel::findInList);
    connect(print, &QPushButton::clicked, this, &ResultPanel::printList);
    connect(close, &QPushButton::clicked, this, &ResultPanel::closeRequested);
    connect(m_list, &ResultList::picked, this, &ResultPanel::picked);
    // New lines and new cuts both reset the model, and a resize can change the type size and the
    // cuts. Any of these can change whether the selected line is shown cut, as can a change of
    // current row.
    connect(m_list->model(), &QAbstractItemModel::modelReset, this, &ResultPanel::showWholeLine);
    connect(m_list, &ResultList::resized, this, &ResultPanel::showWholeLine);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &ResultPanel::showWholeLine);
}

void ResultPanel::showWholeLine()
{
    const bool cut = m_list->selectedLineCut();
    if (cut)
        m_wholeLine->setText(m_list->selectedLine().simplified());
    m_wholeLine->setVisible(cut);
}

void ResultPanel::setLines(const ResultLines &lines, bool sorted)
{
    m_list->setLines(lines, sorted);
    showCount();
}

void ResultPanel::setLines(const QStringList &lines, bool sorted)
{
    m_list->setLines(lines, sorted);
    showCount();
}

void ResultPanel::showCount()
{
    // m_count is created only when countLine was true; otherwise nothing is counted.
    if (m_count)
        m_count->setText(ResultText::count(m_list->count()));
}

void ResultPanel::reset()
{
    // Clearing remembered makes the next Trova start again from the first line.
    m_remembered->clear();
    m_list->selectRow(0);
    m_search->clear();
}

void ResultPanel::findInList()
{
    const QString typed = m_search->text();
    const ResultList::Search found = m_list->find(typed, *m_remembered);
    // For an empty list, a notice is shown instead, and the note stays hidden because the result
    // is not NotFound.
    if (found == ResultList::Search::EmptyList)
        Dialogs::notice(this, ResultText::emptyList());
    // The note's text is set on every search but shown only for NotFound. An empty text always
    // returns NotFound, so it gets the prompt and sends the focus back to the box.
    m_notFound->setText(typed.isEmpty()
                            ? QStringLiteral("Scrivere nella casella il testo da cercare nell'elenco.")
                            : QStringLiteral("Nessuna riga dell'elenco contiene \"%1\".").arg(typed));
    m_notFound->setVisible(found == ResultList::Search::NotFound);
    if (found == ResultList::Search::NotFound && typed.isEmpty())
        m_search->setFocus(Qt::OtherFocusReason);
}

void ResultPanel::focusResults()
{
    // A row is selected first, so that Enter and the arrow keys have a line to act on.
    if (m_list->count() > 0) {
        if (m_list->selectedRow() < 0)
            m_list->selectRow(0);
        m_list->setFocus(Qt::OtherFocusReason);
    } else {
        m_search->setFocus(Qt::OtherFocusReason);
    }
}

void ResultPanel::printList()
{
    // The print header lines come before the list's lines, and the list is printed whole, never
    // shortened.
    Report::print(Report::listTemplate(m_title, m_printHeader + m_list->lines()), this);
}
