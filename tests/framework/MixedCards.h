#pragma once
// The cards of the mixed workload: each says which card it is and which version, in fields
// spread over the whole record, so a card made of two writes, or cut short, is told at once.
#include "archive/Record.h"
#include "worklog/WorkRecord.h"

#include <QRegularExpression>
#include <QSet>

#include <ctime>

namespace MixedCards {

inline constexpr char Archive[] = "2017.lav";
inline const int Size = WorkRecord::Size;

// Whole euros, so a total of any cards is exact.
inline qint64 amount(qint64 id)
{
    return id % 89 + 1;
}

inline QString tag(qint64 id, qint64 version)
{
    return QStringLiteral("K%1V%2").arg(id).arg(version);
}

inline QByteArray card(qint64 id, qint64 version)
{
    Record r(WorkRecord::layout());
    // A new card's starting values in the fields the cards leave alone, as an import fills them.
    for (const auto &[field, text] : WorkRecord::defaults(QDate(2017, 6, 15)))
        r.set(QLatin1String(field), text);
    const QString t = tag(id, version);
    QString filler;
    while (filler.size() + t.size() + 1 <= 240)
        filler += t + QLatin1Char('-');
    r.set(QStringLiteral("Cognome"), QStringLiteral("K%1").arg(id));
    r.set(QStringLiteral("Nome"), QStringLiteral("V%1").arg(version));
    r.set(QStringLiteral("CodFisc"), QStringLiteral("RSSMRA80A01H501U"));
    r.set(QStringLiteral("Data"), QStringLiteral("15/06/2017"));
    r.set(QStringLiteral("Attivita"), t);
    r.set(QStringLiteral("TotDovuto"), QStringLiteral("%1,00").arg(amount(id)));
    r.set(QStringLiteral("Note"), filler);
    r.set(QStringLiteral("Desc03"), filler);
    return r.bytes();
}

// A spreadsheet of new cards as the full export writes them: the fields the cards use,
// titled by the card's captions.
inline QByteArray sheetHead()
{
    return "Cognome;Nome;Codice fiscale;Data prestazione;Attivit\xc3\xa0 svolta;Totale dovuto;Note;Desc03";
}

inline QByteArray sheetRow(qint64 id)
{
    Record r(WorkRecord::layout());
    r.bytes() = card(id, 0);
    QStringList cells;
    for (const char *f : {"Cognome", "Nome", "CodFisc", "Data", "Attivita", "TotDovuto", "Note", "Desc03"})
        cells << r.get(QString::fromLatin1(f));
    return cells.join(QLatin1Char(';')).toUtf8();
}

struct Seen {
    bool whole = false;
    qint64 id = -1;
    qint64 version = -1;
};

// The card the bytes hold, whole or not.
inline Seen read(const QByteArray &bytes)
{
    Seen s;
    if (bytes.size() != Size)
        return s;
    Record r(WorkRecord::layout());
    r.bytes() = bytes;
    static const QRegularExpression head(QStringLiteral("^K(\\d+)V(\\d+)$"));
    const QRegularExpressionMatch m = head.match(r.get(QStringLiteral("Attivita")));
    if (!m.hasMatch())
        return s;
    s.id = m.captured(1).toLongLong();
    s.version = m.captured(2).toLongLong();
    s.whole = bytes == card(s.id, s.version);
    return s;
}

// The tags a line of text holds (a list line, an exported row): one card's, whole, when
// exactly one tag appears and appears in every field that carries it.
inline QSet<QString> tagsIn(const QString &line)
{
    static const QRegularExpression t(QStringLiteral("K\\d+V\\d+"));
    QSet<QString> found;
    for (auto it = t.globalMatch(line); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

inline qint64 now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}
