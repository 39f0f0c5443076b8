/*
 * Tests the fixed-record archive layer. It checks the Windows-1252 code page against the
 * platform's converter, how Record stores and reads length-prefixed fields, the worker layout's
 * offsets, and ArchiveFile's numbered record operations. Those operations are also tried with a
 * torn tail, bad paths, a read-only or full file system, and concurrent or killed writers. The
 * last two tests run the archive_appender program from the test binary's folder; its 4043-byte
 * records carry a tag before the first ';' and end with '#'. The scratch-mount tests are skipped
 * where no file system can be mounted.
 */
#include "archive/ArchiveFile.h"
#include "archive/Record.h"
#include "archive/Cp1252.h"
#include "support/ScratchMount.h"
#include "workers/WorkerRecord.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {
// A and B each take a length byte before their width (6 and 4 bytes), and the ZText Z takes its 4
// bytes plus one (5), which gives 15.
constexpr std::array<FieldSpec, 3> Small{{{"A", 5}, {"B", 3}, {"Z", 4, FieldKind::ZText}}};
static_assert(recordSize(Small) == 15);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, so the comparison that follows fails instead of the
    // test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY here returns only from this helper, not from the test that called it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    void codePage()
    {
        QCOMPARE(Cp1252::encode(QString::fromUtf8("€è")), QByteArray("\x80\xe8"));
        // A character with no byte becomes a single '?'; the emoji gives one '?' even though it is
        // two UTF-16 units.
        QCOMPARE(Cp1252::encode(QString::fromUtf8("a中\U0001F600b")), QByteArray("a??b"));
        QCOMPARE(Cp1252::decode(QByteArray("\x80\xe8z")), QString::fromUtf8("€èz"));
    }

    // The code page's own table reads and writes every byte and character as the platform's
    // converter does.
    void codePageTableMatchesTheConverter()
    {
        QStringDecoder decoder("windows-1252");
        QStringEncoder encoder("windows-1252");
        QVERIFY(decoder.isValid() && encoder.isValid());
        // Every byte value from 0 to 255 appears once; decoding them with Qt's converter gives the
        // reference text, and a size of 256 shows each byte maps to exactly one character.
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = decoder.decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::decode(all), text);
        for (int b = 0; b < 256; ++b) {
            QCOMPARE(Cp1252::toUnicode(static_cast<unsigned char>(b)), text.at(b).unicode());
            // Each byte decodes to the converter's character, and that character encodes back to
            // the same byte, in both directions.
            QCOMPARE(Cp1252::fromUnicode(text.at(b).unicode()), b);
        }
        QCOMPARE(Cp1252::encode(text), all);
        QCOMPARE(encoder.encode(text), all);
        // Every other character of the basic plane has no byte: the converter says so too.
        for (char32_t u = 0; u < 0x10000; ++u) {
            // The 256 mapped characters are skipped, and so are the surrogate code units, which
            // are not characters on their own.
            if (text.contains(QChar(char16_t(u))) || (u >= 0xD800 && u < 0xE000))
                continue;
            QCOMPARE(Cp1252::fromUnicode(char16_t(u)), -1);
            // The encoder's state is reset before each character, so an error from one character
            // cannot affect the next; the converter may give nothing or byte 0x1A for "no byte".
            encoder.resetState();
            const QByteArray out = encoder.encode(QString(QChar(char16_t(u))));
            QVERIFY2(out.isEmpty() || out == "\x1a", qPrintable(QString::number(u, 16)));
        }
    }

    void storeAndLoadRules()
    {
        const RecordLayout layout(Small);
        Record r(layout);
        // Filling the record with 'x' first shows which bytes set() writes and which it clears.
        r.bytes().fill('x');
        r.set("A", "  Rossi  ");
        // Leading and trailing spaces are trimmed, so the length byte is 5, followed by the text.
        QCOMPARE(r.bytes().mid(0, 6), QByteArray("\x05Rossi"));
        r.set("B", "abcdef");   // cut to the field's width, no message
        QCOMPARE(r.bytes().mid(6, 4), QByteArray("\x03"
                                                 "abc"));
        r.set("B", "a");   // the rest of the field is cleared
        // The leftover "bc" from the earlier value becomes zero bytes, so nothing of a longer
        // value survives a shorter one.
        QCOMPARE(r.bytes().mid(6, 4), QByteArray("\x01"
                                                 "a\0\0",
                                                 4));
        QCOMPARE(r.get("B"), QString("a"));
        r.set("Z", " ab ");   // ztext is stored untrimmed
        QCOMPARE(r.bytes().mid(10, 5), QByteArray(" ab \0", 5));
        QCOMPARE(r.get("Z"), QString(" ab "));

        // A length byte of 200 is larger than B's width of 3; get() reads only the width, "xyz",
        // and does not run into Z's bytes.
        r.bytes().replace(6, 4, "\xc8xyz");   // a damaged length byte
        QCOMPARE(r.get("B"), QString("xyz"));
    }

    void workerLayoutOffsets()
    {
        const RecordLayout &l = WorkerRecord::layout();
        // The 4043-byte size, the 51 fields and these offsets fix the worker file's format, so any
        // change that moves a field fails here.
        QCOMPARE(l.size(), 4043);
        QCOMPARE(l.count(), 51);
        QCOMPARE(l.field(l.indexOf("Preavviso")).offset, 2415);
        QCOMPARE(l.field(l.indexOf("File01")).offset, 2537);
        QCOMPARE(WorkerRecord::provinces().size(), 112);   // every code the boxes must offer
        QCOMPARE(WorkerRecord::provinces().first(), QString("AG"));
        QCOMPARE(WorkerRecord::provinces().last(), QString("VV"));
    }

    void operations()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.pro");
        ArchiveFile a(path, 15);
        QVERIFY(a.openOrCreate());
        QVERIFY(QFile::exists(path));
        QCOMPARE(a.recordCount(), 0);
        QByteArray buf;
        // Records are numbered from 1; an empty file has no record 1 to read.
        QVERIFY(!a.readRecord(1, buf));
        // appendRecord returns the new record's number.
        QCOMPARE(a.appendRecord(QByteArray(15, '1')), 1);
        QCOMPARE(a.appendRecord(QByteArray(15, '2')), 2);
        QVERIFY(a.writeRecord(1, QByteArray(15, '3')));
        // writeRecord only rewrites existing records: record 3, past the end of a two-record file,
        // is refused and the file does not grow.
        QVERIFY(!a.writeRecord(3, QByteArray(15, '4')));
        QVERIFY(a.readRecord(2, buf));
        QCOMPARE(buf, QByteArray(15, '2'));
        QVERIFY(a.close());
        // The file is just the records back to back, with no header; record 1 now holds the
        // rewritten '3's.
        QCOMPARE(readAll(path), QByteArray(15, '3') + QByteArray(15, '2'));

        QList<qint64> seen;
        // scan still works after close and visits the records in order, numbered from 1.
        QVERIFY(a.scan([&](qint64 n, const char *rec) { seen << n; return rec[0] != '\0'; }));
        QCOMPARE(seen, (QList<qint64>{1, 2}));
    }

    void trailingPartialRecordIsIgnoredThenOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.pro");
        // One whole record followed by 7 stray bytes.
        writeAll(path, QByteArray(15, 'a') + QByteArray(7, 'z'));
        ArchiveFile a(path, 15);
        QVERIFY(a.openOrCreate());
        // Only whole records count: 22 bytes / 15 gives 1.
        QCOMPARE(a.recordCount(), 1);
        QCOMPARE(a.appendRecord(QByteArray(15, 'b')), 2);
        a.close();
        // The append goes at offset 15 and replaces the 7 stray bytes, so the file ends at 30
        // bytes.
        QCOMPARE(readAll(path), QByteArray(15, 'a') + QByteArray(15, 'b'));
    }

    void badPathsFailWithoutHarm()
    {
        QTemporaryDir dir;
        // A folder given as the path: opening fails with error text, and scan fails too.
        ArchiveFile folder(dir.path(), 15);
        QVERIFY(!folder.openOrCreate());
        QVERIFY(!folder.errorText().isEmpty());
        QVERIFY(!folder.scan([](qint64, const char *) { return true; }));

        // A missing folder is not created, whether the file is opened for writing or for reading.
        ArchiveFile missingFolder(dir.filePath("nope/t.pro"), 15);
        QVERIFY(!missingFolder.openOrCreate());
        QVERIFY(!missingFolder.openForReading());
    }

    void readOnlyFolderKeepsArchive()
    {
        ScratchMount mount("1M");
        if (!mount.ok())
            QSKIP("cannot mount a scratch file system here");
        const QString path = mount.path() + "/t.pro";
        writeAll(path, QByteArray(30, 'k'));
        QVERIFY(mount.makeReadOnly());
        ArchiveFile a(path, 15);
        // openOrCreate needs write access and fails, while opening for reading still finds 30 / 15
        // = 2 records.
        QVERIFY(!a.openOrCreate());
        QVERIFY(a.openForReading());   // reading still works
        QCOMPARE(a.recordCount(), 2);
        a.close();
        ArchiveFile b(mount.path() + "/new.pro", 15);
        QVERIFY(!b.openOrCreate());
        // Neither failed open changes the existing file.
        QCOMPARE(readAll(path), QByteArray(30, 'k'));
    }

    void fullDiskLeavesArchiveAsItWas()
    {
        // 100 records of 4043 bytes would need about 404 kB, so a 64k file system fills up after
        // some number between 1 and 99.
        ScratchMount mount("64k");
        if (!mount.ok())
            QSKIP("cannot mount a scratch file system here");
        const QString path = mount.path() + "/t.pro";
        const int size = 4043;
        ArchiveFile a(path, size);
        QVERIFY(a.openOrCreate());
        qint64 n = 0;
        for (int i = 0; i < 100; ++i) {
            const qint64 got = a.appendRecord(QByteArray(size, char('a' + i % 26)));
            // appendRecord returns 0 on failure; n keeps the number of the last append that
            // succeeded.
            if (got == 0)
                break;
            n = got;
        }
        QVERIFY(n > 0 && n < 100);   // the disk filled up
        QVERIFY(!a.errorText().isEmpty());
        a.close();
        // The file holds exactly n whole records, so the failed append left no partial bytes
        // behind.
        QCOMPARE(QFileInfo(path).size(), n * size);
    }

    void concurrentAppendsLoseNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        const QString appender = QCoreApplication::applicationDirPath() + "/archive_appender";
        // Four processes append 2000 records each to the same file at once: 8000 records, or
        // 32,344,000 bytes.
        const int writers = 4, each = 2000;
        QList<QProcess *> procs;
        for (int w = 0; w < writers; ++w) {
            auto *p = new QProcess(this);
            p->start(appender, {path, QString::number(w), QString::number(each)});
            procs << p;
        }
        for (QProcess *p : procs) {
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QByteArray all = readAll(path);
        QCOMPARE(all.size(), writers * each * 4043);
        QSet<QByteArray> tags;
        for (int i = 0; i < writers * each; ++i) {
            const QByteArray rec = all.mid(i * 4043, 4043);
            // The tag before ';' names the writer before its ':', and that writer's fill letter is
            // 'A' plus its number, so the tag "2:17" expects 'C'.
            const QByteArray tag = rec.left(rec.indexOf(';'));
            const char fill = char('A' + tag.left(tag.indexOf(':')).toInt());
            QCOMPARE(rec.at(4042), '#');
            // Byte 4000 must still hold the writer's fill letter and the last byte must be '#'.
            QCOMPARE(rec.at(4000), fill);   // intact: not interleaved with another card
            tags.insert(tag);
        }
        // All 8000 tags are distinct, so no record was lost or written twice.
        QCOMPARE(tags.size(), writers * each);
    }

    void killedWriterLosesNoAcknowledgedCard()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Dipendenti.pro");
        QProcess writer;
        writer.start(QCoreApplication::applicationDirPath() + "/archive_appender", {path, "1", "100000"});
        QVERIFY(writer.waitForStarted());
        QByteArray acknowledged;
        // Each output line counts as one append the writer reported done; reading stops after 200
        // lines or 10 seconds without output.
        while (acknowledged.count('\n') < 200 && writer.waitForReadyRead(10000))
            acknowledged += writer.readAllStandardOutput();
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        acknowledged += writer.readAllStandardOutput();
        const int acked = int(acknowledged.count('\n'));
        QVERIFY(acked >= 200);

        const QByteArray all = readAll(path);
        // Integer division leaves out a torn last record, if there is one.
        const qint64 whole = all.size() / 4043;
        QVERIFY(whole >= acked);   // everything acknowledged is there
        for (qint64 i = 0; i < whole; ++i) {
            const QByteArray rec = all.mid(i * 4043, 4043);
            // Record i must carry the tag "1:i", so the records are in append order, with no gaps
            // and none torn.
            QCOMPARE(rec.left(rec.indexOf(';')), "1:" + QByteArray::number(i));
            QCOMPARE(rec.at(4042), '#');
        }
        // A torn tail, if any, is ignored and overwritten by the next append.
        ArchiveFile a(path, 4043);
        QVERIFY(a.openOrCreate());
        // Reopening counts only whole records, and the next append starts at the torn tail, so the
        // file ends at exactly whole + 1 records.
        QCOMPARE(a.recordCount(), whole);
        QCOMPARE(a.appendRecord(QByteArray(4043, 'n')), whole + 1);
        a.close();
        QCOMPARE(QFileInfo(path).size(), (whole + 1) * 4043);
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "TestArchive.moc"
