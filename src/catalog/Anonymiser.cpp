/*
 * Plans and carries out the anonymisation of one person across the archives that PersonData found.
 * plan() picks the pseudonym through pseudonymFor() and builds a CardPlan for each matching card
 * through planCard() and rewritten(), and it marks as young the cards still inside the keeping
 * term. dryRunLines() and cardWords() turn the plan into text for the user. apply() then takes a
 * backup and rewrites the confirmed cards, but only where they are unchanged on disk; after that
 * it removes the attached files and appends a line to the register. The pending file in the data
 * folder carries state between runs: it ties a run cut short to its pseudonym and to the person's
 * former name, contacts and identifiers.
 */
#include "catalog/Anonymiser.h"
#include "catalog/FieldCaptions.h"

#include "archive/ArchiveFile.h"
#include "archive/Cp1252.h"
#include "catalog/ArchiveKinds.h"
#include "framework/FileOps.h"
#include "framework/Routines.h"
#include "settings/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <map>

namespace Anonymiser {

namespace {

// Kind names that planCard() compares against to choose which fields of the person's own card
// become blank.
const QString Lavoratori = QStringLiteral("lavoratori");
const QString Lavori = QStringLiteral("lavori");

// The worker card's fields that identify the person and become blank: birth, address,
// contacts, bank and card, identity document.
const QStringList &workerBlanks()
{
    static const QStringList fields = {
        QStringLiteral("Nome"),
        QStringLiteral("Sesso"),
        QStringLiteral("DataNasc"),
        QStringLiteral("ComuneNasc"),
        QStringLiteral("ProvNasc"),
        QStringLiteral("Iva"),
        QStringLiteral("Indirizzo"),
        QStringLiteral("Cap"),
        QStringLiteral("ComuneRes"),
        QStringLiteral("ProvRes"),
        QStringLiteral("Stato"),
        QStringLiteral("Recapito"),
        QStringLiteral("TelCasa"),
        QStringLiteral("TelCel"),
        QStringLiteral("TelUff"),
        QStringLiteral("Fax"),
        QStringLiteral("Email"),
        QStringLiteral("Iban"),
        QStringLiteral("Intestatario"),
        QStringLiteral("Banca"),
        QStringLiteral("Carta"),
        QStringLiteral("ScadeCarta"),
        QStringLiteral("TipoDoc"),
        QStringLiteral("NumDoc"),
        QStringLiteral("EnteRil"),
        QStringLiteral("DataRil"),
        QStringLiteral("DataSca"),
    };
    return fields;
}

// The data folder as the backups name it, ending with '/'.
QString dataFolder(const QString &folder)
{
    // The '/' is added only when it is missing, so a path that already ends in '/' does not get a
    // second one.
    const QString path = QDir(folder).absolutePath();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString pendingPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(PendingName));
}

QString registerPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(RegisterName));
}

// Returns the highest number that follows "ANONIMO-" anywhere in the text, or 0 if there is none.
// For example, a text holding ANONIMO-0003 and ANONIMO-0012 gives 12.
int numberOf(const QString &text)
{
    static const QRegularExpression pseudonym(QStringLiteral("ANONIMO-(\\d+)"));
    int highest = 0;
    for (const QRegularExpressionMatch &m : pseudonym.globalMatch(text))
        highest = qMax(highest, m.captured(1).toInt());
    return highest;
}

