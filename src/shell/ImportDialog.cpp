/*
 * Runs a four-page wizard that imports spreadsheet rows into an archive as cards. The pages sit in
 * one QStackedWidget whose index is the Page value; goTo switches page and updateButtons
 * re-derives Back, Next and Import from the page, the loaded preview (m_preview) and the checked
 * plan (m_plan). Choosing a file loads a preview and rebuilds one field combo per column. Entering
 * the report page starts a background check on the mapping and options; its result lands in
 * checkDone, while a timer polls shared atomic counters for progress. importNow writes the plan
 * only from the confirm page, and loading a preview or restarting the check drops any earlier
 * plan.
 */
#include "shell/ImportDialog.h"

#include "framework/BusyCursor.h"
#include "framework/DialogFrame.h"
#include "framework/Dialogs.h"
#include "framework/Documents.h"
#include "framework/HelpHook.h"
#include "framework/Keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The rows the preview shows under the column lists.
constexpr int PreviewRows = 8;
// The check shows its progress bar once it has taken this long.
constexpr int ProgressAfterMs = 1000;

// Builds a page title: the label's own font made bold and one point larger; the parent given owns
// the label.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    l->setFont(f);
    return l;
}

// Makes a table the user can browse but not edit, selecting one whole row at a time; callers may
// change the selection mode afterwards, as the preview table does.
QTableWidget *readOnlyTable(const char *name, const QString &accessible, QWidget *parent)
{
    auto *t = new QTableWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setAccessibleName(accessible);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table; the arrows move in it.
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return t;
}

// Only Error gets the error word; any other severity is shown as a warning.
QString severityText(SheetImport::Problem::Severity s)
{
    return s == SheetImport::Problem::Severity::Error ? QStringLiteral("Errore") : QStringLiteral("Avviso");
}
}

// The stop flag and both counters are held through shared_ptr so the worker lambda in startCheck
// can keep its own references to them. m_kind and m_choices are set here, before any page is
// built, because buildColumnsPage reads both.
ImportDialog::ImportDialog(const QString &archivePath, QWidget *parent)
    : QDialog(parent), m_archivePath(archivePath), m_kind(ArchiveKinds::forFile(archivePath)), m_choices(SheetImport::choices(m_kind)), m_stop(std::make_shared<std::atomic<bool>>(false)), m_done(std::make_shared<std::atomic<qint64>>(0)), m_total(std::make_shared<std::atomic<qint64>>(0)), m_clock(std::make_unique<QElapsedTimer>())
{
    DialogFrame::setup(this, QStringLiteral("TfrmImporta"),
                       QStringLiteral(" Importa da foglio di calcolo in %1").arg(QFileInfo(archivePath).fileName()),
                       QSize(900, 600));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(8);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stkPagine"));
    // The pages must be added in Page enum order: page() returns the stack index, goTo sets it
    // from a Page value, and back() steps by subtracting one.
    m_pages->addWidget(buildFilePage());
    m_pages->addWidget(buildColumnsPage());
    m_pages->addWidget(buildReportPage());
    m_pages->addWidget(buildConfirmPage());
    v->addWidget(m_pages, 1);

    auto *row = new QHBoxLayout;
    // Each call appends its button to the row, so the call order fixes the layout from left to
    // right; autoDefault lets Enter press whichever button has the focus.
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(true);
        row->addWidget(b);
        return b;
    };
    QPushButton *help = button("btnGuida", QStringLiteral("&Guida"));
    help->setAccessibleName(QStringLiteral("Guida"));
    row->addStretch();
    m_back = button("btnIndietro", QStringLiteral("< I&ndietro"));
    m_next = button("btnAvanti", QStringLiteral("&Avanti >"));
    m_import = button("btnImporta", QStringLiteral("&Importa"));
    row->addSpacing(12);
    m_cancel = button("btnAnnulla", QStringLiteral("Annulla"));
    v->addLayout(row);

    connect(m_back, &QPushButton::clicked, this, &ImportDialog::back);
    connect(m_next, &QPushButton::clicked, this, &ImportDialog::forward);
    connect(m_import, &QPushButton::clicked, this, &ImportDialog::importNow);
    // Annulla goes through the overridden reject, which stops a running check instead of closing
    // the dialog.
    connect(m_cancel, &QPushButton::clicked, this, &ImportDialog::reject);

    // The worker only writes the atomics; this timer reads them on the dialog's thread every 100
    // ms. The elapsed test keeps the bar hidden for checks that end within ProgressAfterMs.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_clock->elapsed() < ProgressAfterMs)
            return;
        m_progress->show();
        const qint64 total = m_total->load();
        // While the total is still 0 the range 0..0 shows a busy bar. Otherwise the value is in
        // thousandths, e.g. 250 rows read of 1000 gives 250 * 1000 / 1000 = 250, a quarter of the
        // bar; qMin caps it at 1000 should done pass total.
        m_progress->setRange(0, total > 0 ? 1000 : 0);
        if (total > 0)
            m_progress->setValue(int(qMin<qint64>(1000, m_done->load() * 1000 / total)));
        m_checking->setText(QStringLiteral("Verifica dei valori in corso: %1 righe lette...").arg(m_done->load()));
    });

    // Called only after every page and button exists, because updateButtons reads the buttons,
    // m_partial and m_acceptWarnings.
    goTo(FilePage);
    HelpHook::wire(this);
}

