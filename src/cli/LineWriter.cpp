/*
 * Implements LineWriter's output paths. Single lines and tab-separated rows are encoded into the
 * member buffer. Long result lists are converted into per-thread slices that are written in order.
 * Every path ends in put, which flushes the stream and then writes the bytes straight to its
 * device. A stream with no device gets the same bytes decoded back to text.
 */
#include "cli/LineWriter.h"

#include "archive/ArchiveScan.h"

#include <QIODevice>

#include <algorithm>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace Cli {

namespace {
// Megabytes filled page by page cost a fault per page; huge pages make that a few faults.
// Only a hint.
void preferHugePages(QByteArray &room)
{
#ifdef MADV_HUGEPAGE
    // Huge is 2 MiB. from rounds the buffer's start up to that boundary and to rounds its end
    // down, so only whole huge pages inside the buffer are advised. For example, a 3 MiB buffer
    // starting 1 MiB past a boundary covers exactly one huge page.
    constexpr quintptr Huge = 2 << 20;
    const quintptr from = (quintptr(room.data()) + Huge - 1) & ~(Huge - 1);
    const quintptr to = (quintptr(room.data()) + quintptr(room.size())) & ~(Huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_HUGEPAGE);
#else
    Q_UNUSED(room);
#endif
}
}

void LineWriter::row(std::initializer_list<QStringView> fields)
{
    QString text;
    bool first = true;
    for (QStringView field : fields) {
        // std::exchange returns the old value and clears first, so a tab goes before every field
        // except the first.
        if (!std::exchange(first, false))
            text += QLatin1Char('\t');
        const qsizetype at = text.size();
        text += field;
        // Only the newly appended field is scanned, so the tabs already placed between fields
        // stay.
        for (qsizetype i = at; i < text.size(); ++i)
            if (separates(text.at(i)))
                text[i] = QLatin1Char(' ');
    }
    line(text);
}

void LineWriter::lines(const ResultLines &lines)
{
    // Under 4096 lines the conversion stays on this thread, unless threads are forced. Otherwise
    // there is one slice per thread, but never more slices than lines.
    const qsizetype pieces = lines.size() < 4096 && !ArchiveScan::threadsForced()
                                 ? 1
                                 : std::min<qsizetype>(ArchiveScan::threads(), lines.size());
    if (pieces <= 1) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype at = m_buffer.size();
            // The buffer grows by the room reserved for line i plus one byte for the break, then
            // is cut back to what was actually written.
            m_buffer.resize(at + lines.utf8Room(i) + 1);
            char *out = lines.utf8(i, m_buffer.data() + at, true);
            *out++ = '\n';
            m_buffer.resize(out - m_buffer.data());
            if (m_buffer.size() >= Chunk)
                flush();
        }
        return;
    }
    // In batches, so that a list of any length needs only a few megabytes more.
    std::vector<QByteArray> slices(static_cast<size_t>(pieces));
    // Each round converts 4096 lines per slice; with 4 threads that is 16384 lines before the
    // slices are written. This bounds the extra memory held at any time.
    const qsizetype batch = 4096 * pieces;
    for (qsizetype first = 0; first < lines.size(); first += batch) {
        const qsizetype count = std::min(batch, lines.size() - first);
        ArchiveScan::onThreads(int(pieces), [&](int piece) {
            const qsizetype from = first + count * piece / pieces, to = first + count * (piece + 1) / pieces;
            qsizetype room = 0;
            for (qsizetype i = from; i < to; ++i)
                room += lines.utf8Room(i) + 1;
            QByteArray &slice = slices[size_t(piece)];
            slice.resize(room);
            preferHugePages(slice);
            char *out = slice.data();
            for (qsizetype i = from; i < to; ++i) {
                out = lines.utf8(i, out, true);
                *out++ = '\n';
            }
            slice.resize(out - slice.data());
        });
        // Slices go out in piece order, so the output keeps the list's order.
        for (const QByteArray &slice : slices)
            write(slice);
    }
}

void LineWriter::flush()
{
    if (m_buffer.isEmpty())
        return;
    put(m_buffer);
    m_buffer.resize(0);   // keeps the room: clear() would give it back
}

void LineWriter::write(const QByteArray &bytes)
{
    // Lines still waiting in the buffer must go out before these bytes, or the output order would
    // change.
    flush();
    put(bytes);
}

void LineWriter::put(const QByteArray &bytes)
{
    if (QIODevice *device = m_out.device()) {
        m_out.flush();   // whatever was streamed before goes first
        // Once the stream has failed nothing more is written, and a short write marks the stream
        // failed.
        if (m_out.status() == QTextStream::Ok && device->write(bytes) != bytes.size())
            m_out.setStatus(QTextStream::WriteFailed);
    } else {
        m_out << QString::fromUtf8(bytes);
    }
}

bool LineWriter::separates(QChar c)
{
    const char16_t u = c.unicode();
    // These are the controls below 0x20 (which include tab, CR and LF), DEL, NEL, and the Unicode
    // line and paragraph separators.
    return u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029;
}

}