QString readText(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty text, so a first run sees no pending run and no
    // number already used.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A field's stored text and the room it has, for the field kinds of the layouts.
void store(Record &record, int index, const QString &text)
{
    const RecordLayout::Field &f = record.layout().field(index);
    // A zero-terminated field keeps whatever lay after its zero: cleared first, so that no
    // byte of the text it held stays behind.
    if (f.kind == FieldKind::ZText)
        std::memset(record.bytes().data() + f.offset, 0, size_t(f.width) + 1);
    record.set(index, text);
}

// Clears what lies after a field's text: bytes no screen shows, where an earlier text may
// still be.
void clearTail(Record &record, int index)
{
    const RecordLayout::Field &f = record.layout().field(index);
    // raw() reads the field's stored bytes as they stand, so used is the length of the text now
    // held.
    const int used = int(Record::raw(f, record.bytes().constData()).size());
    char *p = record.bytes().data() + f.offset;
    if (f.kind == FieldKind::ZText) {
        // The text, its zero, then nothing; a field with no zero is all text.
        if (used <= f.width)
            std::memset(p + used, 0, size_t(f.width + 1 - used));
    } else {
        // A Text field is zeroed from one byte past its start plus the used length, up to its
        // width. For example, width 30 with 12 bytes used zeroes 18 bytes.
        std::memset(p + 1 + used, 0, size_t(f.width - used));
    }
}

QString rewritten(const QString &text, const QString &kind, const QString &field, const PersonData::Person &person,
                  const PersonData::Matchers &m, const QString &pseudonym)
{
    // Dates, times and amounts are never touched: a number of the person's may be part of one.
    if (Routines::isDate(text) || Routines::parseNumber(text))
        return text;
    QString out = text;
    // Day cells are matched by the person's initials and other fields by the full name. Without
    // valid matchers the name stays, and only the codice fiscale and the identifiers are replaced.
    if (m.valid())
        out.replace(PersonData::isDayCell(kind, field) ? m.initials : m.full, pseudonym);
    const auto replaceAll = [&out](const QString &what, const QString &with) {
        // Only strings of five characters or more are replaced, so an empty or short codice
        // fiscale or identifier changes nothing.
        if (what.size() >= 5)
            out.replace(what, with, Qt::CaseInsensitive);
    };
    replaceAll(person.codFisc, pseudonym);
    // Identifiers are removed outright instead of being given the pseudonym.
    for (const QString &id : person.identifiers)
        replaceAll(id, QString());
    return out;
}

// Builds the change list for one match. A copy of the match's bytes is rewritten field by field,
// and the fields that unshownFields() names are neither read nor changed. On the person's own card
// the name, the codice fiscale and the personal fields are replaced or blanked; on other cards
// only rewritten() touches the text.
CardPlan planCard(const PersonData::Result &found, int index, const QString &pseudonym, const PersonData::Matchers &m)
{
    const PersonData::Match &match = found.matches.at(index);
    const SearchEverywhere::Archive &archive = found.archives.at(match.archive);
    const QString kind = QLatin1String(archive.kind->name);
    const RecordLayout &layout = archive.kind->layout();
    const QStringList &unshown = ArchiveKinds::unshownFields(kind);
    CardPlan card;
    card.match = index;
    Record record(layout);
    // The record works on a copy of the match's bytes, so match.bytes stays the before-image that
    // apply() compares with the disk.
    record.bytes() = match.bytes;
    const bool own = match.own;
    for (int i = 0; i < layout.count(); ++i) {
        const RecordLayout::Field &f = layout.field(i);
        if (unshown.contains(f.name))
            continue;
        const QString before = record.get(i);
        QString after = before;
        if (own && (f.name == QLatin1String("Cognome") || f.name == QLatin1String("CodFisc"))) {
            // The codice fiscale too: the person's works stay together under the pseudonym.
            after = pseudonym;
        } else if (own && (f.name == QLatin1String("Nome") || (kind == Lavoratori && workerBlanks().contains(f.name)) || (kind == Lavori && f.name == QLatin1String("Recapito")))) {
            after.clear();
        } else if (PersonData::isAttachmentField(f.name)) {
            if (own)
                after.clear();
        } else if (kind == QLatin1String("progetti") && f.name == QLatin1String("Recapito")) {
            // The person's telephone as the project's contact goes with the person.
            for (const QString &c : found.person.contacts)
                if (before.simplified().compare(c, Qt::CaseInsensitive) == 0)
                    after.clear();
            if (!after.isEmpty())
                after = rewritten(before, kind, f.name, found.person, m, pseudonym);
        } else {
            after = rewritten(before, kind, f.name, found.person, m, pseudonym);
        }
        if (after != before) {
            store(record, i, after);
            // The change records the text that was actually stored, so the dry run shows what the
            // card will really hold.
            const QString stored = record.get(i);
            // A pseudonym longer than the name it replaces may not fit a short field (a
            // weekly cell full of names): what is past the field's width is cut, and said.
            card.changes.append({f.name, before, stored, stored != after.trimmed() && f.kind == FieldKind::Text});
        }
    }
    // A card with no changes keeps an empty after, and plan() leaves it out.
    if (card.changes.isEmpty())
        return card;
    // Tails are cleared on every shown field, changed or not, so leftover bytes from earlier texts
    // are removed as well.
    for (int i = 0; i < layout.count(); ++i)
        if (!unshown.contains(layout.field(i).name))
            clearTail(record, i);
    card.after = record.bytes();
    if (own)
        for (const PersonData::Attachment &a : match.attachments) {
            // Attachments with a negative size are neither removed nor listed as kept.
            if (a.size < 0)
                continue;
            // A file listed in found.attachedElsewhere is kept. Each file is listed for removal
            // only once, even when several of the person's cards name it.
            if (found.attachedElsewhere.contains(a.file))
                card.keptFiles << a.file;
            else if (!card.removeFiles.contains(a.file))
                card.removeFiles << a.file;
        }
    return card;
}

}