ImportDialog::~ImportDialog()
{
    // A check still running stops at its next row; the job waits for it.
    m_stop->store(true);
}

// Archive kinds SheetImport cannot import return false without showing anything. Otherwise the
// result is the outcome's ok, which stays false unless importNow wrote successfully, so Annulla or
// closing also gives false.
bool ImportDialog::open(QWidget *owner, const QString &archivePath)
{
    if (!SheetImport::importable(ArchiveKinds::forFile(archivePath)))
        return false;
    ImportDialog dialog(archivePath, owner);
    dialog.exec();
    return dialog.outcome().ok;
}

QWidget *ImportDialog::buildFilePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagFile"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(heading(QStringLiteral("1. Il foglio di calcolo da importare"), page));
    auto *intro = new QLabel(QStringLiteral("Le schede del file verranno aggiunte all'archivio %1. Si possono importare "
                                            "fogli di calcolo CSV o TXT (colonne separate da punto e virgola, virgola o "
                                            "tabulazione), XLSX e ODS; la prima riga del foglio deve contenere i titoli "
                                            "delle colonne.")
                                 .arg(QFileInfo(m_archivePath).fileName()),
                             page);
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto *form = new QFormLayout;
    auto *fileRow = new QHBoxLayout;
    // The box is read-only: m_file is set only through Sfoglia (chooseFile) or openFile, both of
    // which reload the preview.
    m_fileBox = new QLineEdit(page);
    m_fileBox->setObjectName(QStringLiteral("txtFile"));
    m_fileBox->setReadOnly(true);
    m_fileBox->setAccessibleName(QStringLiteral("File"));
    m_browse = new QPushButton(QStringLiteral("&Sfoglia..."), page);
    m_browse->setObjectName(QStringLiteral("btnSfoglia"));
    m_browse->setAutoDefault(true);
    fileRow->addWidget(m_fileBox, 1);
    fileRow->addWidget(m_browse);
    auto *fileLabel = new QLabel(QStringLiteral("File:"), page);
    form->addRow(fileLabel, fileRow);

    m_source = new QLabel(page);
    m_source->setObjectName(QStringLiteral("lblOrigine"));
    m_source->setWordWrap(true);
    form->addRow(QStringLiteral("Formato:"), m_source);

    m_sheet = new QComboBox(page);
    m_sheet->setObjectName(QStringLiteral("cmbFoglio"));
    m_sheet->setAccessibleName(QStringLiteral("Foglio"));
    m_sheet->setMinimumWidth(260);
    // With a fixed policy and AdjustToContents the combo grows to fit the longest sheet name but
    // never below its 260-pixel minimum.
    m_sheet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_sheet->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_sheetLabel = new QLabel(QStringLiteral("&Foglio:"), page);
    m_sheetLabel->setBuddy(m_sheet);
    form->addRow(m_sheetLabel, m_sheet);
    v->addLayout(form);
    v->addStretch();

    connect(m_browse, &QPushButton::clicked, this, &ImportDialog::chooseFile);
    // activated fires only on a user's choice, not on the setCurrentIndex inside loadPreview, so
    // refilling the list does not reload; picking the sheet already shown does nothing.
    connect(m_sheet, &QComboBox::activated, this, [this](int index) {
        if (m_preview && index != m_preview->sheet)
            loadPreview(index);
    });
    return page;
}

