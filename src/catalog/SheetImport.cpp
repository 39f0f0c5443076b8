/*
 * Imports the rows of a worksheet into the workers archive, the projects archive or a year's work
 * log, in two steps. check reads the sheet once. The first non-empty row gives the titles, a
 * Mapping ties each column to a field (guessed, or read from a saved file), and each later row is
 * converted and held to the card screen's Save checks. Each accepted row becomes a Plan write:
 * either a new card, or an update of the card that shares its key. Every problem is recorded with
 * its row. Planned cards are kept packed as runs of literal bytes and zeros. write then backs up
 * the data folder, appends the new cards and overwrites a stored card only where its bytes still
 * match what check read; report and notice put plan and outcome into words.
 */
#include "catalog/SheetImport.h"

#include "archive/ArchiveFile.h"
#include "archive/Cp1252.h"
#include "archive/Record.h"
#include "catalog/FieldCaptions.h"
#include "checks/CodFiscCheck.h"
#include "checks/IbanCheck.h"
#include "checks/PartitaIvaCheck.h"
#include "framework/Clock.h"
#include "framework/FileReplacement.h"
#include "framework/Routines.h"
#include "output/FullExport.h"
#include "output/SheetExport.h"
#include "projects/ProjectFind.h"
#include "projects/ProjectRecord.h"
#include "settings/Backup.h"
#include "settings/ProgramFolder.h"
#include "workers/WorkerRecord.h"
#include "worklog/WorkComputations.h"
#include "worklog/WorkRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace SheetImport {

namespace {

// Rows between two calls of the progress callback.
constexpr int ProgressRows = 1000;

// These are the kind names that ArchiveKind::name is compared with to choose keys, export sheets,
// defaults and the time and check-box fields.
const QString Workers = QStringLiteral("lavoratori");
const QString Projects = QStringLiteral("progetti");
const QString Works = QStringLiteral("lavori");

// A title as compared: letters and digits only, without accents, in lower case.
QString folded(const QString &title)
{
    // Form KD splits an accented letter into its base letter plus a combining mark. The marks are
    // neither letters nor digits, so they are dropped: "Città" gives "citta", and "Cod. Fisc."
    // gives "codfisc".
    const QString decomposed = title.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.isLetterOrNumber())
            out += c.toCaseFolded();
    return out;
}

const FieldValues::Rule *ruleOf(const ArchiveKind &kind, const QString &field)
{
    // A kind with no rules, or a field with no rule, gives nullptr. convert treats nullptr as
    // plain text.
    if (!kind.values)
        return nullptr;
    for (const FieldValues::Rule &r : *kind.values)
        if (field == QLatin1String(r.field))
            return &r;
    return nullptr;
}

bool hasJoinedName(const ArchiveKind &kind)
{
    // The joined "Cognome e nome" choice is offered, and accepted from a mapping file, only when
    // the layout has both fields.
    return kind.layout && kind.layout->indexOf(QStringLiteral("Cognome")) >= 0
           && kind.layout->indexOf(QStringLiteral("Nome")) >= 0;
}

// The characters a field holds: a field kept with its closing zero may fill that byte too.
int capacity(const RecordLayout::Field &f)
{
    return f.kind == FieldKind::ZText ? f.width + 1 : f.width;
}

// The field that identifies a card already stored, where the archive has one.
QString keyField(const ArchiveKind &kind)
{
    // Only workers and projects have a key. Every row of a work log becomes a new card and is
    // never counted as a duplicate.
    if (kind.name == Workers)
        return QStringLiteral("CodFisc");
    if (kind.name == Projects)
        return QStringLiteral("Codice");
    return QString();
}

QString keyOf(const QString &value)
{
    // Trimmed and with A-Z upper-cased, so " abc" and "ABC" name the same card. Both the stored
    // cards and the sheet's rows go through this.
    return Routines::upperAZ(Routines::trimmed(value));
}

