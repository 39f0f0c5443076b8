#pragma once
#include "archive/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
    static QByteArrayView raw(const RecordLayout::Field &field, const char *record);
    static QString load(const RecordLayout::Field &field, const char *record);

private:
    int checkedIndex(const QString &name) const;

    const RecordLayout *m_layout;
    QByteArray m_bytes;
};