QWidget *ImportDialog::buildColumnsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagColonne"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(heading(QStringLiteral("2. Le colonne e i campi della scheda"), page));
    auto *intro = new QLabel(QStringLiteral("Sopra ogni colonna del foglio si sceglie il campo della scheda che la riceve, "
                                            "o \"non importare\". Le prime righe del foglio servono da controllo."),
                             page);
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto *savedRow = new QHBoxLayout;
    // Item 0 of this list is always the mapping guessed from the titles and saved names follow
    // from index 1; chooseSavedMapping and saveMapping both rely on that split.
    m_saved = new QComboBox(page);
    m_saved->setObjectName(QStringLiteral("cmbColonneSalvate"));
    m_saved->setAccessibleName(QStringLiteral("Colonne salvate"));
    m_saved->setMinimumWidth(260);
    auto *savedLabel = new QLabel(QStringLiteral("&Colonne:"), page);
    savedLabel->setBuddy(m_saved);
    m_saveColumns = new QPushButton(QStringLiteral("Salva c&olonne..."), page);
    m_saveColumns->setObjectName(QStringLiteral("btnSalvaColonne"));
    m_saveColumns->setAutoDefault(true);
    savedRow->addWidget(savedLabel);
    savedRow->addWidget(m_saved);
    savedRow->addWidget(m_saveColumns);
    savedRow->addStretch();
    v->addLayout(savedRow);

    m_previewTable = readOnlyTable("tblAnteprima", QStringLiteral("Anteprima del foglio"), page);
    // Row 0 holds the field combos and the rest are sample rows, so nothing in the table is
    // selectable.
    m_previewTable->setSelectionMode(QAbstractItemView::NoSelection);
    v->addWidget(m_previewTable, 1);

    auto *wordsRow = new QHBoxLayout;
    m_words = new QSpinBox(page);
    m_words->setObjectName(QStringLiteral("spnParole"));
    // The number of leading words taken as the surname, passed to SheetImport::splitName in
    // showSplit and carried in the mapping.
    m_words->setRange(1, 5);
    m_words->setAccessibleName(QStringLiteral("Parole del cognome"));
    m_wordsLabel = new QLabel(QStringLiteral("&Parole del cognome:"), page);
    m_wordsLabel->setBuddy(m_words);
    m_split = new QLabel(page);
    m_split->setObjectName(QStringLiteral("lblDivisione"));
    wordsRow->addWidget(m_wordsLabel);
    wordsRow->addWidget(m_words);
    wordsRow->addSpacing(10);
    wordsRow->addWidget(m_split, 1);
    v->addLayout(wordsRow);

    auto *duplicates = new QGroupBox(QStringLiteral("Schede già in archivio o ripetute nel file"), page);
    duplicates->setObjectName(QStringLiteral("grpDuplicati"));
    auto *d = new QHBoxLayout(duplicates);
    m_skip = new QRadioButton(QStringLiteral("Sal&ta"), duplicates);
    m_skip->setObjectName(QStringLiteral("optSalta"));
    // Skip is the starting choice; options() reads only m_update, so Update applies just when its
    // button is checked.
    m_skip->setChecked(true);
    m_update = new QRadioButton(QStringLiteral("A&ggiorna la scheda archiviata"), duplicates);
    m_update->setObjectName(QStringLiteral("optAggiorna"));
    d->addWidget(m_skip);
    d->addWidget(m_update);
    d->addStretch();
    v->addWidget(duplicates);
    // Works have no key that names a stored card: every row is a new card, there is nothing
    // to skip or update.
    duplicates->setVisible(SheetImport::hasKey(m_kind));

    // The split of a joined name is there only where the card has a surname and a name.
    const bool joinedName = std::any_of(m_choices.cbegin(), m_choices.cend(), [](const SheetImport::Choice &c) {
        return c.target == SheetImport::surnameAndName;
    });
    // Hides the whole surname-words row when no choice targets the joined name; showSplit still
    // enables or disables it by the current combos.
    for (QWidget *w : {static_cast<QWidget *>(m_wordsLabel), static_cast<QWidget *>(m_words), static_cast<QWidget *>(m_split)})
        w->setVisible(joinedName);

    connect(m_saved, &QComboBox::activated, this, &ImportDialog::chooseSavedMapping);
    connect(m_saveColumns, &QPushButton::clicked, this, &ImportDialog::saveMapping);
    connect(m_words, &QSpinBox::valueChanged, this, &ImportDialog::showSplit);
    return page;
}