// A number as the sheet shows it, never in exponent form, with a decimal comma.
QString numberText(double value)
{
    // Fifteen significant digits, as spreadsheets show and compute them: 0.1 + 0.2 is 0,3.
    QString s = QString::number(value, 'g', 15);
    // Very large or very small values come out in exponent form with 'g'. The shortest fixed form
    // writes every digit instead: 1e21 becomes a 1 followed by 21 zeros.
    if (s.contains(QLatin1Char('e')))
        s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString quoted(const QString &text)
{
    // Values and names are quoted between guillemets in every message.
    return QStringLiteral("\u00ab%1\u00bb").arg(text);
}

// A Value with an empty error is accepted. An error means text is not used, and a warning is only
// reported.
struct Value {
    QString text;
    QString error;     // the row is refused
    QString warning;   // the row may go in
};

// "1234,5" with at least two and at most `decimals` decimals, worked on the digits so that
// no cent is lost on the way.
Value amount(const QString &reading, int decimals)
{
    // An optional sign, whole digits and an optional comma with decimals. The test just below also
    // requires at least one digit on either side of the comma, so "," and "-" are refused.
    static const QRegularExpression shape(QStringLiteral("^([+-]?)([0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(reading);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return {{}, QStringLiteral("importo non valido %1").arg(quoted(reading)), {}};
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    // Trailing zeros are dropped only beyond two decimals before the count is checked. With
    // decimals 2, "12,500" becomes "12,50" and passes, while "1,234" is refused. The limit is
    // never below two.
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > qMax(decimals, 2))
        return {{}, QStringLiteral("importo con troppi decimali %1 (al massimo %2)").arg(quoted(reading)).arg(qMax(decimals, 2)), {}};
    while (fraction.size() < 2)
        fraction += QLatin1Char('0');
    // Leading zeros go, but one digit is kept. For example "-007,1" becomes "-7,10", and ",5"
    // becomes "0,50".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // The minus sign is kept only when the amount is not zero, so "-0,00" becomes "0,00". The
    // fraction counts as zero when every character is '0'.
    const bool negative = m.captured(1) == QLatin1String("-") && (whole != QLatin1String("0") || fraction.count(QLatin1Char('0')) != fraction.size());
    return {(negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + fraction, {}, {}};
}

// A line break as the card's boxes store it, CR LF: spreadsheets keep a lone LF in a cell.
QString lineBreaks(const QString &text)
{
    // Only an LF without a CR before it gains one: "a\nb" becomes "a\r\nb", while "a\r\nb" and a
    // lone CR stay as they are.
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += text.at(i);
    }
    return out;
}

// A time of day as the work card keeps it, "hh:mm": from "8:30", "08.30" or "08:30:00", or
// from a time cell (a fraction of a day).
Value timeOfDay(const SheetFile::Cell &cell)
{
    // A number in [0, 1) is read as a fraction of a day. For example 0.3541667 × 1440 rounds to
    // 510 minutes, giving "08:30". A fraction that rounds up to 1440 falls through to the text
    // form, whose comma fails the pattern.
    if (cell.kind == SheetFile::Cell::Kind::Number && cell.number >= 0 && cell.number < 1) {
        const int minutes = qRound(cell.number * 24 * 60);
        if (minutes < 24 * 60)
            return {QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')), {}, {}};
    }
    const QString t = Routines::trimmed(cellText(cell));
    if (t.isEmpty())
        return {t, {}, {}};
    // Seconds are accepted only when they are ":00", so "8:30:15" is refused. The hour is padded
    // on the next line: "8.30" becomes "08:30".
    static const QRegularExpression time(QStringLiteral("^([0-9]{1,2})[:.]([0-9]{2})(?::00)?$"));
    const QRegularExpressionMatch m = time.match(t);
    if (!m.hasMatch() || m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59)
        return {{}, QStringLiteral("orario non valido %1").arg(quoted(t)), {}};
    return {m.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') + m.captured(2), {}, {}};
}

// A check box's mark as the card stores it; a sheet may say it in other words ("si", "x",
// "vero", 1).
Value tickMark(const SheetFile::Cell &cell, const QString &ticked, const QString &cleared)
{
    // The mark is compared after folding, so "Sì", "SI" and "si" all match "si". An empty cell
    // leaves the box empty rather than cleared.
    const QString t = Routines::trimmed(cellText(cell));
    const QString f = folded(t);
    static const QStringList yes = {QStringLiteral("si"), QStringLiteral("s"), QStringLiteral("x"), QStringLiteral("vero"),
                                    QStringLiteral("1")};
    static const QStringList no = {QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("falso"), QStringLiteral("0")};
    if (t.isEmpty())
        return {t, {}, {}};
    if (yes.contains(f))
        return {ticked, {}, {}};
    if (no.contains(f))
        return {cleared, {}, {}};
    return {{}, QStringLiteral("valore non valido %1: si accetta Sì o No").arg(quoted(t)), {}};
}

// The value a cell gives a field of this kind, as the card would store it.
Value convert(const SheetFile::Cell &cell, const FieldValues::Rule *rule)
{
    using K = FieldValues::Kind;
    // A field without a rule is text. Text keeps its blanks here, with only the line breaks
    // changed; put trims it later unless the field keeps a closing zero.
    const K kind = rule ? rule->kind : K::Text;
    // A text cell's own text is used. Numbers and dates go through cellText.
    const QString text = cell.kind == SheetFile::Cell::Kind::Text ? cell.text : cellText(cell);
    if (kind == K::Text)
        return {lineBreaks(text), {}, {}};
    // For every kind other than text, a cell that is blank after trimming gives an empty value
    // with no error.
    const QString t = Routines::trimmed(text);
    if (t.isEmpty())
        return {QString(), {}, {}};
    switch (kind) {
    case K::Text:
        return {text, {}, {}};
    case K::Date: {
        // A date cell is taken as it is. An ISO text must also be a real calendar date, so
        // "2024-02-30" is refused. Any other text goes to parseDate. A number cell, written by
        // cellText with a comma, never matches the ISO shape and is not parsed, so it is refused.
        if (cell.kind == SheetFile::Cell::Kind::Date)
            return {Routines::dateText(cell.date), {}, {}};
        static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
        if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch()) {
            const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            if (d.isValid())
                return {Routines::dateText(d), {}, {}};
        } else if (cell.kind != SheetFile::Cell::Kind::Number) {
            if (const auto d = Routines::parseDate(t))
                return {Routines::dateText(*d), {}, {}};
        }
        return {{}, QStringLiteral("data non valida %1").arg(quoted(t)), {}};
    }
    case K::Amount:
        // A number cell is written by numberText, so 12.5 gives "12,5" and then "12,50". Text goes
        // through Routines::amountReading first.
        return amount(cell.kind == SheetFile::Cell::Kind::Number ? numberText(cell.number) : Routines::amountReading(t),
                      rule->decimals);
    case K::Hours: {
        // A single dot with no comma is taken as the decimal mark: "7.5" becomes "7,5". A text
        // with both marks keeps them and fails the shape, which also refuses signs and blanks.
        QString h = cell.kind == SheetFile::Cell::Kind::Number ? numberText(cell.number) : t;
        if (!h.contains(QLatin1Char(',')) && h.count(QLatin1Char('.')) == 1)
            h.replace(QLatin1Char('.'), QLatin1Char(','));
        static const QRegularExpression shape(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
        if (!shape.match(h).hasMatch())
            return {{}, QStringLiteral("ore non valide %1").arg(quoted(t)), {}};
        return {h, {}, {}};
    }
    case K::Digits:
        if (!Routines::isDigits(t))
            return {{}, QStringLiteral("sono ammesse solo cifre: %1").arg(quoted(t)), {}};
        return {t, {}, {}};
    case K::TimePart: {
        // The limit depends on the rule's field name: names ending in "Ore" go to 23, all others
        // to 59. One digit is padded, so "7" becomes "07". Three digits are refused even as "007".
        const int limit = QString::fromLatin1(rule->field).endsWith(QLatin1String("Ore")) ? 23 : 59;
        if (t.isEmpty())
            return {t, {}, {}};
        if (!Routines::isDigits(t) || t.size() > 2 || t.toInt() > limit)
            return {{}, QStringLiteral("orario non valido %1").arg(quoted(t)), {}};
        return {t.rightJustified(2, QLatin1Char('0')), {}, {}};
    }
    case K::Capitals: {
        // Blanks, digits and accented letters are all refused after upper-casing.
        const QString up = Routines::upperAZ(t);
        for (const QChar c : up)
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                return {{}, QStringLiteral("sono ammesse solo lettere: %1").arg(quoted(t)), {}};
        return {up, {}, {}};
    }
    // Codice fiscale failures are only warnings, and the value is kept. A row with a wrong code
    // goes in when warnings are accepted.
    case K::TaxCode: {
        const QString up = Routines::upperAZ(t);
        if (up.isEmpty())
            return {up, {}, {}};
        switch (CodFiscCheck::check(up)) {
        case CodFiscCheck::Outcome::Valid: return {up, {}, {}};
        case CodFiscCheck::Outcome::WrongLength:
            return {up, {}, QStringLiteral("il codice fiscale %1 non ha 16 caratteri").arg(quoted(up))};
        case CodFiscCheck::Outcome::Invalid:
            return {up, {}, QStringLiteral("il carattere di controllo del codice fiscale %1 non corrisponde").arg(quoted(up))};
        }
        // Reached only for an outcome outside the cases above, and keeps the value with no remark.
        return {up, {}, {}};
    }
    case K::VatNumber: {
        if (t.isEmpty())
            return {t, {}, {}};
        // As with the codice fiscale, a wrong partita IVA is a warning and the digits are kept as
        // typed.
        const PartitaIvaCheck::Result r = PartitaIvaCheck::check(t);
        if (r.outcome == PartitaIvaCheck::Outcome::Valid)
            return {t, {}, {}};
        if (r.outcome == PartitaIvaCheck::Outcome::WrongLength)
            return {t, {}, QStringLiteral("la partita IVA %1 non ha 11 cifre").arg(quoted(t))};
        return {t, {}, QStringLiteral("la cifra di controllo della partita IVA %1 non corrisponde").arg(quoted(t))};
    }
    case K::Iban: {
        // Printed IBANs come in groups of four: the card holds them without blanks.
        QString up = Routines::upperAZ(t);
        up.remove(QLatin1Char(' '));
        if (up.isEmpty())
            return {up, {}, {}};
        // As with the other codes, a failed IBAN check gives a warning only, and the value is kept
        // without blanks.
        switch (IbanCheck::check(up)) {
        case IbanCheck::Outcome::Valid: return {up, {}, {}};
        case IbanCheck::Outcome::WrongLength:
            return {up, {}, QStringLiteral("l'IBAN %1 non ha la lunghezza prevista").arg(quoted(up))};
        case IbanCheck::Outcome::Invalid:
            return {up, {}, QStringLiteral("le cifre di controllo dell'IBAN %1 non corrispondono").arg(quoted(up))};
        }
        return {up, {}, {}};
    }
    }
    return {text, {}, {}};
}

// The first character of a text that Windows-1252 has no byte for.
std::optional<QChar> unstorable(const QString &text)
{
    // Only the first character that cannot be stored is reported, even when the text has more.
    for (const QChar c : text)
        if (Cp1252::fromUnicode(c.unicode()) < 0)
            return c;
    return std::nullopt;
}

QString characterName(QChar c)
{
    // The code point is shown as at least four upper-case hex digits. For example 'ő' gives «ő»
    // (U+0151).
    return QStringLiteral("%1 (U+%2)").arg(quoted(QString(c)), QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Stored bytes that load as an empty text: codes of 32 and below only.
bool blank(QByteArrayView bytes)
{
    // An empty field counts as blank too. The required-field check relies on this over the bytes
    // the card would store.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

bool emptyRow(const SheetFile::Row &row)
{
    // A row with only empty cells, or text cells of blanks and control characters, is skipped both
    // as the title row and as data. Any number or date cell, even 0, makes the row count.
    for (const SheetFile::Cell &c : row) {
        if (c.kind == SheetFile::Cell::Kind::Empty)
            continue;
        if (c.kind != SheetFile::Cell::Kind::Text)
            return false;
        for (const QChar ch : c.text)
            if (ch.unicode() > 32)
                return false;
    }
    return true;
}

QString mappingFolder(const ArchiveKind &kind)
{
    // Saved mappings are kept apart for each kind, under the program folder rather than the data
    // folder.
    return ProgramFolder::path() + QStringLiteral("Importazioni/") + kind.name + QLatin1Char('/');
}

// A mapping file: "title=target" a line; "*parole del cognome*=N" where the joined name is split.
const QString SurnameWordsKey = QStringLiteral("*parole del cognome*");

// Starts from the guess, so titles that the file does not name keep the guessed field. Each line
// is trimmed, and blank lines and lines starting with '#' are ignored. The split is at the last
// '=', so a title may contain '=' but a target may not.
std::optional<Mapping> parseMapping(const QByteArray &bytes, const ArchiveKind &kind, const QStringList &titles,
                                    QString *error)
{
    const QVector<Field> all = fields(kind);
    QHash<QString, QString> byTitle;   // folded title -> target
    Mapping m = guess(kind, titles);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = Routines::trimmed(lines.at(i));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (eq < 0) {
            if (error)
                *error = QStringLiteral("riga %1 senza «=»: %2").arg(i + 1).arg(line);
            return std::nullopt;
        }
        const QString title = Routines::trimmed(line.left(eq));
        const QString target = Routines::trimmed(line.mid(eq + 1));
        // The number of surname words must be a whole number of at least 1.
        if (title == SurnameWordsKey) {
            bool ok = false;
            const int n = target.toInt(&ok);
            if (!ok || n < 1) {
                if (error)
                    *error = QStringLiteral("riga %1: numero di parole del cognome non valido: %2").arg(i + 1).arg(target);
                return std::nullopt;
            }
            m.surnameWords = n;
            continue;
        }
        QString chosen;
        // An empty target or "non importare" (compared folded) leaves chosen empty, which check
        // reads as a column that is not imported.
        bool found = target.isEmpty() || folded(target) == folded(QStringLiteral("non importare"));
        // The joined name is accepted by its identifier or its caption, and only for kinds that
        // have both name fields; otherwise the target is looked for among the fields.
        if (!found && (target == surnameAndName || folded(target) == folded(QStringLiteral("Cognome e nome")))
            && hasJoinedName(kind)) {
            chosen = surnameAndName;
            found = true;
        }
        for (const Field &f : all) {
            if (found)
                break;
            // A field is matched by its exact name or by its caption compared folded, the first
            // field in layout order winning.
            if (f.name == target || folded(f.caption) == folded(target)) {
                chosen = f.name;
                found = true;
            }
        }
        if (!found) {
            if (error)
                *error = QStringLiteral("riga %1: campo sconosciuto %2").arg(i + 1).arg(quoted(target));
            return std::nullopt;
        }
        // When two lines have the same folded title, the later one wins.
        byTitle.insert(folded(title), chosen);
    }
    // A field named for a title is taken from any column the guess gave it to.
    for (int c = 0; c < titles.size(); ++c) {
        const auto it = byTitle.constFind(folded(titles.at(c)));
        if (it == byTitle.constEnd())
            continue;
        if (!it->isEmpty())
            for (QString &other : m.columns)
                if (other == *it)
                    other = noColumn;
        m.columns[c] = *it;
    }
    return m;
}

QString dataFolderOf(const QString &archivePath)
{
    // Gives the archive's folder with exactly one trailing '/', which is the form passed to Backup
    // and shown in notice.
    const QString dir = QFileInfo(archivePath).absolutePath();
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Prepared cards are mostly the zeros after each field's text: kept as runs, each a count of
// literal bytes, the bytes, then a count of zeros. A count takes one byte below 128, two
// otherwise (the low seven bits with the top bit set, then the rest).
constexpr qsizetype LongestRun = 0x7FFF;

void appendCount(QByteArray &out, qsizetype n)
{
    // For example 300 is written as 0xAC (0x80 | 44) followed by 2, and takeCount reads it back as
    // 44 | (2 << 7) = 300.
    if (n < 0x80) {
        out.append(char(n));
        return;
    }
    out.append(char(0x80 | (n & 0x7F)));
    out.append(char(n >> 7));
}

// Moves i past one or two bytes, following the top bit of the first byte.
int takeCount(const unsigned char *p, qsizetype &i)
{
    const int first = p[i++];
    if (first < 0x80)
        return first;
    return (first & 0x7F) | (p[i++] << 7);
}

// Each pass writes a literal count, those bytes and a zero count, even when a count is 0. For
// example "ab\0\0\0c" packs as 2 'a' 'b' 3, then 1 'c' 0. Each pass uses up at least one byte,
// because the literal run stops only where a zero run starts.
QByteArray pack(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() / 4);
    const char *p = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // A lone zero inside a text stays among the literal bytes.
        qsizetype literal = i;
        // A run stops at a zero followed by another zero, at the end of the bytes, or at the
        // 32767-byte cap. A zero followed by a non-zero byte stays among the literals.
        while (literal < size && literal - i < LongestRun && (p[literal] != 0 || (literal + 1 < size && p[literal + 1] != 0)))
            ++literal;
        appendCount(out, literal - i);
        out.append(p + i, literal - i);
        qsizetype zeros = literal;
        while (zeros < size && zeros - literal < LongestRun && p[zeros] == 0)
            ++zeros;
        appendCount(out, zeros - literal);
        i = zeros;
    }
    out.squeeze();
    return out;
}

// Reverses pack run by run. size only reserves room; the length comes from the counts, which for
// pack's output is the original length.
QByteArray unpack(const QByteArray &packed, int size)
{
    QByteArray out;
    out.reserve(size);
    const auto *p = reinterpret_cast<const unsigned char *>(packed.constData());
    qsizetype i = 0;
    while (i < packed.size()) {
        const int literal = takeCount(p, i);
        out.append(packed.constData() + i, literal);
        i += literal;
        out.append(takeCount(p, i), '\0');
    }
    return out;
}

// The time a backup is named after: now, or just after the newest copy when that bears this
// second already (a copy of the same second would be taken for this one, though it holds the
// archives as they were before an earlier import).
QDateTime backupTime(const QString &dataFolder)
{
    // Now, on Clock's day, at the current time. Only the first copy in Backup::list is read, and
    // its name's first 17 characters are taken as its time.
    QDateTime when(Clock::today(), QTime::currentTime());
    const QVector<Backup::Entry> copies = Backup::list(dataFolder);
    if (!copies.isEmpty()) {
        const QDateTime newest = QDateTime::fromString(copies.first().name.left(17), QStringLiteral("yyyy-MM-dd_HHmmss"));
        // The milliseconds are dropped before comparing, since names hold whole seconds. For
        // example, at 10:15:30.400 with a copy named 10:15:30, the new copy is named 10:15:31.
        if (newest.isValid() && newest >= when.addMSecs(-when.time().msec()))
            when = newest.addSecs(1);
    }
    return when;
}

}

QByteArray recordBytes(const Plan::Write &write, int size)
{
    // Gives a planned card back at its full record size.
    return unpack(write.record, size);
}

bool hasKey(const ArchiveKind &kind)
{
    return !keyField(kind).isEmpty();
}

bool importable(const ArchiveKind &kind)
{
    // Only the three kinds with a layout and field rules are importable. fields, choices and guess
    // give empty results for any other kind, and check refuses them.
    return kind.layout && kind.values && (kind.name == Workers || kind.name == Projects || kind.name == Works);
}

// Fields come in layout order, with their kind, decimals and required flag taken from the field's
// rule when it has one.
QVector<Field> fields(const ArchiveKind &kind)
{
    QVector<Field> out;
    if (!importable(kind))
        return out;
    for (const RecordLayout::Field &f : kind.layout->fields()) {
        Field field{f.name, FieldCaptions::of(kind.name, f.name), capacity(f)};
        if (const FieldValues::Rule *r = ruleOf(kind, f.name)) {
            field.kind = r->kind;
            field.decimals = r->decimals;
            field.required = r->required;
        }
        out.push_back(field);
    }
    return out;
}

QVector<Choice> choices(const ArchiveKind &kind)
{
    QVector<Choice> out;
    if (!importable(kind))
        return out;
    // The "not imported" choice comes first, then every field by caption, then the joined name
    // where the kind has one.
    out.push_back({noColumn, QStringLiteral("non importare")});
    for (const Field &f : fields(kind))
        out.push_back({f.name, f.caption});
    if (hasJoinedName(kind))
        out.push_back({surnameAndName, QStringLiteral("Cognome e nome")});
    return out;
}

// Every column starts unmapped, so titles that match nothing stay unmapped.
Mapping guess(const ArchiveKind &kind, const QStringList &titles)
{
    Mapping m;
    m.columns = QStringList(titles.size(), noColumn);
    if (!importable(kind))
        return m;
    // Every title a field goes by, the first source to name a title keeping it: the card's
    // captions (as the sheet of every field titles them), the field names, the worksheet's
    // headings.
    QHash<QString, QString> known;
    // The first source to give a folded title keeps it, and titles that fold to nothing are
    // ignored.
    const auto add = [&known](const QString &title, const QString &target) {
        const QString f = folded(title);
        if (!f.isEmpty() && !known.contains(f))
            known.insert(f, target);
    };
    const QVector<Field> all = fields(kind);
    // Any importable kind other than workers or projects is the work log and uses its export
    // sheet.
    const SheetWriter::Sheet *sheet = kind.name == Workers    ? &SheetExport::workers()
                                      : kind.name == Projects ? &SheetExport::projects()
                                                              : &SheetExport::workLog();
    const QStringList full = FullExport::titles(*sheet);
    // The i-th title of the full export is taken to name the i-th field of the layout, so a sheet
    // exported in full maps back column by column.
    for (int i = 0; i < full.size() && i < all.size(); ++i)
        add(full.at(i), all.at(i).name);
    for (const Field &f : all)
        add(f.caption, f.name);
    for (const Field &f : all)
        add(f.name, f.name);
    // An export column built from a single field gives its heading to that field. One built from
    // exactly Cognome then Nome gives its heading to the joined name. Other columns add nothing.
    for (const SheetWriter::Column &c : sheet->columns) {
        QStringList named;
        for (const SheetWriter::Piece &p : c.pieces)
            if (p.field)
                named << QString::fromLatin1(p.field);
        if (named.size() == 1)
            add(c.heading, named.first());
        else if (named == QStringList{QStringLiteral("Cognome"), QStringLiteral("Nome")})
            add(c.heading, surnameAndName);
    }
    add(QStringLiteral("Cognome e nome"), surnameAndName);
    QSet<QString> taken;
    // Each target goes to the first column that names it. The joined name and its two parts
    // exclude each other: with titles "Cognome" and "Cognome e nome", only the first column is
    // mapped.
    for (int c = 0; c < titles.size(); ++c) {
        const QString target = known.value(folded(titles.at(c)));
        if (target.isEmpty() || taken.contains(target))
            continue;
        const bool joinedClash = target == surnameAndName
                                     ? taken.contains(QStringLiteral("Cognome")) || taken.contains(QStringLiteral("Nome"))
                                     : (target == QLatin1String("Cognome") || target == QLatin1String("Nome")) && taken.contains(surnameAndName);
        if (joinedClash)
            continue;
        taken.insert(target);
        m.columns[c] = target;
    }
    return m;
}

std::pair<QString, QString> splitName(const QString &joined, int surnameWords)
{
    // Runs of blanks become one, and the count is clamped to the number of words. "De Rossi Mario"
    // with 2 gives ("De Rossi", "Mario"). A count of 0 puts every word in the name; a count larger
    // than the words puts them all in the surname.
    const QStringList words = joined.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int k = qBound(0, surnameWords, int(words.size()));
    return {words.mid(0, k).join(QLatin1Char(' ')), words.mid(k).join(QLatin1Char(' '))};
}

QString cellText(const SheetFile::Cell &cell)
{
    // Numbers take numberText's decimal comma, and dates take Routines::dateText, the same forms
    // the converters accept.
    switch (cell.kind) {
    case SheetFile::Cell::Kind::Empty: return QString();
    case SheetFile::Cell::Kind::Text: return cell.text;
    case SheetFile::Cell::Kind::Number: return numberText(cell.number);
    case SheetFile::Cell::Kind::Date: return Routines::dateText(cell.date);
    }
    return QString();
}

std::optional<Preview> preview(const QString &file, int sheet, int rows, QString *error)
{
    // The file is described first; a failure there is reported through error and nothing is read.
    const std::optional<SheetFile::Source> source = SheetFile::describe(file, error);
    if (!source)
        return std::nullopt;
    Preview p;
    p.source = *source;
    p.sheet = sheet;
    bool titled = false;
    const bool read = SheetFile::read(
        file, sheet,
        [&](int number, const SheetFile::Row &row) {
            if (emptyRow(row))
                return true;
            // The first non-empty row gives the titles. When rows is 0 or less, reading stops
            // right after them.
            if (!titled) {
                for (const SheetFile::Cell &c : row)
                    p.titles << Routines::trimmed(cellText(c));
                titled = true;
                return rows > 0;
            }
            p.rows.push_back(row);
            p.rowNumbers.push_back(number);
            // Returning false stops the reading once rows data rows are held.
            return p.rows.size() < rows;
        },
        error);
    if (!read)
        return std::nullopt;
    return p;
}

QStringList savedMappings(const ArchiveKind &kind)
{
    QStringList names;
    // Only ".txt" files, listed by name without the extension. A folder that does not exist gives
    // an empty list.
    for (const QString &f : QDir(mappingFolder(kind)).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        names << QFileInfo(f).completeBaseName();
    return names;
}

bool saveMapping(const ArchiveKind &kind, const QString &name, const QStringList &titles, const Mapping &mapping,
                 QString *error)
{
    // Names that are blank, that start with a dot or that hold a path or reserved character are
    // refused, so the mapping stays a plain file in the kind's folder.
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|]"));
    if (Routines::trimmed(name).isEmpty() || name.contains(unsafe) || name.startsWith(QLatin1Char('.'))) {
        if (error)
            *error = QStringLiteral("nome non valido per una corrispondenza di colonne: %1").arg(quoted(name));
        return false;
    }
    QString text;
    // Every column is written, including unmapped ones with an empty target, which parseMapping
    // reads back as "not imported". Because parseMapping splits at the last '=', a title
    // containing '=' survives.
    for (int c = 0; c < titles.size(); ++c)
        text += titles.at(c) + QLatin1Char('=') + mapping.columns.value(c) + QLatin1Char('\n');
    text += SurnameWordsKey + QLatin1Char('=') + QString::number(mapping.surnameWords) + QLatin1Char('\n');
    if (!QDir().mkpath(mappingFolder(kind))) {
        if (error)
            *error = QStringLiteral("impossibile creare la cartella %1").arg(QDir::toNativeSeparators(mappingFolder(kind)));
        return false;
    }
    // The file name uses the trimmed name. The text reaches the file only when open, write and
    // commit all succeed.
    FileReplacement out(mappingFolder(kind) + Routines::trimmed(name) + QStringLiteral(".txt"));
    if (!out.open() || !out.write(text.toUtf8()) || !out.commit()) {
        if (error)
            *error = QStringLiteral("impossibile scrivere la corrispondenza di colonne %1").arg(quoted(name));
        return false;
    }
    return true;
}

std::optional<Mapping> loadMapping(const ArchiveKind &kind, const QString &name, const QStringList &titles, QString *error)
{
    return readMappingFile(mappingFolder(kind) + name + QStringLiteral(".txt"), kind, titles, error);
}

std::optional<Mapping> readMappingFile(const QString &path, const ArchiveKind &kind, const QStringList &titles,
                                       QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("impossibile leggere %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return std::nullopt;
    }
    // The path is put in front of any parsing error, so the message names the file as well as the
    // line.
    const std::optional<Mapping> m = parseMapping(f.readAll(), kind, titles, error);
    if (!m && error)
        *error = QDir::toNativeSeparators(path) + QStringLiteral(", ") + *error;
    return m;
}

std::optional<Plan> check(const QString &archivePath, const QString &file, int sheet, const Mapping &mapping,
                          const Options &options, const Progress &progress, QString *error)
{
    // Wraps a fixed mapping as a MappingFor that ignores the titles, so both overloads share one
    // reading of the sheet.
    return check(
        archivePath, file, sheet, [&mapping](const QStringList &, QString *) { return mapping; }, options, progress, error);
}

std::optional<Plan> check(const QString &archivePath, const QString &file, int sheet, const MappingFor &mappingFor,
                          const Options &options, const Progress &progress, QString *error)
{
    // Sets error, when one is given, and returns no plan.
    const auto failed = [error](const QString &why) -> std::optional<Plan> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const ArchiveKind kind = ArchiveKinds::forFile(archivePath);
    if (!importable(kind))
        return failed(QStringLiteral("Non si possono importare schede in %1: solo l'anagrafica dei lavoratori, "
                                     "i progetti e i lavori di un anno.")
                          .arg(QFileInfo(archivePath).fileName()));
    const RecordLayout &layout = *kind.layout;
    Plan plan;
    plan.archivePath = archivePath;
    plan.kind = kind;

    // The cards already stored, by their key: the first card of each.
    const QString key = keyField(kind);
    // Works have no key, so keyIndex is -1 and the stored cards are never scanned.
    const int keyIndex = key.isEmpty() ? -1 : layout.indexOf(key);
    QHash<QString, qint64> stored;
    const bool exists = QFileInfo::exists(archivePath);
    ArchiveFile archive(archivePath, layout.size());
    // Only the first card of each key is remembered, and blank keys are ignored. The archive is
    // then opened for reading so that Update can fetch stored cards. A missing archive has no
    // stored cards, so readRecord is never needed.
    if (exists && keyIndex >= 0) {
        const RecordLayout::Field &kf = layout.field(keyIndex);
        const bool scanned = archive.scan([&](qint64 n, const char *record) {
            const QString k = keyOf(Record::load(kf, record));
            if (!k.isEmpty() && !stored.contains(k))
                stored.insert(k, n);
            return true;
        });
        if (!scanned)
            return failed(QStringLiteral("L'archivio %1 non si può leggere: %2").arg(QFileInfo(archivePath).fileName(), archive.errorText()));
        if (!archive.openForReading())
            return failed(QStringLiteral("L'archivio %1 non si può leggere: %2").arg(QFileInfo(archivePath).fileName(), archive.errorText()));
    }

    // A column with no Target is not imported. A Target left at its defaults, with field -1,
    // stands for the joined name.
    struct Target {
        int field = -1;   // index in the layout, -1: the joined name
        const FieldValues::Rule *rule = nullptr;
        int width = 0;
        bool zero = false;   // kept with a closing zero: not trimmed
        bool time = false;   // a time of day kept whole ("08:30")
        bool tick = false;   // a check box's mark, "Sì" or "No"
    };
    QVector<std::optional<Target>> targets;
    QStringList titles;
    struct Planned {
        int write;   // index in plan.writes
        int row;     // the row that brought the card first
    };
    QHash<QString, Planned> planned;   // by key
    // Indices of the fields the rules mark required, checked against the finished card.
    QVector<int> required;
    for (const FieldValues::Rule &r : *kind.values)
        if (r.required)
            required.push_back(layout.indexOf(QLatin1String(r.field)));
    Mapping &mapping = plan.mapping;
    QSet<int> mapped;
    // Filled once from the title row: the new-card defaults of the fields that no column feeds, so
    // a column always overrides them.
    QVector<std::pair<int, QString>> startValues;   // a new card's, for the fields without a column
    const auto titleOf = [&](int column) { return column < titles.size() ? titles.at(column) : QString(); };
    const auto captionOf = [&](int field) { return FieldCaptions::of(kind.name, layout.field(field).name); };
    // Where a field's column is in the file, for naming it in the report.
    const auto columnTitleOf = [&](int field) {
        if (field < 0)
            return QString();
        for (int c = 0; c < targets.size(); ++c)
            if (targets.at(c) && targets.at(c)->field == field)
                return titleOf(c);
        return captionOf(field);
    };

    QString readError;
    bool cancelled = false;
    bool titled = false;
    int sinceProgress = 0;
    QVector<Problem> rowProblems;
    const bool read = SheetFile::read(
        file, sheet,
        [&](int number, const SheetFile::Row &row) {
            // Empty rows are skipped anywhere in the sheet. They are not counted, and the title
            // row is the first non-empty one.
            if (emptyRow(row))
                return true;
            if (!titled) {
                titled = true;
                for (const SheetFile::Cell &c : row)
                    titles << Routines::trimmed(cellText(c));
                plan.titles = titles;
                // A mapping that cannot be had leaves its reason in readError and stops the
                // reading.
                const std::optional<Mapping> chosen = mappingFor(titles, &readError);
                if (!chosen)
                    return false;
                mapping = *chosen;
                if (std::all_of(mapping.columns.cbegin(), mapping.columns.cend(), [](const QString &c) { return c.isEmpty(); })) {
                    readError = QStringLiteral("Nessuna colonna del file è abbinata a un campo della scheda.");
                    return false;
                }
                // mapped holds every field fed by some column; the joined name counts as feeding
                // both Cognome and Nome.
                for (const QString &c : mapping.columns)
                    if (const int i = layout.indexOf(c); i >= 0)
                        mapped.insert(i);
                if (mapping.columns.contains(surnameAndName)) {
                    mapped.insert(layout.indexOf(QStringLiteral("Cognome")));
                    mapped.insert(layout.indexOf(QStringLiteral("Nome")));
                }
                const QDate today = Clock::today();
                const auto defaults = kind.name == Workers    ? WorkerRecord::defaults(today)
                                      : kind.name == Projects ? ProjectRecord::defaults(today)
                                                              : WorkRecord::defaults(today);
                for (const auto &[field, text] : defaults)
                    if (const int i = layout.indexOf(QLatin1String(field)); i >= 0 && !mapped.contains(i))
                        startValues.push_back({i, text});
                targets.resize(mapping.columns.size());
                // Targets are built once, column by column. Mapping names that are not in the
                // layout are skipped like unmapped columns.
                for (int c = 0; c < mapping.columns.size(); ++c) {
                    const QString &name = mapping.columns.at(c);
                    if (name.isEmpty())
                        continue;
                    if (name == surnameAndName) {
                        targets[c] = Target{};
                        continue;
                    }
                    const int i = layout.indexOf(name);
                    if (i < 0)
                        continue;
                    const RecordLayout::Field &f = layout.field(i);
                    const bool time = kind.name == Works && (name == QLatin1String("OraInizio") || name == QLatin1String("OraFine"));
                    const bool tick = (kind.name == Works && name == QLatin1String("Incompleto"))
                                      || (kind.name == Projects && name == QLatin1String("Terminato"));
                    targets[c] = Target{i, ruleOf(kind, name), capacity(f), f.kind == FieldKind::ZText, time, tick};
                }
                return true;
            }
            // Progress is called every 1000 rows with no total yet. A false return cancels the
            // reading.
            if (++sinceProgress >= ProgressRows) {
                sinceProgress = 0;
                if (progress && !progress(plan.rows, 0)) {
                    cancelled = true;
                    return false;
                }
            }
            ++plan.rows;
            // Problems are gathered per row and added to the plan only after the Save checks, so
            // each row's messages stay together.
            rowProblems.clear();
            const auto problem = [&](const QString &column, Problem::Severity s, const QString &text) {
                rowProblems.push_back({number, column, s, text});
            };
            // The values of the row's mapped columns, field by field.
            QVector<std::pair<int, QString>> values;
            values.reserve(targets.size() + 1);
            // A ZText field keeps its blanks; other fields are trimmed. A character that cannot be
            // stored, or a value longer than the field's capacity, refuses the row without setting
            // the field. For example, 17 characters into a capacity of 16 is refused.
            const auto put = [&](int field, const QString &text, const QString &column, int width, bool zero) {
                const QString stored = zero ? text : Routines::trimmed(text);
                if (const auto c = unstorable(stored)) {
                    problem(column, Problem::Severity::Error,
                            QStringLiteral("il carattere %1 non si può archiviare").arg(characterName(*c)));
                    return;
                }
                if (stored.size() > width) {
                    problem(column, Problem::Severity::Error,
                            QStringLiteral("il valore ha %1 caratteri, il campo ne contiene al massimo %2")
                                .arg(stored.size())
                                .arg(width));
                    return;
                }
                values.push_back({field, stored});
            };
            for (int c = 0; c < targets.size(); ++c) {
                if (!targets.at(c))
                    continue;
                const Target &t = *targets.at(c);
                const SheetFile::Cell empty;
                // A row shorter than the title row reads its missing cells as empty.
                const SheetFile::Cell &cell = c < row.size() ? row.at(c) : empty;
                // Both parts are split from one cell and reported under that cell's column title.
                if (t.field < 0) {
                    const auto [surname, name] = splitName(cellText(cell), mapping.surnameWords);
                    const int si = layout.indexOf(QStringLiteral("Cognome"));
                    const int ni = layout.indexOf(QStringLiteral("Nome"));
                    put(si, surname, titleOf(c), capacity(layout.field(si)), layout.field(si).kind == FieldKind::ZText);
                    put(ni, name, titleOf(c), capacity(layout.field(ni)), layout.field(ni).kind == FieldKind::ZText);
                    continue;
                }
                // Time and check-box fields have their own readers; every other field goes through
                // its rule's converter.
                const Value v = t.time ? timeOfDay(cell) : t.tick ? (kind.name == Works ? tickMark(cell, WorkRecord::IncompletoSi, WorkRecord::IncompletoNo) : tickMark(cell, ProjectFind::TerminatoSi, ProjectFind::TerminatoNo))
                                                                  : convert(cell, t.rule);
                if (!v.error.isEmpty()) {
                    problem(titleOf(c), Problem::Severity::Error, v.error);
                    continue;
                }
                if (!v.warning.isEmpty())
                    problem(titleOf(c), Problem::Severity::Warning, v.warning);
                put(t.field, v.text, titleOf(c), t.width, t.zero);
            }
            // Any error refuses the row, and so does any warning when warnings are not accepted.
            bool refused = false;
            for (const Problem &p : std::as_const(rowProblems))
                if (p.severity == Problem::Severity::Error || !options.acceptWarnings)
                    refused = true;

            // The card: a new one, or the stored (or planned) one it updates.
            QString k;
            // The key comes only from the sheet's value. A row whose key column is unmapped, empty
            // or refused by put has no key and becomes a new card.
            if (keyIndex >= 0)
                for (const auto &[field, text] : values)
                    if (field == keyIndex)
                        k = keyOf(text);
            int plannedIndex = -1;
            qint64 storedCard = 0;
            int firstRow = 0;
            // A key already planned from an earlier row of the file takes precedence as the source
            // of the card. The stored card number is still looked up, so either one marks the row
            // as a duplicate.
            if (!k.isEmpty()) {
                if (const auto it = planned.constFind(k); it != planned.constEnd()) {
                    plannedIndex = it->write;
                    firstRow = it->row;
                }
                storedCard = stored.value(k, 0);
            }
            const bool duplicate = plannedIndex >= 0 || storedCard > 0;
            Record record(layout);
            QByteArray expected;
            // Update starts from the earlier planned card or from the stored card. The stored
            // bytes are also kept in expected, so that write can tell whether the card changed
            // meanwhile. In every other case, including refused rows, the card starts from the
            // new-card defaults.
            if (!refused && duplicate && options.duplicates == Duplicates::Update) {
                if (plannedIndex >= 0) {
                    record.bytes() = unpack(plan.writes.at(plannedIndex).record, layout.size());
                } else if (!archive.readRecord(storedCard, expected)) {
                    readError = QStringLiteral("L'archivio %1 non si può leggere: %2").arg(QFileInfo(archivePath).fileName(), archive.errorText());
                    return false;
                } else {
                    record.bytes() = expected;
                }
            } else {
                // A new card: what the file does not give starts as on a new card.
                for (const auto &[field, text] : std::as_const(startValues))
                    record.set(field, text);
            }
            // The sheet's values go over the starting card, so fields without a column keep their
            // stored or default text.
            for (const auto &[field, text] : values)
                record.set(field, text);
            // The card's order of hours: a time joined from its two boxes, or parted into them.
            if (kind.name == Works) {
                // If only the whole time is mapped, it is split into hour and minute boxes and
                // rebuilt by timeText. If only the boxes are mapped, the whole time is built from
                // them, and an hour without minutes gets "00". If both are mapped, or neither,
                // nothing changes.
                const auto joinTime = [&](const char *hours, const char *minutes, const char *joined) {
                    const int h = layout.indexOf(QLatin1String(hours)), m = layout.indexOf(QLatin1String(minutes));
                    const int j = layout.indexOf(QLatin1String(joined));
                    if (mapped.contains(j) && !mapped.contains(h) && !mapped.contains(m)) {
                        // "8:30" or "08.30" from a sheet that keeps the time whole.
                        static const QRegularExpression time(QStringLiteral("^([0-9]{1,2})[:.]([0-9]{2})$"));
                        const QString t = Routines::trimmed(record.get(j));
                        if (t.isEmpty())
                            return;
                        const QRegularExpressionMatch match = time.match(t);
                        if (!match.hasMatch() || match.captured(1).toInt() > 23 || match.captured(2).toInt() > 59) {
                            problem(columnTitleOf(j), Problem::Severity::Error, QStringLiteral("orario non valido %1").arg(quoted(t)));
                            refused = true;
                            return;
                        }
                        record.set(h, match.captured(1).rightJustified(2, QLatin1Char('0')));
                        record.set(m, match.captured(2));
                        record.set(j, WorkRecord::timeText(record.get(h), record.get(m)));
                        return;
                    }
                    if ((!mapped.contains(h) && !mapped.contains(m)) || mapped.contains(j))
                        return;
                    // An hour without its minutes is on the hour, as the card's boxes start.
                    if (!record.get(h).isEmpty() && record.get(m).isEmpty())
                        record.set(m, QStringLiteral("00"));
                    if (!record.get(h).isEmpty())
                        record.set(j, WorkRecord::timeText(record.get(h), record.get(m)));
                };
                joinTime("DaOre", "DaMin", "OraInizio");
                joinTime("AOre", "AMin", "OraFine");
            }

            // The card screen's Save checks, over the card as it would be stored.
            if (!refused) {
                bool missing = false;
                for (const int i : std::as_const(required)) {
                    if (blank(Record::raw(layout.field(i), record.bytes().constData()))) {
                        problem(columnTitleOf(i), Problem::Severity::Error, QStringLiteral("manca il valore, necessario per salvare la scheda"));
                        missing = refused = true;
                    }
                }
                if (!missing && kind.name == Workers
                    && !WorkerRecord::contractInOrder(record.get(QStringLiteral("Decorrenza")), record.get(QStringLiteral("Scadenza")))) {
                    problem(columnTitleOf(layout.indexOf(QStringLiteral("Scadenza"))), Problem::Severity::Error,
                            QStringLiteral("la data di scadenza del contratto è anteriore a quella di decorrenza"));
                    refused = true;
                }
                if (!missing && kind.name == Works) {
                    const WorkComputations::Card card{record.get(QStringLiteral("Data")), record.get(QStringLiteral("Cognome")), record.get(QStringLiteral("Nome")), record.get(QStringLiteral("CodFisc")), record.get(QStringLiteral("Attivita")), {record.get(QStringLiteral("DaOre")), record.get(QStringLiteral("DaMin")), record.get(QStringLiteral("AOre")), record.get(QStringLiteral("AMin"))}};
                    if (const auto refusal = WorkComputations::checkSave(card)) {
                        // Only the first line of the refusal's warning is kept, without its
                        // "Attenzione:" opening. The column is found from the refusal's focus name
                        // without its first three characters.
                        QString why = refusal->warning.section(QLatin1Char('\n'), 0, 0);
                        why.remove(QRegularExpression(QStringLiteral("^Attenzione:\\s*")));
                        problem(columnTitleOf(layout.indexOf(refusal->focus.mid(3))), Problem::Severity::Error, why);
                        refused = true;
                    }
                }
            }
            plan.problems += rowProblems;
            // A refused row is counted and plans nothing.
            if (refused) {
                ++plan.refused;
                return true;
            }
            // A skipped duplicate is a warning that names either the first row of the file that
            // has the key or the stored card.
            if (duplicate && options.duplicates == Duplicates::Skip) {
                ++plan.skipped;
                const QString where = plannedIndex >= 0 ? QStringLiteral("già nella riga %1 del file").arg(firstRow)
                                                        : QStringLiteral("già in archivio (scheda n. %1)").arg(storedCard);
                plan.problems.push_back({number, columnTitleOf(keyIndex), Problem::Severity::Warning,
                                         QStringLiteral("%1 %2: la riga non è importata").arg(quoted(k), where)});
                return true;
            }
            // A later row with the same key replaces the earlier planned card in place, and its
            // row number moves to the later row. The add and update counts stay as they were.
            if (plannedIndex >= 0) {
                plan.writes[plannedIndex].record = pack(record.bytes());
                plan.writes[plannedIndex].row = number;
                return true;
            }
            // Position 0 means a card to append. An update keeps the stored card's number and the
            // bytes read from it.
            Plan::Write w;
            w.record = pack(record.bytes());
            w.row = number;
            if (storedCard > 0) {
                w.position = storedCard;
                w.expected = expected;
                ++plan.toUpdate;
            } else {
                ++plan.toAdd;
            }
            // The index is taken before push_back, so it is this write's index.
            if (!k.isEmpty())
                planned.insert(k, {int(plan.writes.size()), number});
            plan.writes.push_back(std::move(w));
            return true;
        },
        error);
    // The sheet's own read error, set in error by SheetFile::read, is used only when cancellation
    // or a readError did not come first.
    archive.close();
    if (cancelled)
        return failed(QStringLiteral("Importazione annullata."));
    if (!readError.isEmpty())
        return failed(readError);
    if (!read)
        return std::nullopt;
    if (!titled)
        return failed(QStringLiteral("Il foglio è vuoto: non ci sono righe da importare."));
    // The last call gives the total, equal to the rows read.
    if (progress)
        progress(plan.rows, plan.rows);
    return plan;
}

QString report(const Plan &plan)
{
    QString out;
    for (const Problem &p : plan.problems) {
        out += QStringLiteral("Riga %1").arg(p.row);
        if (!p.column.isEmpty())
            out += QStringLiteral(", %1").arg(quoted(p.column));
        // Warnings are marked apart from errors in the report.
        out += p.severity == Problem::Severity::Warning ? QStringLiteral(" (avviso): ") : QStringLiteral(": ");
        out += p.text + QLatin1Char('\n');
    }
    out += QStringLiteral("Righe lette: %1. Schede da aggiungere: %2, da aggiornare: %3, già presenti e lasciate come "
                          "sono: %4, righe rifiutate: %5.\n")
               .arg(plan.rows)
               .arg(plan.toAdd)
               .arg(plan.toUpdate)
               .arg(plan.skipped)
               .arg(plan.refused);
    return out;
}

Outcome write(const Plan &plan, const Options &options)
{
    Outcome out;
    out.skipped = plan.skipped;
    out.refused = plan.refused;
    const QString name = QFileInfo(plan.archivePath).fileName();
    // Unless a partial import is allowed, one refused row is enough to write nothing.
    if (plan.refused > 0 && !options.partial) {
        out.error = QStringLiteral("%1 righe rifiutate: nessuna scheda è stata scritta in %2.").arg(plan.refused).arg(name);
        return out;
    }
    if (!plan.kind.layout) {
        out.error = QStringLiteral("Archivio sconosciuto: %1.").arg(name);
        return out;
    }
    // A plan with nothing to write succeeds with no backup.
    if (plan.writes.isEmpty()) {
        out.ok = true;
        return out;
    }
    // The archives as they were, taken as at start; a new year's archive is in no copy.
    out.created = !QFileInfo::exists(plan.archivePath);
    const Backup::Outcome backup = Backup::run(dataFolderOf(plan.archivePath), backupTime(dataFolderOf(plan.archivePath)));
    // The whole data folder is copied first. A copy that fails, or that leaves any archive out,
    // stops the import before a single card is written.
    if (backup.status == Backup::Outcome::Failed || !backup.notCopied.isEmpty()) {
        out.error = QStringLiteral("La copia di sicurezza degli archivi non è riuscita (%1): nessuna scheda è stata scritta.")
                        .arg(backup.status == Backup::Outcome::Failed ? backup.error : backup.notCopied.first().reason);
        return out;
    }
    out.backup = backup.name;
    out.folder = dataFolderOf(plan.archivePath);

    ArchiveFile file(plan.archivePath, plan.kind.layout->size());
    if (!file.openOrCreate()) {
        out.error = QStringLiteral("L'archivio %1 non si può aprire: %2. Nessuna scheda è stata scritta.").arg(name, file.errorText());
        return out;
    }
    const int size = plan.kind.layout->size();
    // All new cards are appended in one call, in plan order, and a result of 0 means the append
    // failed. Updates come afterwards.
    QVector<int> added;
    for (int i = 0; i < plan.writes.size(); ++i)
        if (plan.writes.at(i).position == 0)
            added.push_back(i);
    if (!added.isEmpty()) {
        if (file.appendRecords(added.size(), [&](qint64 i) { return unpack(plan.writes.at(added.at(i)).record, size); }) == 0) {
            out.error = QStringLiteral("Scrittura non riuscita in %1: %2. Nessuna scheda è stata aggiunta.").arg(name, file.errorText());
            file.close();
            return out;
        }
        out.added = int(added.size());
    }
    for (const Plan::Write &w : plan.writes) {
        if (w.position == 0)
            continue;
        QByteArray found;
        // A stored card is overwritten only if it still holds the bytes check read. If it changed,
        // the card is counted as refused and reported. On failure the loop stops, and the cards
        // already written stay.
        switch (file.overwriteIfUnchanged(w.position, unpack(w.record, size), w.expected, found)) {
        case ArchiveFile::Overwrite::Written: ++out.updated; break;
        case ArchiveFile::Overwrite::Changed:
            ++out.refused;
            out.problems.push_back({w.row, QString(), Problem::Severity::Error,
                                    QStringLiteral("la scheda n. %1 è stata modificata da un altro utente dopo il controllo: "
                                                   "non è stata aggiornata")
                                        .arg(w.position)});
            break;
        case ArchiveFile::Overwrite::Failed:
            out.error = QStringLiteral("Scrittura non riuscita in %1, scheda n. %2: %3.").arg(name).arg(w.position).arg(file.errorText());
            file.close();
            return out;
        }
    }
    // Every card reached the disk before its write returned: closing cannot lose any.
    file.close();
    out.ok = true;
    return out;
}

QString notice(const Outcome &outcome)
{
    // The counts are always given. Problems found during writing follow, one per line.
    QString text = outcome.ok ? QStringLiteral("Importazione completata.") : QStringLiteral("Importazione non riuscita: %1").arg(outcome.error);
    text += QStringLiteral("\nSchede aggiunte: %1, aggiornate: %2, già presenti e lasciate come erano: %3, righe rifiutate: %4.")
                .arg(outcome.added)
                .arg(outcome.updated)
                .arg(outcome.skipped)
                .arg(outcome.refused);
    for (const Problem &p : outcome.problems)
        text += QStringLiteral("\nRiga %1: %2.").arg(p.row).arg(p.text);
    // With nothing written, no way to undo is offered.
    if (outcome.added + outcome.updated == 0)
        return text;
    // The restore command names the backup taken just before writing, together with the data
    // folder it belongs to.
    if (!outcome.backup.isEmpty())
        text += QStringLiteral("\nPer annullare, ripristinare la copia di sicurezza «%1» fatta prima dell'importazione: "
                               "chiudere il programma su tutti i computer e dare il comando «veltaro-cli ripristina %1 "
                               "--cartella=\"%2\"», che rimette tutti gli archivi com'erano in quella copia.")
                    .arg(outcome.backup, QDir::toNativeSeparators(outcome.folder));
    // An archive created by this import is in no backup, so deleting it is the way to undo.
    if (outcome.created)
        text += QStringLiteral("\nL'archivio non esisteva prima dell'importazione: per annullare basta eliminarlo.");
    return text;
}

}