// Counts the cards marked young; each bool adds 0 or 1.
int Plan::youngCount() const
{
    int n = 0;
    for (const CardPlan &c : cards)
        n += c.young;
    return n;
}

int Plan::nameOnlyCount() const
{
    int n = 0;
    for (const CardPlan &c : cards)
        n += found.matches.at(c.match).by != PersonData::FoundBy::CodiceFiscale;
    return n;
}

// Removing cards shifts the indices of the cards after them, so the confirmedYoung set must refer
// to the plan as it stands when it is passed to apply().
void Plan::dropNameOnly()
{
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [this](const CardPlan &c) {
                                   return found.matches.at(c.match).by != PersonData::FoundBy::CodiceFiscale;
                               }),
                cards.end());
}

// The pending pseudonym is reused only when the second line of the pending file is this codice
// fiscale and its first line is a pseudonym. Otherwise the new number is one past the highest in
// the register and in the pending file's first line. For example, if ANONIMO-0012 is the highest,
// the result is ANONIMO-0013; the number is padded to four digits but not cut, so 10000 prints in
// full.
QString pseudonymFor(const QString &folder, const QString &codFisc, bool *resumed)
{
    const QStringList pending = readText(pendingPath(folder)).split(QLatin1Char('\n'));
    if (resumed)
        *resumed = false;
    if (pending.size() >= 2 && !codFisc.isEmpty() && pending.at(1).trimmed() == codFisc
        && pending.at(0).startsWith(QLatin1String("ANONIMO-"))) {
        if (resumed)
            *resumed = true;
        return pending.at(0).trimmed();
    }
    const int next = qMax(numberOf(readText(registerPath(folder))), numberOf(pending.value(0))) + 1;
    return QStringLiteral("ANONIMO-%1").arg(next, 4, 10, QLatin1Char('0'));
}