QWidget *ImportDialog::buildReportPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagVerifica"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(heading(QStringLiteral("3. La verifica dei valori"), page));
    m_checking = new QLabel(page);
    m_checking->setObjectName(QStringLiteral("lblVerifica"));
    m_checking->setWordWrap(true);
    v->addWidget(m_checking);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("barAvanzamento"));
    m_progress->setAccessibleName(QStringLiteral("Avanzamento della verifica"));
    m_progress->hide();
    v->addWidget(m_progress);

    m_problems = readOnlyTable("tblProblemi", QStringLiteral("Problemi trovati"), page);
    m_problems->setColumnCount(4);
    m_problems->setHorizontalHeaderLabels(
        {QStringLiteral("Riga"), QStringLiteral("Colonna"), QStringLiteral("Tipo"), QStringLiteral("Problema")});
    m_problems->verticalHeader()->hide();
    m_problems->setColumnWidth(0, 60);
    m_problems->setColumnWidth(1, 180);
    m_problems->setColumnWidth(2, 70);
    m_problems->horizontalHeader()->setStretchLastSection(true);
    // The filter only highlights the first problem when the table gets the focus; see eventFilter.
    m_problems->installEventFilter(this);
    v->addWidget(m_problems, 1);

    m_counts = new QLabel(page);
    m_counts->setObjectName(QStringLiteral("lblConteggi"));
    m_counts->setWordWrap(true);
    v->addWidget(m_counts);
    m_acceptWarnings = new QCheckBox(QStringLiteral("Importa anche le righe con a&vvisi"), page);
    m_acceptWarnings->setObjectName(QStringLiteral("chkAvvisi"));
    // Starts from a default-constructed Options so the box and the library default agree.
    m_acceptWarnings->setChecked(SheetImport::Options().acceptWarnings);
    v->addWidget(m_acceptWarnings);
    m_partial = new QCheckBox(QStringLiteral("Importa solo le righe senza &errori"), page);
    m_partial->setObjectName(QStringLiteral("chkParziale"));
    v->addWidget(m_partial);
    // A report without problems hides its table: the lines stay at the top.
    v->addStretch();

    // Accepting warnings or not changes which rows are refused: the check runs again.
    connect(m_acceptWarnings, &QCheckBox::toggled, this, [this] {
        if (m_plan)
            startCheck();
    });
    // Ticking partial does not re-run the check: it only changes whether Next is enabled on the
    // report page. The write reads it again through options().
    connect(m_partial, &QCheckBox::toggled, this, &ImportDialog::updateButtons);
    return page;
}

QWidget *ImportDialog::buildConfirmPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagConferma"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(heading(QStringLiteral("4. Conferma"), page));
    m_confirm = new QLabel(page);
    m_confirm->setObjectName(QStringLiteral("lblConferma"));
    m_confirm->setWordWrap(true);
    v->addWidget(m_confirm);
    v->addStretch();
    return page;
}

// Spontaneous shows come from the window system, such as restoring a minimized window; only shows
// the program asks for, like the one exec makes, centre the dialog and move the focus.
void ImportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    if (page() == FilePage) {
        Keyboard::focusByKeyboard(m_browse);
        m_browse->setFocus(Qt::TabFocusReason);
    }
}

int ImportDialog::page() const
{
    return m_pages->currentIndex();
}

// Every page change recomputes the buttons before picking a focus, since on the report page the
// choice depends on whether Next is enabled.
void ImportDialog::goTo(int page)
{
    m_pages->setCurrentIndex(page);
    updateButtons();
    // The focus starts on the page's first control, or on the button that goes on.
    QWidget *first = nullptr;
    if (page == ColumnsPage)
        first = m_columnBoxes.isEmpty() ? static_cast<QWidget *>(m_saved) : m_columnBoxes.first();
    else if (page == ReportPage)
        first = m_next->isEnabled() ? static_cast<QWidget *>(m_next) : m_problems;
    else if (page == ConfirmPage)
        first = m_import;
    if (first) {
        Keyboard::focusByKeyboard(first);
        first->setFocus(Qt::TabFocusReason);
    }
}

void ImportDialog::updateButtons()
{
    const int p = page();
    // While a check runs Back is disabled, so the user cannot leave the report page mid-check;
    // Annulla is the way to stop it.
    const bool checking = m_job.busy();
    m_back->setEnabled(p > FilePage && !checking);
    bool next = false;
    if (p == FilePage)
        next = m_preview.has_value();
    else if (p == ColumnsPage)
        next = std::any_of(m_columnBoxes.cbegin(), m_columnBoxes.cend(),
                           [](const QComboBox *c) { return !c->currentData().toString().isEmpty(); });
    else if (p == ReportPage)
        next = !checking && m_plan && m_plan->toAdd + m_plan->toUpdate > 0 && (m_plan->refused == 0 || m_partial->isChecked());
    m_next->setEnabled(next);
    m_next->setVisible(p != ConfirmPage);
    m_import->setVisible(p == ConfirmPage);
    m_import->setEnabled(p == ConfirmPage && m_plan.has_value());
    // Enter goes on, or imports on the last page.
    (p == ConfirmPage ? m_import : m_next)->setDefault(true);
    // The partial box is shown only when the last plan refused some rows; its ticked state stays
    // while hidden.
    m_partial->setVisible(m_plan && m_plan->refused > 0);
    m_acceptWarnings->setEnabled(!checking);
    m_partial->setEnabled(!checking);
}

