#pragma once
#include "catalog/PersonData.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Anonymising a former worker: in every card that names the person, the identifying fields
// become one pseudonym (the same in every archive) or blanks, the name is taken out of the
// free text, and the files attached to the person's own cards are removed. Hours, amounts,
// dates, activities and project codes stay as they are, so every total stays the same.
namespace Anonymiser {

// The register of anonymisations, in the data folder: one line each, never the former data.
inline constexpr char RegisterName[] = "Registro-anonimizzazioni.txt";
// Kept while the cards are rewritten, so that a run cut short is finished under the same
// pseudonym; removed at the end.
inline constexpr char PendingName[] = "Anonimizzazione-in-corso.txt";
// The longest term Italian law sets for keeping accounting records.
inline constexpr int DefaultTermYears = 10;

struct Change {
    QString field;
    QString before;
    QString after;
    bool cut = false;   // the new text did not fit the field and was cut to it
};

struct CardPlan {
    int match = 0;   // index into Plan::found.matches
    QVector<Change> changes;
    QByteArray after;          // the record once rewritten
    QStringList removeFiles;   // attached files removed with the card's data
    QStringList keptFiles;     // also attached to another card: left where they are
    bool young = false;        // within the keeping term, or of no known date
    QString why;               // for a young card: its date and the term
};

struct Plan {
    PersonData::Result found;
    QString pseudonym;
    bool resumed = false;   // the pseudonym of a run cut short
    int termYears = DefaultTermYears;
    QDate today;
    QVector<CardPlan> cards;   // the cards that change, in the order of found.matches
    int youngCount() const;
    // The cards found only by name or contact, which may be a namesake's.
    int nameOnlyCount() const;
    // Drops those cards from the plan: the user judged them someone else's.
    void dropNameOnly();
};

// The pseudonym: the one of a run cut short for this codice fiscale, otherwise the number
// after the highest the register and any run cut short have used ("ANONIMO-0001" first).
QString pseudonymFor(const QString &folder, const QString &codFisc, bool *resumed = nullptr);

Plan plan(const QString &folder, const PersonData::Result &found, int termYears, const QDate &today);

// Every change, card by card, for the user to read before confirming.
QStringList dryRunLines(const Plan &plan);
// "Registro lavori 2024, scheda n. 3": a card of the plan in words.
QString cardWords(const Plan &plan, int card);

struct Outcome {
    bool ok = false;
    QString error;                  // what stopped it; the cards already written are listed
    QString backup;                 // the backup taken first
    QStringList written;            // "2024.lav: 3"
    QStringList left;               // young cards not confirmed, in words, with why
    QStringList changedMeanwhile;   // written by someone else since the plan: left, to plan again
    QStringList removedFiles;
    QStringList notRemoved;   // files that could not be removed, with why
    QString registerLine;
};

// Backs the archives up, rewrites every card of the plan that is old enough or confirmed
// (indices into plan.cards), removes the files, then adds the register line.
Outcome apply(const QString &folder, const Plan &plan, const QSet<int> &confirmedYoung, const QDateTime &now,
              const QString &account);

// Who ran it: the system user and the computer, as "utente@computer".
QString account();

// The notice that the backups still hold the person's data until they roll out.
QString backupNotice(const QString &folder);
// Deletes every backup of the folder; the names of those that could not be deleted.
QStringList removeBackups(const QString &folder);

}
