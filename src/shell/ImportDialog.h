#pragma once
#include "catalog/SheetImport.h"
#include "framework/BackgroundJob.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QCheckBox;
class QComboBox;
class QElapsedTimer;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// Cards brought into an archive from a spreadsheet, one page after the other: the file, its
// columns matched to the card's fields over a preview of the first rows, the report of the
// check, then the confirmation. Nothing reaches the archive before "Importa" on the last page.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    enum Page {
        FilePage,
        ColumnsPage,
        ReportPage,
        ConfirmPage
    };

    ImportDialog(const QString &archivePath, QWidget *parent = nullptr);
    ~ImportDialog() override;

    // Shows the dialog for the archive modally; true when cards were written.
    static bool open(QWidget *owner, const QString &archivePath);

    int page() const;
    // Takes a file as Sfoglia would and, when it can be read, goes on to its columns.
    void openFile(const QString &path);
    // What the last write did (ok false until then).
    const SheetImport::Outcome &outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilePage();
    QWidget *buildColumnsPage();
    QWidget *buildReportPage();
    QWidget *buildConfirmPage();
    void goTo(int page);
    void back();
    void forward();
    void chooseFile();
    bool loadPreview(int sheet);
    void fillColumns();
    void applyMapping(const SheetImport::Mapping &mapping);
    SheetImport::Mapping mapping() const;
    void showSplit();
    void chooseSavedMapping(int index);
    void saveMapping();
    void startCheck();
    void checkDone(std::optional<SheetImport::Plan> plan, const QString &error);
    void fillReport();
    void updateButtons();
    void importNow();
    SheetImport::Options options() const;

    QString m_archivePath;
    ArchiveKind m_kind;
    QVector<SheetImport::Choice> m_choices;
    QString m_file;
    std::optional<SheetImport::Preview> m_preview;
    std::optional<SheetImport::Plan> m_plan;
    SheetImport::Outcome m_outcome;

    QStackedWidget *m_pages;
    QLineEdit *m_fileBox;
    QLabel *m_source;
    QLabel *m_sheetLabel;
    QComboBox *m_sheet;
    QComboBox *m_saved;
    QPushButton *m_browse;
    QPushButton *m_saveColumns;
    QTableWidget *m_previewTable;
    QVector<QComboBox *> m_columnBoxes;
    QLabel *m_wordsLabel;
    QSpinBox *m_words;
    QLabel *m_split;
    QRadioButton *m_skip;
    QRadioButton *m_update;
    QLabel *m_checking;
    QProgressBar *m_progress;
    QTableWidget *m_problems;
    QLabel *m_counts;
    QCheckBox *m_acceptWarnings;
    QCheckBox *m_partial;
    QLabel *m_confirm;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_import;
    QPushButton *m_cancel;

    // The check runs on a thread of its own; Annulla while it runs stops it.
    BackgroundJob m_job;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<qint64>> m_done, m_total;
    class QTimer *m_progressTimer;
    std::unique_ptr<QElapsedTimer> m_clock;
};