void ImportDialog::back()
{
    // Going back never discards the plan, so returning from the confirm page to the report shows
    // the same check.
    if (page() > FilePage)
        goTo(page() - 1);
}

// Each page goes only to the next one; Next is enabled just when updateButtons allows the step,
// and on the confirm page it is hidden.
void ImportDialog::forward()
{
    switch (page()) {
    case FilePage:
        goTo(ColumnsPage);
        break;
    case ColumnsPage:
        goTo(ReportPage);
        // goTo comes first so the report page is showing while the check starts; the check's
        // result arrives later in checkDone.
        startCheck();
        break;
    case ReportPage: {
        // m_plan is dereferenced without a test: Next on the report page is enabled only when a
        // plan exists.
        QStringList lines{QStringLiteral("Archivio: %1").arg(QFileInfo(m_archivePath).fileName()),
                          QStringLiteral("Schede da aggiungere: %1").arg(m_plan->toAdd),
                          QStringLiteral("Schede archiviate da aggiornare: %1").arg(m_plan->toUpdate)};
        if (m_plan->skipped > 0)
            lines << QStringLiteral("Righe saltate perché già in archivio: %1").arg(m_plan->skipped);
        if (m_plan->refused > 0)
            lines << QStringLiteral("Righe con errori, non importate: %1").arg(m_plan->refused);
        lines << QString()
              << QStringLiteral("Prima di scrivere il programma fa una copia di sicurezza dell'archivio: per annullare "
                                "l'importazione basterà rimetterla al suo posto. Premere Importa per scrivere le schede.");
        const QString text = lines.join(QLatin1Char('\n'));
        m_confirm->setText(text);
        goTo(ConfirmPage);
        break;
    }
    default:
        break;
    }
}

void ImportDialog::chooseFile()
{
    // The chooser starts from the current file; cancelling it leaves the file, preview and columns
    // unchanged.
    QString path = m_file;
    if (!Documents::chooseFile(this, QStringLiteral("Importa da foglio di calcolo"), path,
                               QStringLiteral("Fogli di calcolo (*.csv *.txt *.xlsx *.ods)")))
        return;
    m_file = path;
    m_fileBox->setText(path);
    // When the file loads and has several sheets the focus goes to the sheet list, otherwise to
    // Next; loadPreview has already refreshed the buttons.
    QWidget *next = loadPreview(0) && m_sheet->isEnabled() ? static_cast<QWidget *>(m_sheet) : m_next;
    // After the chooser has given the focus back to Sfoglia: Enter then goes on.
    QTimer::singleShot(0, next, [next] {
        Keyboard::focusByKeyboard(next);
        next->setFocus(Qt::TabFocusReason);
    });
}

// Takes the path without a chooser; on failure loadPreview has already warned and the dialog stays
// on the file page.
void ImportDialog::openFile(const QString &path)
{
    m_file = path;
    m_fileBox->setText(path);
    if (loadPreview(0))
        goTo(ColumnsPage);
}

// Any earlier plan is dropped first, so a check of another file or sheet can never reach the
// confirm page. On failure the format, sheet list and columns are cleared before the warning, so
// nothing from the previous file stays shown; returns whether the preview loaded.
bool ImportDialog::loadPreview(int sheet)
{
    QString error;
    m_preview = SheetImport::preview(m_file, sheet, PreviewRows, &error);
    m_plan.reset();
    if (!m_preview) {
        m_source->setText(QString());
        m_sheet->clear();
        fillColumns();
        updateButtons();
        Dialogs::warning(this, QStringLiteral("Attenzione: il file %1 non si può importare.\n\n%2")
                                   .arg(QFileInfo(m_file).fileName(), error));
        return false;
    }
    m_source->setText(m_preview->source.description);
    m_sheet->clear();
    m_sheet->addItems(m_preview->source.sheets);
    m_sheet->setCurrentIndex(m_preview->sheet);
    // A file with a single sheet keeps its name shown but disables the list and its label.
    const bool several = m_preview->source.sheets.size() > 1;
    m_sheet->setEnabled(several);
    m_sheetLabel->setEnabled(several);
    fillColumns();
    updateButtons();
    return true;
}

