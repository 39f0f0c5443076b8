/*
 * Finds every card in a data folder's archives that belongs to or names one person, and writes
 * what was found as cells, a report or JSON. resolve() builds the Person first: a normalised
 * codice fiscale, names from the given text, the worker card or a work card, and contacts and
 * identifiers from the worker card. find() then scans each archive in parts, each part with its
 * own regular expressions. It first filters records with byte needles over the looked-at fields
 * and decodes only the candidates, which it checks against the code, the name patterns and, in
 * projects, the contacts. matchers() and nameForms() describe the same forms of the name, once as
 * patterns and once as words.
 */
#include "catalog/PersonData.h"

#include "archive/ArchiveFile.h"
#include "archive/ArchiveScan.h"
#include "archive/Cp1252.h"
#include "catalog/ArchiveKinds.h"
#include "catalog/FieldCaptions.h"
#include "catalog/SearchEverywhere.h"
#include "framework/FileReplacement.h"
#include "framework/Routines.h"
#include "workers/WorkerRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <optional>

namespace PersonData {

namespace {

const QString Lavoratori = QStringLiteral("lavoratori");
const QString Lavori = QStringLiteral("lavori");
const QString Progetti = QStringLiteral("progetti");

// Drops every whitespace character and upper-cases the rest, so " ab c " becomes "ABC"; an empty
// or blank text gives an empty string.
QString normalisedCode(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

// Whether a stored codice fiscale, blanks aside and in either case, is `code` (normalised):
// byte by byte where both are plain ASCII, which is all but always, through the text otherwise.
bool storedCodeIs(const RecordLayout::Field &field, const char *record, const QString &code)
{
    const QByteArrayView raw = Record::raw(field, record);
    qsizetype j = 0;
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ')
            continue;
        // A control byte, a byte above 0x7F, more stored characters than the code has, or a
        // non-ASCII character in the code falls back to decoding the field and comparing the
        // normalised text.
        if (b < 0x20 || b >= 0x80 || j >= code.size() || code.at(j).unicode() >= 0x80)
            return normalisedCode(Record::load(field, record)) == code;
        // The code is already upper case, so only the stored byte is folded: stored "rs sa"
        // matches code "RSSA".
        if (char16_t(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b) != code.at(j).unicode())
            return false;
        ++j;
    }
    // The whole code must be used up: a stored "RSS" sought as "RSSA" ends with j at 3 and fails.
    return j == code.size();
}

// Ignores case and runs of blanks: "De  Luca" and "de luca" are the same words.
bool sameWords(const QString &a, const QString &b)
{
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

// Words of a name as a pattern: blanks of any length between them.
QString wordsPattern(const QString &words)
{
    // Each word is escaped so that dots or brackets in a name match literally: "De  Luca" becomes
    // "De\s+Luca". A blank name gives an empty pattern, which matchers() reads as no name.
    QStringList parts;
    for (const QString &w : words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parts << QRegularExpression::escape(w);
    return parts.join(QStringLiteral("\\s+"));
}

using SearchEverywhere::containsFolded;
using SearchEverywhere::foldAZ;

// What a card must hold, byte-wise, to be looked at closely: the codice fiscale, the surname
// in either case, or (projects) a contact.
QVector<QByteArray> needlesFor(const Person &person, const QString &kind)
{
    QVector<QByteArray> out;
    // Each text goes in both lower and upper case, encoded to Cp1252 and passed through foldAZ; a
    // variant that folds to a needle already present is not added again.
    const auto add = [&out](const QString &text) {
        if (text.isEmpty())
            return;
        for (const QString &variant : {text.toLower(), text.toUpper()}) {
            QByteArray b = Cp1252::encode(variant);
            foldAZ(b);
            if (!b.isEmpty() && !out.contains(b))
                out << b;
        }
    };
    add(person.codFisc);
    // Only the last word of the surname is used: for "De Luca" the needle is "Luca". That word
    // lies inside any card that spells the whole surname, in the full or the short forms.
    add(person.surname.simplified().section(QLatin1Char(' '), -1));
    // In projects a contact field may hold one of the person's telephones or e-mail addresses,
    // with neither code nor name nearby.
    if (kind == Progetti)
        for (const QString &c : person.contacts)
            add(c);
    return out;
}

std::optional<QDate> dateOf(const QString &text)
{
    // A blank text gives no date without being parsed; otherwise the result is whatever parseDate
    // returns.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Routines::parseDate(text);
}

// Picks the date a card is judged by, for each kind. A project takes the later of its start and
// expiry when both are valid, and whichever is valid otherwise. Kinds not listed here, such as
// "orari", give an invalid date.
QDate cardDate(const QString &kind, const Record &record)
{
    const auto one = [&](const char *field) { return dateOf(record.get(QLatin1String(field))).value_or(QDate()); };
    if (kind == Lavori || kind == QLatin1String("turni"))
        return one("Data");
    if (kind == QLatin1String("settimanale"))
        return one("DataFine");
    if (kind == Progetti) {
        const QDate a = one("DataInizio"), b = one("DataScade");
        return a.isValid() && b.isValid() ? std::max(a, b) : (a.isValid() ? a : b);
    }
    if (kind == Lavoratori)
        return one("Scadenza");
    return QDate();
}

QVector<Attachment> attachmentsOf(const Record &record, const QString &folder)
{
    QVector<Attachment> out;
    for (const char *f : {"File01", "File02", "File03"}) {
        const QString path = record.get(QLatin1String(f)).trimmed();
        if (path.isEmpty())
            continue;
        // A relative path is resolved against the data folder, while an absolute path is kept as
        // stored. The size is -1 when no regular file is there.
        const QFileInfo info(QDir(folder), path);
        out.append({QLatin1String(f), path, info.absoluteFilePath(), info.isFile() ? info.size() : -1});
    }
    return out;
}

QString archiveWords(const SearchEverywhere::Archive &a)
{
    return a.title + QStringLiteral(" (") + a.fileName + QLatin1Char(')');
}

}

QString Person::fullName() const
{
    // simplified() leaves no stray blank when the surname or the name is empty.
    return (surname + QLatin1Char(' ') + name).simplified();
}

Person resolve(const QString &folder, const QString &codFisc, const QString &fullName)
{
    Person p;
    p.codFisc = normalisedCode(codFisc);
    // The worker card with that codice fiscale gives the name as the other cards write it,
    // and the contacts and identifiers the anonymisation must also find.
    const QString workers = QDir(folder).filePath(WorkerRecord::fileName());
    // The worker archive is read only when a code was given and the file exists.
    if (!p.codFisc.isEmpty() && QFileInfo(workers).isFile()) {
        ArchiveFile file(workers, WorkerRecord::layout().size());
        Record r(WorkerRecord::layout());
        const RecordLayout::Field &codeField = WorkerRecord::layout().field(WorkerRecord::layout().indexOf(QStringLiteral("CodFisc")));
        QByteArray wanted = Cp1252::encode(p.codFisc);
        foldAZ(wanted);
        // The callback always returns true, so every card is scanned. Several worker cards with
        // the same code all add contacts and identifiers, while the names come from the first of
        // them.
        const bool read = file.scan([&](qint64, const char *bytes) {
            // Only a card whose codice fiscale holds the one asked for is read whole.
            const QByteArrayView code = Record::raw(codeField, bytes);
            // A quick folded substring test on the raw bytes comes before the exact comparison, so
            // most cards are dismissed without decoding.
            if (!containsFolded(code.data(), int(code.size()), wanted))
                return true;
            if (!storedCodeIs(codeField, bytes, p.codFisc))
                return true;
            // The raw card is copied into r so that its fields can be decoded through the worker
            // layout.
            std::memcpy(r.bytes().data(), bytes, size_t(r.bytes().size()));
            if (!p.hasWorkerCard) {
                p.surname = r.get(QStringLiteral("Cognome")).simplified();
                p.name = r.get(QStringLiteral("Nome")).simplified();
            }
            p.hasWorkerCard = true;
            for (const char *f : {"Recapito", "TelCasa", "TelCel", "TelUff", "Fax", "Email"}) {
                const QString v = r.get(QLatin1String(f)).simplified();
                // Values shorter than five characters are skipped, and a value already present in
                // any case is not added twice.
                if (v.size() >= 5 && !p.contacts.contains(v, Qt::CaseInsensitive))
                    p.contacts << v;
            }
            for (const char *f : {"Iban", "Carta", "NumDoc", "Indirizzo", "Email", "Iva", "Intestatario", "Recapito",
                                  "TelCasa", "TelCel", "TelUff", "Fax"}) {
                const QString v = r.get(QLatin1String(f)).simplified();
                if (v.size() >= 5 && !p.identifiers.contains(v, Qt::CaseInsensitive))
                    p.identifiers << v;
            }
            return true;
        });
        // A read failure is kept in readError and the Person is returned at once; find() then
        // reports that error without scanning.
        if (!read) {
            p.readError = WorkerRecord::fileName() + QStringLiteral(": ") + file.errorText();
            return p;
        }
    }
    // A given name overrides the worker card's, unless it has the same words, in which case the
    // card's spelling is kept. "De Luca, Anna" gives surname "De Luca" and name "Anna". "De Luca
    // Anna", with no comma, gives surname "De" and name "Luca Anna".
    if (!fullName.trimmed().isEmpty()) {
        const QString given = fullName.simplified();
        if (given.contains(QLatin1Char(','))) {
            p.surname = given.section(QLatin1Char(','), 0, 0).simplified();
            p.name = given.section(QLatin1Char(','), 1).simplified();
        } else if (!(p.hasWorkerCard && sameWords(p.fullName(), given))) {
            p.surname = given.section(QLatin1Char(' '), 0, 0);
            p.name = given.section(QLatin1Char(' '), 1);
        }
        return p;
    }
    // The work archives are looked at only when no worker card named the person and a code was
    // given.
    if (p.hasWorkerCard || p.codFisc.isEmpty())
        return p;
    // No worker card: the newest work card that carries the codice fiscale names the person.
    QVector<SearchEverywhere::Archive> logs;
    for (const SearchEverywhere::Archive &a : SearchEverywhere::archives(folder))
        if (QLatin1String(a.kind->name) == Lavori)
            logs.prepend(a);
    for (const SearchEverywhere::Archive &a : std::as_const(logs)) {
        const RecordLayout &layout = a.kind->layout();
        ArchiveFile file(a.path, layout.size());
        const RecordLayout::Field &codeField = layout.field(layout.indexOf(QStringLiteral("CodFisc")));
        const RecordLayout::Field &surnameField = layout.field(layout.indexOf(QStringLiteral("Cognome")));
        const RecordLayout::Field &nameField = layout.field(layout.indexOf(QStringLiteral("Nome")));
        // Within one archive each card carrying the code overwrites the names, so the last such
        // card in the file gives them.
        const bool read = file.scan([&](qint64, const char *bytes) {
            // Only the cards that carry the code are read further.
            if (storedCodeIs(codeField, bytes, p.codFisc)) {
                p.surname = Record::load(surnameField, bytes).simplified();
                p.name = Record::load(nameField, bytes).simplified();
            }
            return true;
        });
        if (!read) {
            p.readError = a.fileName + QStringLiteral(": ") + file.errorText();
            return p;
        }
        if (!p.surname.isEmpty())
            break;
    }
    return p;
}

Matchers matchers(const Person &person)
{
    Matchers m;
    const QString s = wordsPattern(person.surname), n = wordsPattern(person.name);
    // With no surname the Matchers stay empty, so valid() reports false and no name is matched.
    if (s.isEmpty())
        return m;
    // Whole words only: "Rossi Anna" is not in "Rossi Annalisa" nor in "Grossi Anna".
    const QString before = QStringLiteral("(?<![\\p{L}\\p{N}])"), after = QStringLiteral("(?![\\p{L}\\p{N}])");
    QStringList full;
    if (n.isEmpty()) {
        full << s;
    } else {
        // With a given name both orders are accepted: "Rossi Anna" and "Anna Rossi".
        full << s + QStringLiteral("\\s+") + n << n + QStringLiteral("\\s+") + s;
    }
    QStringList shortForms = full;
    // The short forms of the weekly cells, 40 characters for a band's workers of a day.
    if (!person.name.isEmpty()) {
        // The initial is escaped. "Rossi A" and "Rossi A." match the first form, and "A. Rossi" or
        // "A.Rossi" match the second.
        const QString initial = QRegularExpression::escape(person.name.left(1));
        shortForms << s + QStringLiteral("\\s+") + initial + QStringLiteral("\\.?")
                   << initial + QStringLiteral("\\.\\s*") + s;
    }
    // Unicode properties make \p{L}, \p{N} and \s follow Unicode, so accented letters count as
    // letters in the word bounds.
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    m.full = QRegularExpression(before + QStringLiteral("(?:") + full.join(QLatin1Char('|')) + QStringLiteral(")") + after,
                                options);
    m.initials = QRegularExpression(
        before + QStringLiteral("(?:") + shortForms.join(QLatin1Char('|')) + QStringLiteral(")") + after, options);
    return m;
}

QStringList nameForms(const Person &person)
{
    // Lists in words the forms that matchers() turns into patterns: with no given name, the
    // surname alone.
    if (person.surname.isEmpty())
        return {};
    if (person.name.isEmpty())
        return {person.surname};
    const QString i = person.name.left(1);
    return {person.surname + QLatin1Char(' ') + person.name, person.name + QLatin1Char(' ') + person.surname,
            person.surname + QLatin1Char(' ') + i + QLatin1Char('.'), person.surname + QLatin1Char(' ') + i,
            i + QStringLiteral(". ") + person.surname};
}

QString foundByText(FoundBy by)
{
    switch (by) {
    case FoundBy::CodiceFiscale: return QStringLiteral("codice fiscale");
    case FoundBy::Nome: return QStringLiteral("nome");
    case FoundBy::Recapito: return QStringLiteral("recapito");
    }
    return QString();
}

// True for the weekly kind's fields whose names have five characters and begin with a day
// abbreviation.
bool isDayCell(const QString &kind, const QString &field)
{
    static const QStringList days = {QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"),
                                     QStringLiteral("Gio"), QStringLiteral("Ven"), QStringLiteral("Sab"),
                                     QStringLiteral("Dom")};
    return kind == QLatin1String("settimanale") && field.size() == 5 && days.contains(field.left(3));
}

bool isAttachmentField(const QString &field)
{
    // Six-character names beginning "File" or "Desc", such as "File01" and "Desc03".
    return field.size() == 6 && (field.startsWith(QLatin1String("File")) || field.startsWith(QLatin1String("Desc")));
}

Result find(const QString &folder, const Person &person)
{
    Result result;
    result.person = person;
    // A Person whose names could not be read gives a failed Result, and no archive is scanned.
    if (!person.readError.isEmpty()) {
        result.ok = false;
        result.error = person.readError;
        return result;
    }
    result.archives = SearchEverywhere::archives(folder);
    const Matchers shared = matchers(person);
    // The patterns and options are kept as text so that each part can build its own expressions
    // from them.
    const QString fullPattern = shared.full.pattern(), shortPattern = shared.initials.pattern();
    const auto options = shared.full.patternOptions();
    struct Part {
        using WholeRecords [[maybe_unused]] = std::true_type;
        QVector<Match> matches;
        QVector<qint64> damaged;
        QStringList elsewhere;
        std::optional<Matchers> own;   // each thread matches with expressions of its own
    };
    QDate newestWork;
    QVector<int> workerMatches;
    QStringList elsewhere;
    for (int a = 0; a < result.archives.size(); ++a) {
        const SearchEverywhere::Archive &archive = result.archives.at(a);
        const QString kind = QLatin1String(archive.kind->name);
        const RecordLayout &layout = archive.kind->layout();
        const QStringList &unshown = ArchiveKinds::unshownFields(kind);
        // Only the fields that some screen shows are checked for damage and matched.
        QVector<int> shown;
        for (int i = 0; i < layout.count(); ++i)
            if (!unshown.contains(layout.field(i).name))
                shown << i;
        const QVector<QByteArray> needles = needlesFor(person, kind);
        QVector<int> looked;   // the shown fields, but for attached files
        for (int i : std::as_const(shown))
            if (!isAttachmentField(layout.field(i).name))
                looked << i;
        // The looked fields lie together in the record: the needles are looked for once over
        // the bytes from the first to the end of the last, rather than field by field. Bytes
        // between them only ever make a card looked at closely, never leave one out.
        int lookedFrom = layout.size(), lookedTo = 0;
        for (int i : std::as_const(looked)) {
            const RecordLayout::Field &f = layout.field(i);
            lookedFrom = std::min(lookedFrom, f.offset);
            // The +1 counts the byte at the field's offset that the damage check reads as the
            // text's length. Fields at offset 10 width 20 and offset 40 width 5 give the range 10
            // to 46. With no looked fields the range stays empty, and no card becomes a candidate.
            lookedTo = std::max(lookedTo, f.offset + f.width + 1);
        }
        QVector<const RecordLayout::Field *> attachedFiles;
        for (const char *f : {"File01", "File02", "File03"}) {
            const int i = layout.indexOf(QLatin1String(f));
            if (i >= 0)
                attachedFiles << &layout.field(i);
        }
        // Only worker and work cards can be the person's own; every other kind only names the
        // person.
        const bool ownCards = kind == Lavoratori || kind == Lavori;
        const Find::LineBuilder &lineOf = archive.kind->line();
        auto scan = ArchiveScan::parts<Part>(archive.path, layout.size(), [&](Part &part, qint64 n, const char *bytes) {
            for (int i : std::as_const(shown)) {
                const RecordLayout::Field &f = layout.field(i);
                // A text field whose length byte exceeds its width marks the card as damaged, and
                // the card is skipped altogether.
                if (f.kind == FieldKind::Text && static_cast<unsigned char>(bytes[f.offset]) > f.width) {
                    part.damaged.append(n);
                    return true;
                }
            }
            // Only the text of the fields is looked at: most of a record is padding.
            bool candidate = false;
            if (lookedTo > lookedFrom)
                for (const QByteArray &needle : needles)
                    if (containsFolded(bytes + lookedFrom, lookedTo - lookedFrom, needle)) {
                        candidate = true;
                        break;
                    }
            // Records the absolute paths of this card's attachments as files that other cards use,
            // kept away from removal.
            const auto noteAttachments = [&] {
                for (const RecordLayout::Field *f : std::as_const(attachedFiles)) {
                    const QByteArrayView raw = Record::raw(*f, bytes);
                    // Most cards attach nothing: blanks need no decoding.
                    if (std::all_of(raw.begin(), raw.end(), [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }))
                        continue;
                    const QString path = Record::load(*f, bytes).trimmed();
                    if (!path.isEmpty())
                        part.elsewhere << QFileInfo(QDir(folder), path).absoluteFilePath();
                }
            };
            // Cards that are not candidates still have their attachments noted.
            if (!candidate) {
                noteAttachments();
                return true;
            }
            // The expressions are built once per part, on its first candidate.
            if (!part.own)
                part.own = Matchers{QRegularExpression(fullPattern, options), QRegularExpression(shortPattern, options)};
            Record record(layout);
            std::memcpy(record.bytes().data(), bytes, size_t(layout.size()));
            Match m;
            bool byCode = false, byName = false, byContact = false;
            // Only worker and work cards have their codice fiscale read; for other kinds it stays
            // empty.
            const QString cardCode = ownCards ? normalisedCode(record.get(QStringLiteral("CodFisc"))) : QString();
            // A card of the person's own: their codice fiscale, or no codice fiscale and their
            // name. A namesake's card, with another codice fiscale, is not the person's.
            const bool own = ownCards
                             && ((!person.codFisc.isEmpty() && cardCode == person.codFisc)
                                 || (cardCode.isEmpty() && !person.surname.isEmpty()
                                     && sameWords(record.get(QStringLiteral("Cognome")), person.surname)
                                     && sameWords(record.get(QStringLiteral("Nome")), person.name)));
            for (int i : std::as_const(shown)) {
                const QString &name = layout.field(i).name;
                if (isAttachmentField(name))
                    continue;
                const QString text = record.get(i);
                if (text.isEmpty())
                    continue;
                bool hit = false;
                // On the person's own kinds, the surname and name fields count only when the card
                // is the person's own, so a namesake's card is not matched by its name. A match by
                // name is set only when the card carries no code.
                if (ownCards && (name == QLatin1String("Cognome") || name == QLatin1String("Nome"))) {
                    hit = own;
                    byName = byName || (own && cardCode.isEmpty());
                } else {
                    // A containment test, so a code written inside a note also counts.
                    if (!person.codFisc.isEmpty() && normalisedCode(text).contains(person.codFisc)) {
                        hit = true;
                        byCode = true;
                    }
                    if (!person.surname.isEmpty()) {
                        // Day cells are matched with the short forms as well; every other field is
                        // matched with the full forms only.
                        const QRegularExpression &re = isDayCell(kind, name) ? part.own->initials : part.own->full;
                        if (re.match(text).hasMatch()) {
                            hit = true;
                            byName = true;
                        }
                    }
                    if (kind == Progetti && name == QLatin1String("Recapito")) {
                        for (const QString &c : person.contacts)
                            if (sameWords(text, c))
                                hit = byContact = true;
                    }
                }
                if (hit)
                    m.fields << name;
            }
            // A candidate in which no field matched is not a match, but its attachments are still
            // noted.
            if (m.fields.isEmpty()) {
                noteAttachments();
                return true;
            }
            // The code comes first, then the name, then a contact: a card matched by both code and
            // name counts as found by code.
            m.by = byCode ? FoundBy::CodiceFiscale : (byName ? FoundBy::Nome : FoundBy::Recapito);
            m.archive = a;
            m.card = n;
            m.own = own;
            m.date = cardDate(kind, record);
            m.attachments = attachmentsOf(record, folder);
            QByteArray line;
            lineOf(bytes, line);
            m.line = Cp1252::decode(line);
            m.bytes = record.bytes();
            // Only the person's own cards give their attachments away.
            if (!(own && m.by == FoundBy::CodiceFiscale))
                noteAttachments();
            part.matches.append(std::move(m));
            return true;
        });
        for (Part &part : scan.parts) {
            for (Match &m : part.matches) {
                if (kind == Lavori && m.by == FoundBy::CodiceFiscale && m.date.isValid())
                    newestWork = std::max(newestWork, m.date);
                // The index is taken before the append, so it points at this worker match inside
                // result.matches.
                if (kind == Lavoratori)
                    workerMatches << int(result.matches.size());
                result.matches.append(std::move(m));
            }
            for (qint64 n : std::as_const(part.damaged))
                result.damaged.append({archive.fileName, n});
            elsewhere += part.elsewhere;
        }
        // A failed scan stops the search over the remaining archives. The matches gathered so far
        // stay in the result.
        if (!scan.ok) {
            result.ok = false;
            result.error = archive.fileName + QStringLiteral(": ") + scan.error;
            break;
        }
    }
    // The worker card has no date of leaving: it is as young as its contract's expiry or the
    // person's newest work, whichever is later.
    for (int i : std::as_const(workerMatches)) {
        Match &m = result.matches[i];
        // A worker card whose contract expired in one year, with by-code work two years later,
        // takes the later work date.
        if (newestWork.isValid() && (!m.date.isValid() || newestWork > m.date))
            m.date = newestWork;
    }
    // Several cards may attach the same file; each path is listed once.
    elsewhere.removeDuplicates();
    result.attachedElsewhere = elsewhere;
    return result;
}

QStringList cells(const Result &result, const Match &match)
{
    const SearchEverywhere::Archive &a = result.archives.at(match.archive);
    // The card is numbered from 1, and the matched fields are joined with commas and no blanks.
    return {a.fileName, QString::number(match.card), foundByText(match.by), match.fields.join(QLatin1Char(','))};
}

QString reportTitle()
{
    return QStringLiteral("Dati di una persona");
}

QStringList reportLines(const Result &result, const QString &folder, const QDate &today)
{
    const Person &p = result.person;
    QStringList lines;
    lines << QStringLiteral("Data: ") + Routines::dateText(today)
          << QStringLiteral("Cartella dei dati: ") + QDir::toNativeSeparators(folder)
          << QStringLiteral("Codice fiscale: ") + p.codFisc
          << QStringLiteral("Cognome e nome: ") + (p.fullName().isEmpty() ? QStringLiteral("(non noto)") : p.fullName());
    const QStringList forms = nameForms(p);
    if (!forms.isEmpty())
        lines << QStringLiteral("Forme del nome cercate: ") + forms.join(QStringLiteral(", "))
                     + QStringLiteral(" (le forme brevi solo nelle caselle dei turni settimanali)");
    // The matches not found by code are counted as found by name or contact, for the user to
    // check.
    int byCode = 0;
    for (const Match &m : result.matches)
        byCode += m.by == FoundBy::CodiceFiscale;
    lines << QStringLiteral("Schede trovate: %1, di cui %2 per codice fiscale e %3 solo per nome o recapito, da "
                            "verificare")
                 .arg(result.matches.size())
                 .arg(byCode)
                 .arg(result.matches.size() - byCode);
    int archive = -1;
    for (const Match &m : result.matches) {
        const SearchEverywhere::Archive &a = result.archives.at(m.archive);
        const QString kind = QLatin1String(a.kind->name);
        // Matches follow one another archive by archive, so a heading is written each time the
        // archive index changes.
        if (m.archive != archive) {
            lines << QString() << archiveWords(a);
            archive = m.archive;
        }
        QStringList captions;
        for (const QString &f : m.fields)
            captions << FieldCaptions::of(kind, f);
        lines << QStringLiteral("  n. %1  per %2  (%3)  %4")
                     .arg(m.card)
                     .arg(foundByText(m.by), captions.join(QStringLiteral(", ")), m.line.simplified());
        for (const Attachment &at : m.attachments)
            lines << QStringLiteral("      allegato: %1 (%2)")
                         .arg(QDir::toNativeSeparators(at.path),
                              at.size < 0 ? QStringLiteral("file non trovato") : QStringLiteral("%1 byte").arg(at.size));
    }
    return lines;
}

QByteArray json(const Result &result, const QString &folder, const QDate &today)
{
    const Person &p = result.person;
    QJsonObject person{{QStringLiteral("codice_fiscale"), p.codFisc},
                       {QStringLiteral("cognome"), p.surname},
                       {QStringLiteral("nome"), p.name},
                       {QStringLiteral("forme_del_nome"), QJsonArray::fromStringList(nameForms(p))}};
    QJsonArray cards;
    for (const Match &m : result.matches) {
        const SearchEverywhere::Archive &a = result.archives.at(m.archive);
        const QString kind = QLatin1String(a.kind->name);
        const RecordLayout &layout = a.kind->layout();
        const QStringList &unshown = ArchiveKinds::unshownFields(kind);
        QJsonArray fields;
        // Every shown field of the card is written, decoded from the stored bytes, and not only
        // the fields that matched.
        for (const RecordLayout::Field &f : layout.fields()) {
            if (unshown.contains(f.name))
                continue;
            fields.append(QJsonObject{{QStringLiteral("campo"), f.name},
                                      {QStringLiteral("didascalia"), FieldCaptions::of(kind, f.name)},
                                      {QStringLiteral("valore"), Record::load(f, m.bytes.constData())}});
        }
        QJsonArray attachments;
        for (const Attachment &at : m.attachments)
            attachments.append(QJsonObject{{QStringLiteral("campo"), at.field},
                                           {QStringLiteral("percorso"), at.path},
                                           {QStringLiteral("byte"), at.size < 0 ? QJsonValue() : QJsonValue(at.size)}});
        cards.append(QJsonObject{{QStringLiteral("archivio"), a.fileName},
                                 {QStringLiteral("titolo"), a.title},
                                 {QStringLiteral("scheda"), m.card},
                                 {QStringLiteral("trovata_per"), foundByText(m.by)},
                                 {QStringLiteral("campi_trovati"), QJsonArray::fromStringList(m.fields)},
                                 {QStringLiteral("allegati"), attachments},
                                 {QStringLiteral("campi"), fields}});
    }
    const QJsonObject root{{QStringLiteral("data"), Routines::dateText(today)},
                           {QStringLiteral("cartella"), QDir::toNativeSeparators(folder)},
                           {QStringLiteral("persona"), person},
                           {QStringLiteral("schede"), cards}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    FileReplacement file(path);
    // The chain stops at the first step that fails, and the error text comes from FileReplacement;
    // a null error pointer is allowed.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

}
