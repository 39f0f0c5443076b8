#pragma once
#include "archive/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>

// One record's bytes with the store and load rules.
class Record
{
public:
    explicit Record(const RecordLayout &layout);

    const RecordLayout &layout() const { return *m_layout; }
    QByteArray &bytes() { return m_bytes; }
    const QByteArray &bytes() const { return m_bytes; }

    QString get(int field) const;
    QString get(const QString &name) const;
    void set(int field, const QString &text);
    void set(const QString &name, const QString &text);

    // The meaningful stored bytes of a field, never past its width.
    // Inline: the finds read it for every field of every card.
    static QByteArrayView raw(const RecordLayout::Field &field, const char *record)
    {
        const char *p = record + field.offset;
        if (field.kind == FieldKind::ZText) {
            // A field filled to its last byte by another program has no zero: all of it is text.
            const void *zero = std::memchr(p, 0, size_t(field.width) + 1);
            return QByteArrayView(p, zero ? static_cast<const char *>(zero) - p : field.width + 1);
        }
        // A damaged length byte never reads past the field.
        const int length = qMin(int(static_cast<unsigned char>(p[0])), field.width);
        return QByteArrayView(p + 1, length);
    }
    static QString load(const RecordLayout::Field &field, const char *record);

private:
    int checkedIndex(const QString &name) const;

    const RecordLayout *m_layout;
    QByteArray m_bytes;
};