// Rebuilds the columns page from scratch: the old combos are deleted, then the table gets one row
// for the combos plus one per preview row. E.g. 8 preview rows give 9 table rows, labelled Campo
// and then the file's own row numbers.
void ImportDialog::fillColumns()
{
    qDeleteAll(m_columnBoxes);
    m_columnBoxes.clear();
    m_previewTable->clear();
    m_saved->clear();
    m_saved->addItem(QStringLiteral("riconosciute dai titoli"));
    if (!m_preview) {
        m_previewTable->setRowCount(0);
        m_previewTable->setColumnCount(0);
        return;
    }
    m_saved->addItems(SheetImport::savedMappings(m_kind));
    const QStringList &titles = m_preview->titles;
    m_previewTable->setColumnCount(int(titles.size()));
    m_previewTable->setRowCount(int(m_preview->rows.size()) + 1);
    m_previewTable->setHorizontalHeaderLabels(titles);
    QStringList rowNames{QStringLiteral("Campo")};
    for (int n : m_preview->rowNumbers)
        rowNames << QString::number(n);
    m_previewTable->setVerticalHeaderLabels(rowNames);
    // The Tab chain goes from Salva colonne through each column's combo in column order and ends
    // on the table.
    QWidget *previous = m_saveColumns;
    for (int c = 0; c < titles.size(); ++c) {
        auto *box = new QComboBox;
        box->setObjectName(QStringLiteral("cmbColonna%1").arg(c));
        box->setAccessibleName(QStringLiteral("Campo per la colonna %1").arg(titles.at(c)));
        // Each combo lists every choice with its target as item data; mapping() reads that data,
        // and Next on this page needs at least one combo whose data is non-empty.
        for (const SheetImport::Choice &choice : m_choices)
            box->addItem(choice.text, choice.target);
        // The filter scrolls a column into sight when Tab reaches its combo; see eventFilter.
        box->installEventFilter(this);
        m_previewTable->setCellWidget(0, c, box);
        m_previewTable->setColumnWidth(c, 170);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            showSplit();
            updateButtons();
        });
        QWidget::setTabOrder(previous, box);
        previous = box;
        m_columnBoxes.append(box);
    }
    QWidget::setTabOrder(previous, m_previewTable);
    // Row 0 is sized to the combos' height plus 2, or 24 pixels when there are no columns.
    m_previewTable->setRowHeight(0, m_columnBoxes.isEmpty() ? 24 : m_columnBoxes.first()->sizeHint().height() + 2);
    for (int r = 0; r < m_preview->rows.size(); ++r) {
        const SheetFile::Row &row = m_preview->rows.at(r);
        // A row shorter than the titles leaves its last cells empty; cells past the last title are
        // not shown.
        for (int c = 0; c < row.size() && c < titles.size(); ++c)
            m_previewTable->setItem(r + 1, c, new QTableWidgetItem(SheetImport::cellText(row.at(c))));
    }
    // The columns start from the guess, matching item 0 of the saved-columns list.
    applyMapping(SheetImport::guess(m_kind, titles));
}

// Each column's target is looked up in its combo's data; a column the mapping lacks, or a target
// the combo does not list, gives -1, clamped to the first choice. E.g. a 3-column mapping on a
// 5-column sheet sets columns 3 and 4 to index 0.
void ImportDialog::applyMapping(const SheetImport::Mapping &mapping)
{
    for (int c = 0; c < m_columnBoxes.size(); ++c) {
        const int index = m_columnBoxes.at(c)->findData(mapping.columns.value(c));
        m_columnBoxes.at(c)->setCurrentIndex(qMax(0, index));
    }
    m_words->setValue(mapping.surnameWords);
    showSplit();
    updateButtons();
}

// One entry per column in column order, holding each combo's current target, plus the surname word
// count.
SheetImport::Mapping ImportDialog::mapping() const
{
    SheetImport::Mapping m;
    for (const QComboBox *box : m_columnBoxes)
        m.columns << box->currentData().toString();
    m.surnameWords = m_words->value();
    return m;
}

// The spin box matters only where a column holds surname and name together; the label shows
// how the first row's name is split.
void ImportDialog::showSplit()
{
    // Only the first column mapped to the joined name is shown; later ones are ignored here.
    int joined = -1;
    for (int c = 0; c < m_columnBoxes.size() && joined < 0; ++c)
        if (m_columnBoxes.at(c)->currentData().toString() == SheetImport::surnameAndName)
            joined = c;
    m_words->setEnabled(joined >= 0);
    m_wordsLabel->setEnabled(joined >= 0);
    if (joined < 0 || !m_preview || m_preview->rows.isEmpty()) {
        m_split->clear();
        return;
    }
    // The sample is always the first preview row, whatever the row number the file gives it.
    const QString name = SheetImport::cellText(m_preview->rows.first().value(joined));
    const auto [surname, given] = SheetImport::splitName(name, m_words->value());
    m_split->setText(QStringLiteral("«%1»: cognome «%2», nome «%3»").arg(name, surname, given));
}