Plan plan(const QString &folder, const PersonData::Result &found, int termYears, const QDate &today)
{
    Plan p;
    p.found = found;
    // A run cut short may have taken the name off the worker card already: the person is the
    // one it was started for, kept beside the archives until it ends.
    const QStringList pending = readText(pendingPath(folder)).split(QLatin1Char('\n'));
    // Six lines are needed to hold surname, name, contacts and identifiers. The search runs again
    // only when the present name differs from the saved one, and it takes contacts and identifiers
    // from the pending file when those lines are not blank.
    if (pending.size() >= 6 && pending.at(1) == found.person.codFisc && !found.person.codFisc.isEmpty()
        && (pending.at(2) != found.person.surname || pending.at(3) != found.person.name)) {
        PersonData::Person person = found.person;
        person.surname = pending.at(2);
        person.name = pending.at(3);
        if (!pending.at(4).isEmpty())
            person.contacts = pending.at(4).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (!pending.at(5).isEmpty())
            person.identifiers = pending.at(5).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        p.found = PersonData::find(folder, person);
    }
    p.termYears = termYears;
    p.today = today;
    p.pseudonym = pseudonymFor(folder, found.person.codFisc, &p.resumed);
    // The matchers come from the person as restored from the pending file when that applied, so
    // the former name is still found in free text.
    const PersonData::Matchers m = PersonData::matchers(p.found.person);
    for (int i = 0; i < p.found.matches.size(); ++i) {
        CardPlan card = planCard(p.found, i, p.pseudonym, m);
        if (card.changes.isEmpty())
            continue;
        // For example, a card dated 15/03/2015 under a ten-year term expires on 15/03/2025. On
        // 01/01/2025 it is young; on 15/03/2025 the expiry date equals today, so it is no longer
        // young.
        const QDate date = p.found.matches.at(i).date;
        if (!date.isValid()) {
            card.young = true;
            card.why = QStringLiteral("senza una data valida, non si può sapere se il termine di conservazione di %1 "
                                      "anni è trascorso")
                           .arg(termYears);
        } else if (date.addYears(termYears) > today) {
            card.young = true;
            card.why = QStringLiteral("del %1: il termine di conservazione di %2 anni scade il %3")
                           .arg(Routines::dateText(date))
                           .arg(termYears)
                           .arg(Routines::dateText(date.addYears(termYears)));
        }
        // Young cards stay in the plan; apply() decides on each of them from confirmedYoung.
        p.cards.append(card);
    }
    return p;
}

QString cardWords(const Plan &plan, int card)
{
    const PersonData::Match &m = plan.found.matches.at(plan.cards.at(card).match);
    const SearchEverywhere::Archive &a = plan.found.archives.at(m.archive);
    return QStringLiteral("%1 (%2), scheda n. %3").arg(a.title, a.fileName).arg(m.card);
}

QStringList dryRunLines(const Plan &plan)
{
    QStringList lines;
    // The first line names the pseudonym. Each card then follows after a blank line, with why it
    // needs confirming if it is young, then its field changes and its files.
    lines << QStringLiteral("Pseudonimo: %1%2")
                 .arg(plan.pseudonym, plan.resumed ? QStringLiteral(" (ripresa di un'anonimizzazione interrotta)")
                                                   : QString());
    for (int i = 0; i < plan.cards.size(); ++i) {
        const CardPlan &c = plan.cards.at(i);
        const PersonData::Match &m = plan.found.matches.at(c.match);
        const QString kind = QLatin1String(plan.found.archives.at(m.archive).kind->name);
        lines << QString() << cardWords(plan, i) + QStringLiteral(" - trovata per ") + PersonData::foundByText(m.by);
        if (c.young)
            lines << QStringLiteral("  DA CONFERMARE: ") + c.why;
        for (const Change &ch : c.changes)
            lines << QStringLiteral("  %1: \"%2\" -> \"%3\"%4")
                         .arg(FieldCaptions::of(kind, ch.field), ch.before.simplified(), ch.after.simplified(),
                              ch.cut ? QStringLiteral(" (accorciato alla larghezza del campo)") : QString());
        for (const QString &f : c.removeFiles)
            lines << QStringLiteral("  file allegato eliminato: ") + QDir::toNativeSeparators(f);
        for (const QString &f : c.keptFiles)
            lines << QStringLiteral("  file allegato lasciato (è allegato anche ad altre schede): ")
                         + QDir::toNativeSeparators(f);
    }
    return lines;
}

