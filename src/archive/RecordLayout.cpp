/*
 * Appends each field at the record's current end, so offsets follow the order of the specs and the
 * size grows by width plus one.
 */
#include "archive/RecordLayout.h"

void RecordLayout::add(const FieldSpec &entry)
{
    const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    m_index.insert(name, int(m_fields.size()));
    m_fields.append(Field{name, entry.width, m_size, entry.kind});
    m_size += fieldBytes(entry);
}