// Index 0 (or -1) guesses again from the titles; any other index loads the saved mapping by its
// name against the current titles. If it cannot be read the combos stay as they are and a warning
// is shown.
void ImportDialog::chooseSavedMapping(int index)
{
    if (!m_preview)
        return;
    if (index <= 0) {
        applyMapping(SheetImport::guess(m_kind, m_preview->titles));
        return;
    }
    QString error;
    if (const std::optional<SheetImport::Mapping> m = SheetImport::loadMapping(m_kind, m_saved->itemText(index),
                                                                               m_preview->titles, &error))
        applyMapping(*m);
    else
        Dialogs::warning(this, QStringLiteral("Attenzione: le colonne salvate non si possono leggere.\n\n%1").arg(error));
}

void ImportDialog::saveMapping()
{
    if (!m_preview)
        return;
    // When a saved mapping is selected its name is offered again; with the guess selected the box
    // starts empty.
    QString name = m_saved->currentIndex() > 0 ? m_saved->currentText() : QString();
    if (!Dialogs::inputBox(this, QStringLiteral("Salva colonne"),
                           QStringLiteral("Nome con cui ritrovare questa scelta delle colonne:"), name))
        return;
    name = name.trimmed();
    // Cancelling or entering only spaces saves nothing.
    if (name.isEmpty())
        return;
    QString error;
    if (!SheetImport::saveMapping(m_kind, name, m_preview->titles, mapping(), &error)) {
        Dialogs::warning(this, QStringLiteral("Attenzione: le colonne non si possono salvare.\n\n%1").arg(error));
        return;
    }
    // A new name is appended to the list; an existing one is just selected, so the list never
    // holds the same name twice.
    int index = m_saved->findText(name);
    if (index < 0) {
        m_saved->addItem(name);
        index = m_saved->count() - 1;
    }
    m_saved->setCurrentIndex(index);
}

SheetImport::Options ImportDialog::options() const
{
    // Reads the current widgets each time, so the check and the write each use the state at the
    // moment they start.
    SheetImport::Options o;
    o.duplicates = m_update->isChecked() ? SheetImport::Duplicates::Update : SheetImport::Duplicates::Skip;
    o.acceptWarnings = m_acceptWarnings->isChecked();
    o.partial = m_partial->isChecked();
    return o;
}

void ImportDialog::startCheck()
{
    // Only one check runs at a time; a call while one is busy is ignored.
    if (m_job.busy())
        return;
    // The old plan and report are cleared and the counters and stop flag reset before starting, so
    // the timer never shows values from an earlier run.
    m_plan.reset();
    m_problems->setRowCount(0);
    m_counts->clear();
    m_checking->setText(QStringLiteral("Verifica dei valori in corso..."));
    m_progress->hide();
    m_stop->store(false);
    m_done->store(0);
    m_total->store(0);
    m_clock->start();
    m_progressTimer->start();
    // Everything the worker needs is copied into locals captured by value, so the worker lambda
    // reads no member of the dialog.
    const QString archive = m_archivePath, file = m_file;
    const int sheet = m_preview ? m_preview->sheet : 0;
    const SheetImport::Mapping map = mapping();
    const SheetImport::Options opts = options();
    auto stop = m_stop;
    auto done = m_done;
    auto total = m_total;
    using Result = std::pair<std::optional<SheetImport::Plan>, QString>;
    m_job.start(
        this,
        [=]() -> Result {
            QString error;
            std::optional<SheetImport::Plan> plan = SheetImport::check(
                archive, file, sheet, map, opts,
                [stop, done, total](qint64 d, qint64 t) {
                    done->store(d);
                    total->store(t);
                    return !stop->load();
                },
                &error);
            return {std::move(plan), error};
        },
        // The prepared cards of a large file are many: moved, never copied.
        [this](Result &result) { checkDone(std::move(result.first), result.second); });
    // Called after start so busy() is already true and Back and both check boxes get disabled.
    updateButtons();
}

