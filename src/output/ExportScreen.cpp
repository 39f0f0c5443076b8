/*
 * Shows an archive's cards in a read-only grid and offers two exports of them. SheetGridModel
 * exposes a grid that the screen owns, with a row-number column before the sheet's columns. On the
 * first show made by the program, fill() reads the archive into m_cells and points the model at
 * it. exportFile() writes those same cells to the sheet's file in the program folder.
 * exportEveryField() instead has FullExport read the archive again and write every field to a file
 * the user names. An event filter shows each command's hint in the bottom line and puts keyboard
 * focus on the grid's first row.
 */
#include "output/ExportScreen.h"

#include "framework/DialogFrame.h"
#include "archive/Cp1252.h"
#include "framework/BusyCursor.h"
#include "framework/Desktop.h"
#include "framework/Documents.h"
#include "framework/Dialogs.h"
#include "framework/HelpHook.h"
#include "framework/Keyboard.h"
#include "framework/ScreenWindow.h"
#include "output/FullExport.h"
#include "settings/ProgramFolder.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The grid: "N." and the sheet's columns, each cell decoded only when shown.
class SheetGridModel : public QAbstractTableModel
{
public:
    // The sheet is held by reference and only read, so it must outlive the model.
    SheetGridModel(const SheetWriter::Sheet &sheet, QObject *parent) : QAbstractTableModel(parent), m_sheet(sheet) {}

    // The reset makes attached views drop every old row and index before they ask about the new
    // grid. The grid is not owned: the screen passes its own m_cells.
    void setGrid(const SheetWriter::Grid *grid)
    {
        beginResetModel();
        m_grid = grid;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Until a grid is set the table has no rows. A valid parent means a child level, which a
        // flat table does not have.
        return parent.isValid() || !m_grid ? 0 : m_grid->rows();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // The column count comes from the sheet alone, so the headings show even while the grid is
        // empty; one sheet column gives two.
        return parent.isValid() ? 0 : int(m_sheet.columns.size()) + 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_grid)
            return {};
        // Column 0 is the 1-based card number: view row 0 shows 1.
        if (index.column() == 0)
            return index.row() + 1;
        // View column c shows grid column c - 1, decoded from Cp1252 only when the view asks for
        // it, so cells never scrolled to are never converted.
        return Cp1252::decode(m_grid->cell(index.row(), index.column() - 1));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Section 0 is the number column; section s shows the heading of sheet column s - 1.
        return section == 0 ? QStringLiteral("N.") : m_sheet.columns.at(section - 1).heading;
    }

private:
    const SheetWriter::Sheet &m_sheet;
    const SheetWriter::Grid *m_grid = nullptr;
};

ExportScreen::ExportScreen(const SheetWriter::Sheet &sheet, const QString &archivePath, QWidget *parent)
    : QDialog(parent), m_sheet(sheet), m_archivePath(archivePath)
{
    DialogFrame::setup(this, sheet.screen, sheet.caption, QSize(1100, 700));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 8, 10, 6);
    v->setSpacing(6);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Every command gets the same size, a hint property and this dialog as event filter; the
    // filter reads the hint when the mouse enters the button.
    const auto command = [&](const char *name, const char *text, const char *glyph, const QColor &colour,
                             const char *hint) {
        QToolButton *b = Pictures::command(this, QLatin1String(name), QString::fromUtf8(text), QLatin1String(glyph),
                                           colour, 32);
        b->setMinimumWidth(64);
        b->setProperty("hint", QString::fromUtf8(hint));
        b->installEventFilter(this);
        bar->addWidget(b);
        return b;
    };
    QToolButton *save = command("cmdEsporta", "Esporta", "XL", QColor(0x3a, 0x8f, 0x4a),
                                "Esporta l'archivio in formato Microsoft Excel.");
    // The hint goes through UTF-8 bytes because the lambda takes a const char * and decodes it
    // with fromUtf8. The temporary array lives until the full expression ends, which is long
    // enough.
    QToolButton *everyField = command("cmdEsportaTutti", "Tutti i campi", "CSV", QColor(0x2f, 0x6f, 0xb5),
                                      FullExport::buttonHint().toUtf8().constData());
    everyField->setAccessibleName(FullExport::buttonText());
    everyField->setToolTip(FullExport::buttonText());
    QToolButton *help = command("cmdGuida", "Guida", "i", QColor(0x6b, 0x75, 0x80),
                                "Visualizza la pagina della guida sensibile al contesto.");
    help->setProperty("helpTopic", sheet.helpTitle);
    // The stretch pushes Esci to the far right, apart from the other three commands.
    bar->addStretch();
    QToolButton *exit = command("cmdEsci", "Esci", "X", QColor(0xb0, 0x3a, 0x2e), "Esci da questo ambiente di lavoro.");
    v->addLayout(bar);

    m_model = new SheetGridModel(sheet, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdRecords"));
    m_grid->setAccessibleName(QStringLiteral("Schede da esportare"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A read-only grid of thousands of cells: Tab and Shift+Tab leave it, the arrows move in it.
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(21);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The number column is 56 pixels wide. Sheet column c sets the width of view column c + 1.
    m_grid->setColumnWidth(0, 56);
    for (int c = 0; c < sheet.columns.size(); ++c)
        m_grid->setColumnWidth(c + 1, sheet.columns.at(c).width);
    // The grid is watched for its FocusIn, and its viewport for Enter, because the mouse enters
    // the viewport rather than the table itself.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    // The current row is always the selected one, drawn in the highlight of the lists: the
    // grid's own mark of a current cell without a selection is a faint frame.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && !m_grid->selectionModel()->isRowSelected(current.row(), QModelIndex()))
            m_grid->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    v->addWidget(m_grid, 1);

    m_info = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."), this);
    m_info->setObjectName(QStringLiteral("panInfo"));
    m_info->setFrameShape(QFrame::StyledPanel);
    m_info->setFrameShadow(QFrame::Sunken);
    m_info->setContentsMargins(8, 3, 8, 3);
    v->addWidget(m_info);

    connect(save, &QToolButton::clicked, this, &ExportScreen::exportFile);
    connect(everyField, &QToolButton::clicked, this, &ExportScreen::exportEveryField);
    connect(exit, &QToolButton::clicked, this, &QDialog::reject);
    HelpHook::wire(this);
}

ExportScreen::~ExportScreen() = default;

// An archive with no sheet opens nothing. Otherwise the screen lives on the stack for the length
// of its modal loop.
void ExportScreen::open(QWidget *owner, const QString &archivePath)
{
    const SheetWriter::Sheet *sheet = SheetExport::forArchive(archivePath);
    if (!sheet)
        return;
    ExportScreen screen(*sheet, archivePath, owner);
    screen.exec();
}

bool ExportScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The grid entered by the keyboard starts on its first row, highlighted.
    if (watched == m_grid && event->type() == QEvent::FocusIn && !m_grid->currentIndex().isValid()
        && m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 1));
    // The hint of the command under the mouse; the grid and the background empty the line.
    if (event->type() == QEvent::Enter) {
        // Widgets without a hint, such as the grid's viewport or the dialog itself, give an
        // invalid variant, which empties the line.
        const QVariant hint = watched->property("hint");
        m_info->setText(hint.isValid() ? hint.toString() : QString());
    }
    // Nothing is filtered out: every event still reaches its widget.
    return QDialog::eventFilter(watched, event);
}

void ExportScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show that the window system sends on its own, such as on restoring a minimized window,
    // neither re-centres the dialog nor reads the archive again.
    if (event->spontaneous())
        return;
    DialogFrame::centre(this);
    fill();
    // The dialog opens with its focus in sight, on the command it is for.
    if (QWidget *save = findChild<QWidget *>(QStringLiteral("cmdEsporta"))) {
        Keyboard::focusByKeyboard(save);
        save->setFocus(Qt::TabFocusReason);
    }
}

void ExportScreen::fill()
{
    // The grid is moved into a member so that the pointer the model keeps stays valid for as long
    // as the screen lives.
    SheetWriter::Reading reading = BusyCursor::during([this] { return SheetWriter::read(m_sheet, m_archivePath); });
    m_cells = std::move(reading.grid);
    m_model->setGrid(&m_cells);
    // What could be read stays in the grid; the user is told that the rest could not.
    if (!reading.readOk)
        QTimer::singleShot(0, this, [this] { Dialogs::error(this, Dialogs::archiveAccessText()); });
}

void ExportScreen::exportFile()
{
    // If the user declines, nothing is written.
    if (!Dialogs::question(this, SheetWriter::exportQuestion()))
        return;
    // The target is fixed: the sheet's fileName in the program folder, with no file dialog.
    const QString path = ProgramFolder::file(m_sheet.fileName);
    // The worksheet is built from the cells already read into the grid, not from a fresh read of
    // the archive. A failed write shows the sheet's failure notice and stops.
    if (!BusyCursor::during([&] { return SheetWriter::writeFile(path, SheetWriter::document(m_sheet, m_cells)); })) {
        Dialogs::notice(this, SheetWriter::failureNotice());
        return;
    }
    if (Dialogs::question(this, SheetWriter::doneQuestion()))
        Desktop::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

// Reads the archive again through FullExport, so nothing here depends on m_cells.
void ExportScreen::exportEveryField()
{
    QString path = ProgramFolder::file(FullExport::suggestedName(m_sheet));
    // Cancelling the file chooser ends the command. If the user accepts, path holds the chosen
    // name.
    if (!Documents::chooseFileToWrite(this, FullExport::buttonText(), path,
                                      QStringLiteral("File CSV (*.csv);;Cartella di lavoro XLSX (*.xlsx)")))
        return;
    // Written as the chosen file's type says: XLSX for ".xlsx", CSV otherwise.
    if (!FullExport::isXlsx(path) && !path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QLatin1String(".csv");
    // The result is checked in order: a failed read is reported first, because then the file was
    // neither complete nor kept.
    const SheetWriter::Export done = BusyCursor::during([&] { return FullExport::write(m_sheet, m_archivePath, path); });
    if (!done.readOk) {
        Dialogs::error(this, Dialogs::archiveAccessText());
        return;
    }
    if (!done.written) {
        // The message names the file in native separators and appends the writer's own error text.
        Dialogs::notice(this, QStringLiteral("Attenzione: non è stato possibile scrivere il file \"%1\" (%2).\n\r\n\r"
                                             "Accertarsi che il file non sia già aperto in un'altra applicazione e che "
                                             "la cartella sia scrivibile.")
                                  .arg(QDir::toNativeSeparators(path), done.error));
        return;
    }
    // The folder is remembered only after a successful write, so later choosers can start from it.
    Documents::remember(QFileInfo(path).absolutePath());
    // The count shown is the number of rows that were streamed out, taken from done.rows.
    if (Dialogs::question(this, QStringLiteral("Tutti i campi delle %1 schede in archivio sono stati esportati nel file "
                                               "\"%2\".\r\n\r\nSi vuole aprire il file?")
                                    .arg(done.rows)
                                    .arg(QDir::toNativeSeparators(path))))
        Documents::open(this, path);
}
