#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The order of every result list: character codes of the Windows-1252 text, with the
// letters A-Z taken as equal to a-z and no other folding. ResultLines keeps whole lists in
// that order; the functions below order single texts the same way.
namespace ListOrder {

int compare(QByteArrayView a, QByteArrayView b);
int compare(const QString &a, const QString &b);
inline bool less(const QString &a, const QString &b) { return compare(a, b) < 0; }
// Equal lines keep the order they came in.
void sort(QStringList &lines);

}
