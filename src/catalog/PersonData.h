#pragma once
#include "catalog/SearchEverywhere.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

// Everything the archives of a data folder hold about one person: the cards that carry the
// person's codice fiscale, and those that name the person (shift tables, projects, notes),
// in every archive of every year.
namespace PersonData {

struct Person {
    QString codFisc;   // upper case, no blanks
    QString surname;   // as the worker card writes it; empty when no name is known
    QString name;
    // The worker card's telephones and e-mail: a project's contact may be one of them.
    QStringList contacts;
    // The identifiers the anonymisation also takes out of free text wherever they appear in
    // the person's cards: IBAN, card and document numbers, address, e-mail, telephones.
    QStringList identifiers;
    bool hasWorkerCard = false;
    // An archive the person's names were to come from could not be read: nothing found
    // without them would be whole, so find() stops with this error.
    QString readError;
    QString fullName() const;   // "Cognome Nome"
};

// The person asked about: the names come from "Cognome Nome" when given (a comma may mark
// where the surname ends: "De Luca, Anna"; without one the first word is the surname),
// otherwise from the worker card with that codice fiscale, otherwise from the newest work card
// that carries it.
Person resolve(const QString &folder, const QString &codFisc, const QString &fullName = QString());

// The forms of the name looked for, in words, for the reports: "Rossi Anna", "Anna Rossi",
// and in the weekly tables' cells also "Rossi A.", "Rossi A" and "A. Rossi".
QStringList nameForms(const Person &person);

enum class FoundBy {
    CodiceFiscale,   // the card carries the person's codice fiscale: it is the person's own
    Nome,            // only the name: the user judges whether it is the person or a namesake
    Recapito         // a project's contact is one of the person's telephones or e-mail
};
QString foundByText(FoundBy by);   // "codice fiscale", "nome", "recapito"

struct Attachment {
    QString field;      // "File01"
    QString path;       // as the card stores it
    QString file;       // the file it names, absolute
    qint64 size = -1;   // -1: the file is not there
};

struct Match {
    int archive = 0;   // index into Result::archives
    qint64 card = 0;   // 1-based
    FoundBy by = FoundBy::Nome;
    // A worker or work card of the person's own (their codice fiscale, or none and their
    // name), as against a card that only names them.
    bool own = false;
    QStringList fields;   // the fields that name the person, in record order
    QString line;         // the card's line as its find screen shows it
    QVector<Attachment> attachments;
    QDate date;         // the card's own date (see cardDate); invalid when it has none
    QByteArray bytes;   // the record as read
};

struct Result {
    bool ok = true;
    QString error;
    Person person;
    QVector<SearchEverywhere::Archive> archives;
    QVector<Match> matches;                    // by archive, then by card number
    QVector<QPair<QString, qint64>> damaged;   // left out: a field longer than its room
    // Files attached to cards that are not the person's own: never removed with them.
    QStringList attachedElsewhere;
};

Result find(const QString &folder, const Person &person);

// One line a card, as the command line writes it (tab-separated): archive file, card number,
// how it was found, the fields that matched.
QStringList cells(const Result &result, const Match &match);

// The printed report: the date, the data folder and the person's identifiers at the top, then
// the cards archive by archive, with their attachments.
QString reportTitle();
QStringList reportLines(const Result &result, const QString &folder, const QDate &today);

// Every field of every card with its caption, as UTF-8 JSON.
QByteArray json(const Result &result, const QString &folder, const QDate &today);
// Writes a file whole, or leaves what was there; the error in words.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

// The matchers, also used to rewrite the texts they find.
struct Matchers {
    QRegularExpression full;       // "Rossi Anna", "Anna Rossi"
    QRegularExpression initials;   // the same and "Rossi A.", "A. Rossi"
    bool valid() const { return full.isValid() && !full.pattern().isEmpty(); }
};
Matchers matchers(const Person &person);
// The weekly tables' day cells, where the short forms are looked for.
bool isDayCell(const QString &kind, const QString &field);
// Fields that hold a file attached to the card and its description.
bool isAttachmentField(const QString &field);

}
