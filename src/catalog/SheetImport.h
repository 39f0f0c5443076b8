#pragma once
#include "archive/FieldValues.h"
#include "archive/SheetFile.h"
#include "catalog/ArchiveKinds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// Cards brought in from a spreadsheet an office already keeps: the worker registry, a year's
// projects or a year's work log. The file's columns are matched to the card's fields, every
// value is checked with the card screens' own rules before anything is written, and only
// then, after a backup of the archive, are the new cards appended and the updated ones
// rewritten. The screen and `veltaro-cli importa` both go through here.
namespace SheetImport {

// A field a column can fill.
struct Field {
    QString name;      // the record's field name
    QString caption;   // the card's caption ("Codice fiscale"), the name where it has none
    int width = 0;     // bytes the record holds
    FieldValues::Kind kind = FieldValues::Kind::Text;
    int decimals = 0;
    bool required = false;
};

// The fields of an archive kind a column can fill, in record order; empty when the kind
// cannot be imported (only "lavoratori", "progetti" and "lavori" can).
QVector<Field> fields(const ArchiveKind &kind);
bool importable(const ArchiveKind &kind);
// Whether cards of the kind have a key that finds the stored card a row repeats (the worker's
// codice fiscale, the project's code): only then can a row update a stored card or be skipped
// as one already stored.
bool hasKey(const ArchiveKind &kind);

// What a column of the file goes to: the field name, noColumn ("non importare") or
// surnameAndName, a column such as the exports' "Cognome e nome" split into the card's
// surname and name.
inline const QString noColumn;
inline const QString surnameAndName = QStringLiteral("*cognome e nome*");

// The choices offered for a column, as the list on the screen shows them: "non importare",
// then each field's caption, then "Cognome e nome" where the card has both.
struct Choice {
    QString target;   // as in Mapping::columns
    QString text;     // what the list shows
};
QVector<Choice> choices(const ArchiveKind &kind);

struct Mapping {
    QStringList columns;    // one entry per column of the file: a field name, noColumn or surnameAndName
    int surnameWords = 1;   // where a joined name is split: the words of the surname
};

// The columns matched by their titles: the card's captions, the exports' column titles and
// the every-field export's titles, comparing without case, accents, blanks and punctuation.
// A field is given to one column only (the first whose title matches).
Mapping guess(const ArchiveKind &kind, const QStringList &titles);

// "Rossi Bianchi Maria" with surnameWords 2: {"Rossi Bianchi", "Maria"}.
std::pair<QString, QString> splitName(const QString &joined, int surnameWords);

// The first rows of a sheet, for the preview: the titles (the first row) and up to `rows`
// rows after it. nullopt, with the reason in words, when the file cannot be read.
struct Preview {
    SheetFile::Source source;
    int sheet = 0;
    QStringList titles;
    QVector<SheetFile::Row> rows;
    QVector<int> rowNumbers;   // the row number the spreadsheet shows beside each
};
std::optional<Preview> preview(const QString &file, int sheet, int rows, QString *error = nullptr);

// A cell as the preview shows it and as the check reads it as text: numbers with a decimal
// comma, dates as dd/mm/yyyy.
QString cellText(const SheetFile::Cell &cell);

// Mappings saved under a name, in the data folder, one set per archive kind; a mapping file
// given to the command line has the same form (each line "title=field name").
QStringList savedMappings(const ArchiveKind &kind);
bool saveMapping(const ArchiveKind &kind, const QString &name, const QStringList &titles, const Mapping &mapping,
                 QString *error = nullptr);
std::optional<Mapping> loadMapping(const ArchiveKind &kind, const QString &name, const QStringList &titles,
                                   QString *error = nullptr);
std::optional<Mapping> readMappingFile(const QString &path, const ArchiveKind &kind, const QStringList &titles,
                                       QString *error = nullptr);

enum class Duplicates {
    Skip,     // a card already stored, or met before in the file, is left as it is
    Update,   // the stored card takes the file's values; fields without a column keep theirs
};

struct Options {
    Duplicates duplicates = Duplicates::Skip;
    bool acceptWarnings = true;   // rows whose only problems are warnings are imported
    bool partial = false;         // write the good rows even when some rows are refused
};

// One problem of one row; warnings (a check character that does not match) let the row in
// when the user accepts them, errors refuse it.
struct Problem {
    enum class Severity {
        Warning,
        Error
    };
    int row = 0;      // the row number the spreadsheet shows
    QString column;   // the column's title, empty for the row as a whole
    Severity severity = Severity::Error;
    QString text;   // "data non valida «31/02/2024»", "il carattere «€» non si può archiviare"
};

// What the check found and what writing would do; holds the records prepared.
struct Plan {
    QString archivePath;
    ArchiveKind kind;
    int rows = 0;   // data rows read (the title row not counted; wholly empty rows neither)
    int toAdd = 0;
    int toUpdate = 0;
    int skipped = 0;             // duplicates left as they are
    int refused = 0;             // rows with errors (or warnings not accepted)
    QVector<Problem> problems;   // in row order
    struct Write {
        qint64 position = 0;   // 0: append; otherwise the stored card rewritten
        QByteArray expected;   // the stored bytes the update was computed from
        QByteArray record;     // packed, runs of zeros squeezed: recordBytes() gives the card
        int row = 0;           // the row of the file it comes from (the last, for a card updated twice)
    };
    QVector<Write> writes;
    QStringList titles;   // the file's column titles
    Mapping mapping;      // the columns as the check took them
};

// The bytes of the card a write stores (records of `size` bytes).
QByteArray recordBytes(const Plan::Write &write, int size);

// Called now and then while the file is read; returns false to stop (Cancel). `total` is 0
// while the number of rows is not known.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The mapping for a file's titles, chosen once they are read: nullopt, with the reason in
// words, stops the check.
using MappingFor = std::function<std::optional<Mapping>(const QStringList &titles, QString *error)>;
std::optional<Plan> check(const QString &archivePath, const QString &file, int sheet, const MappingFor &mappingFor,
                          const Options &options, const Progress &progress = {}, QString *error = nullptr);

// Reads the whole sheet, checks every value and prepares the cards. nullopt, with the
// reason in words, when the file or the archive cannot be read or the check was cancelled.
std::optional<Plan> check(const QString &archivePath, const QString &file, int sheet, const Mapping &mapping,
                          const Options &options, const Progress &progress = {}, QString *error = nullptr);

// The report of a check as text, a line a problem ("Riga 12, «Codice fiscale»: ..."), then
// the counts.
QString report(const Plan &plan);

struct Outcome {
    bool ok = false;
    int added = 0;
    int updated = 0;
    int skipped = 0;
    int refused = 0;
    QString backup;              // the backup taken before writing, to put back to undo
    QString folder;              // the data folder the archive and its backups are in
    QString error;               // what went wrong, in words
    bool created = false;        // the archive did not exist before: no backup holds it
    QVector<Problem> problems;   // cards changed by someone else since the check, not updated
};

// Nothing is written when the plan refused rows and options.partial is off. Otherwise a
// backup of the archive is taken, then the new cards are appended and the updated ones
// rewritten under the archive's lock, each as safely as a card save.
Outcome write(const Plan &plan, const Options &options);

// The notice after writing: how many cards were added, updated, skipped and refused, and how
// to undo (the backup to put back).
QString notice(const Outcome &outcome);

}
