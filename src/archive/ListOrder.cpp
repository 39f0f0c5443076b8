#include "archive/ListOrder.h"

#include "archive/Cp1252.h"
#include "archive/ResultLines.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ListOrder {

namespace {

// The rank of each byte: a-z count as A-Z, every other byte is its own rank.
constexpr std::array<unsigned char, 256> makeRanks()
{
    std::array<unsigned char, 256> rank{};
    for (int b = 0; b < 256; ++b)
        rank[size_t(b)] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return rank;
}

constexpr std::array<unsigned char, 256> rank = makeRanks();

}

int compare(QByteArrayView a, QByteArrayView b)
{
    // Skip equal stretches eight bytes at a time; only where the bytes differ can folding
    // make them equal.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            quint64 x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x == y) {
                i += 8;
                continue;
            }
        }
        const unsigned char p = rank[static_cast<unsigned char>(a[i])];
        const unsigned char q = rank[static_cast<unsigned char>(b[i])];
        if (p != q)
            return p < q ? -1 : 1;
        ++i;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compare(const QString &a, const QString &b)
{
    return compare(QByteArrayView(Cp1252::encode(a)), QByteArrayView(Cp1252::encode(b)));
}

void sort(QStringList &lines)
{
    ResultLines order;
    for (const QString &l : std::as_const(lines))
        order.append(Cp1252::encode(l));
    order.sort();
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        sorted.append(lines.at(order.addedAs(i)));
    lines = std::move(sorted);
}

}