void ImportDialog::checkDone(std::optional<SheetImport::Plan> plan, const QString &error)
{
    m_progressTimer->stop();
    m_progress->hide();
    // The stop flag is read before the plan is stored: no plan with the flag set means Annulla, no
    // plan without it means the check failed. A plan that arrives with the flag set is still
    // shown.
    const bool stopped = m_stop->load();
    m_plan = std::move(plan);
    if (!m_plan) {
        updateButtons();
        if (stopped) {
            // Cancelled: back to the columns, nothing checked.
            goTo(ColumnsPage);
            return;
        }
        m_checking->setText(QStringLiteral("La verifica non si è potuta completare."));
        Dialogs::warning(this, QStringLiteral("Attenzione: il file non si può verificare.\n\n%1").arg(error));
        // After a failure the only way on is back to the columns, so the focus goes to Back.
        m_back->setFocus(Qt::TabFocusReason);
        return;
    }
    fillReport();
    updateButtons();
    // The report ends on the button that goes on, or on the problems when the file cannot go
    // on as it is; a check box just ticked keeps the focus.
    QWidget *now = QApplication::focusWidget();
    if (now != m_acceptWarnings && now != m_partial) {
        QWidget *focus = m_next->isEnabled()       ? static_cast<QWidget *>(m_next)
                         : m_problems->isVisible() ? static_cast<QWidget *>(m_problems)
                                                   : m_back;
        Keyboard::focusByKeyboard(focus);
        focus->setFocus(Qt::TabFocusReason);
    }
}

// The first line states zero rows before problems, so an empty sheet never says all rows can be
// imported.
void ImportDialog::fillReport()
{
    const SheetImport::Plan &p = *m_plan;
    m_checking->setText(p.rows == 0            ? QStringLiteral("Il foglio non ha righe da importare sotto i titoli.")
                        : p.problems.isEmpty() ? QStringLiteral("Nessun problema: tutte le righe si possono importare.")
                                               : QStringLiteral("Problemi trovati, riga per riga:"));
    // One table row per problem, with its row number, column, severity word and text in that
    // order.
    m_problems->setRowCount(int(p.problems.size()));
    for (int i = 0; i < p.problems.size(); ++i) {
        const SheetImport::Problem &problem = p.problems.at(i);
        const QStringList cells{QString::number(problem.row), problem.column, severityText(problem.severity),
                                problem.text};
        for (int c = 0; c < cells.size(); ++c)
            m_problems->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // With no problems the table is hidden, which is also why checkDone tests its visibility
    // before focusing it.
    m_problems->setVisible(!p.problems.isEmpty());
    m_counts->setText(QStringLiteral("Righe lette: %1. Schede da aggiungere: %2, da aggiornare: %3; righe saltate "
                                     "perché già in archivio: %4; righe rifiutate: %5.")
                          .arg(p.rows)
                          .arg(p.toAdd)
                          .arg(p.toUpdate)
                          .arg(p.skipped)
                          .arg(p.refused));
}

void ImportDialog::importNow()
{
    // Returns at once unless a plan exists and the confirm page is showing.
    if (!m_plan || page() != ConfirmPage)
        return;
    // The write runs on the dialog's thread under a busy cursor, using the options as they are
    // now.
    m_outcome = BusyCursor::during([this] { return SheetImport::write(*m_plan, options()); });
    if (!m_outcome.ok) {
        // A failed write leaves the dialog open on the confirm page, so the user can try again or
        // cancel.
        Dialogs::error(this, QStringLiteral("Attenzione: l'importazione non è riuscita.\n\n%1")
                                 .arg(m_outcome.error));
        return;
    }
    Dialogs::information(this, SheetImport::notice(m_outcome));
    // Accepting after a good write lets open() return true through outcome().ok.
    accept();
}

void ImportDialog::reject()
{
    // Annulla while the check runs stops the check; the dialog stays.
    if (m_job.busy()) {
        m_stop->store(true);
        return;
    }
    // Escape also comes through reject, so it too only stops a running check.
    QDialog::reject();
}

bool ImportDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The report entered by the keyboard starts on its first problem, highlighted.
    if (watched == m_problems && event->type() == QEvent::FocusIn && !m_problems->currentIndex().isValid()
        && m_problems->rowCount() > 0)
        m_problems->setCurrentCell(0, 0);
    // A column's list reached by Tab brings its column into sight.
    if (auto *box = qobject_cast<QComboBox *>(watched); box && event->type() == QEvent::FocusIn)
        if (const int c = int(m_columnBoxes.indexOf(box)); c >= 0)
            m_previewTable->scrollTo(m_previewTable->model()->index(0, c));
    // The event is always passed on to QDialog, so the filter never swallows focus events.
    return QDialog::eventFilter(watched, event);
}