Outcome apply(const QString &folder, const Plan &plan, const QSet<int> &confirmedYoung, const QDateTime &now,
              const QString &account)
{
    Outcome out;
    // A plan made while some archive could not be read is refused before anything is touched.
    if (!plan.found.ok) {
        out.error = QStringLiteral("un archivio non si può leggere (%1): nessuna scheda è stata modificata").arg(plan.found.error);
        return out;
    }
    QVector<int> todo;
    // A young card goes ahead only when its index in plan.cards is in confirmedYoung; the other
    // young cards are reported in left.
    for (int i = 0; i < plan.cards.size(); ++i) {
        if (plan.cards.at(i).young && !confirmedYoung.contains(i))
            out.left << cardWords(plan, i) + QStringLiteral(": ") + plan.cards.at(i).why;
        else
            todo << i;
    }
    // With nothing to write and no cut-short run to finish, the call succeeds with no backup, no
    // pending file and no register line.
    if (todo.isEmpty() && !plan.resumed) {
        out.ok = true;
        return out;
    }
    // Every archive as it was, before anything is written. A run cut short after its last
    // card has nothing left but its register line.
    const Backup::Outcome backup = todo.isEmpty() ? Backup::Outcome{} : Backup::run(dataFolder(folder), now);
    // A backup that left any file uncopied stops the run, and the reason given is that of the
    // first such file.
    if (backup.status == Backup::Outcome::Failed || !backup.notCopied.isEmpty()) {
        out.error = QStringLiteral("la copia di sicurezza degli archivi non è riuscita (%1): nessuna scheda è stata "
                                   "modificata")
                        .arg(backup.status == Backup::Outcome::Failed ? backup.error : backup.notCopied.first().reason);
        return out;
    }
    out.backup = backup.name;
    // A resumed run keeps the pending file already there. A new run saves the pseudonym and the
    // person's data before any card is written, in the six lines that plan() reads back.
    if (!plan.resumed) {
        QString error;
        const PersonData::Person &p = plan.found.person;
        const QStringList pending = {plan.pseudonym, p.codFisc, p.surname, p.name, p.contacts.join(QLatin1Char('\t')),
                                     p.identifiers.join(QLatin1Char('\t'))};
        if (!PersonData::writeFile(pendingPath(folder), (pending.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                                   &error)) {
            out.error = QStringLiteral("%1 non può essere scritto (%2): nessuna scheda è stata modificata")
                            .arg(QDir::toNativeSeparators(pendingPath(folder)), error);
            return out;
        }
    }
    // std::map keeps the written list sorted by file name.
    std::map<QString, int> perArchive;   // by file name
    // Holds one ArchiveFile per archive index, opened on first use; operator[] inserts a null
    // pointer for an index not yet seen.
    QHash<int, ArchiveFile *> files;
    const auto closeAll = [&files] {
        for (ArchiveFile *f : std::as_const(files)) {
            f->close();
            delete f;
        }
        files.clear();
    };
    for (int i : std::as_const(todo)) {
        const CardPlan &c = plan.cards.at(i);
        const PersonData::Match &m = plan.found.matches.at(c.match);
        const SearchEverywhere::Archive &a = plan.found.archives.at(m.archive);
        ArchiveFile *&file = files[m.archive];
        if (!file) {
            file = new ArchiveFile(a.path, a.kind->layout().size());
            if (!file->openOrCreate()) {
                out.error = QStringLiteral("%1: %2").arg(a.fileName, file->errorText());
                break;
            }
        }
        QByteArray current;
        // A card is overwritten only if its bytes on disk still equal the ones the plan was made
        // from. Otherwise it is reported as changed and the run goes on to the next card.
        switch (file->overwriteIfUnchanged(m.card, c.after, m.bytes, current)) {
        case ArchiveFile::Overwrite::Written: ++perArchive[a.fileName]; break;
        case ArchiveFile::Overwrite::Changed:
            out.changedMeanwhile << cardWords(plan, i) + QStringLiteral(": modificata da altri dopo l'elenco delle modifiche");
            break;
        case ArchiveFile::Overwrite::Failed:
            out.error = QStringLiteral("%1, scheda n. %2: %3").arg(a.fileName).arg(m.card).arg(file->errorText());
            break;
        }
        if (!out.error.isEmpty())
            break;
    }
    // closeAll() runs on every path, including after a failed open, and closes and deletes each
    // file it opened.
    closeAll();
    for (const auto &[name, count] : perArchive)
        out.written << QStringLiteral("%1: %2").arg(name).arg(count);
    // After a write error, no attachment is removed and no register line is added.
    if (!out.error.isEmpty())
        return out;
    for (int i : std::as_const(todo))
        for (const QString &f : plan.cards.at(i).removeFiles) {
            if (out.removedFiles.contains(f))
                continue;
            // A file that is already gone (ENOENT) counts as removed, and each path is unlinked
            // only once even when several cards list it.
            if (FileOps::unlink(f) == 0 || errno == ENOENT)
                out.removedFiles << f;
            else
                out.notRemoved << QDir::toNativeSeparators(f) + QStringLiteral(": ") + FileOps::errorText(errno);
        }
    // Date, account, pseudonym and the cards of each archive: nothing of the former data.
    out.registerLine = QStringList{now.toString(QStringLiteral("dd/MM/yyyy hh:mm")), account, plan.pseudonym,
                                   out.written.isEmpty() ? QStringLiteral("nessuna scheda")
                                                         : out.written.join(QStringLiteral(", "))}
                           .join(QLatin1Char('\t'))
                       + (plan.resumed ? QStringLiteral("\tripresa") : QString());
    // The register is read whole and written again with the new line added. A missing register
    // starts empty, and one that exists but cannot be read stops the run before anything is
    // written.
    QByteArray text;
    {
        QFile existing(registerPath(folder));
        if (existing.exists() && !existing.open(QIODevice::ReadOnly)) {
            out.error = QStringLiteral("%1 non si può leggere: %2").arg(QDir::toNativeSeparators(registerPath(folder)), existing.errorString());
            return out;
        }
        text = existing.isOpen() ? existing.readAll() : QByteArray();
    }
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    text += out.registerLine.toUtf8() + '\n';
    QString error;
    if (!PersonData::writeFile(registerPath(folder), text, &error)) {
        out.error = QStringLiteral("le schede sono anonimizzate, ma %1 non può essere scritto (%2)")
                        .arg(QDir::toNativeSeparators(registerPath(folder)), error);
        return out;
    }
    // Only when no young card was left and none changed meanwhile is the run complete, so only
    // then is its pending file removed.
    if (out.left.isEmpty() && out.changedMeanwhile.isEmpty()) {
        FileOps::unlink(pendingPath(folder));
    } else {
        // Cards still carry the person's name and codice fiscale: the run stays open, so that
        // anonymising them later gives the same pseudonym. The identifiers are dropped here;
        // the cards left still hold what they hold.
        const PersonData::Person &p = plan.found.person;
        const QStringList pending = {plan.pseudonym, p.codFisc, p.surname, p.name, QString(), QString()};
        // Its contacts and identifiers lines are blank, so a later plan() keeps the contacts and
        // identifiers that PersonData finds then.
        PersonData::writeFile(pendingPath(folder), (pending.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), nullptr);
    }
    out.ok = true;
    return out;
}

QString account()
{
    QString user;
    // Takes the first non-empty of USER, LOGNAME and USERNAME, so that both Unix-like and Windows
    // environments give a name.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"})
        if (user.isEmpty())
            user = qEnvironmentVariable(name);
    if (user.isEmpty())
        user = QStringLiteral("utente sconosciuto");
    return user + QLatin1Char('@') + QSysInfo::machineHostName();
}

QString backupNotice(const QString &folder)
{
    const int copies = int(Backup::list(dataFolder(folder)).size());
    // With no backups there is nothing to warn about, so the notice is an empty string.
    if (copies == 0)
        return QString();
    return QStringLiteral("Le copie di sicurezza degli archivi (%1 nella cartella %2) contengono ancora i dati della "
                          "persona: ne restano fino a quando escono dalle %3 copie conservate. Si possono eliminare "
                          "ora; il ripristino di una copia precedente non sarà più possibile.")
        .arg(copies)
        .arg(QDir::toNativeSeparators(Backup::folder(dataFolder(folder))))
        .arg(Backup::Kept);
}

QStringList removeBackups(const QString &folder)
{
    QStringList failed;
    // Every backup is tried even after one fails, and each failure adds its error text.
    for (const Backup::Entry &e : Backup::list(dataFolder(folder))) {
        QString error;
        if (!Backup::remove(dataFolder(folder), e.name, &error))
            failed << error;
    }
    return failed;
}

}
