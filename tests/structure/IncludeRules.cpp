/*
 * Checks the source tree's include structure against a table in a readme. The table gives each
 * folder directly in src/, a room, a row counted from the top, and may attach root files to a
 * room. violations reads the table and compares it with the real folders and root files both ways.
 * It resolves every quoted #include of every .h and .cpp file and reports includes that leave the
 * tree, name missing files, go up, or stay within a row. It then builds folder and file include
 * graphs and reports their circles, found by circles; the result is a list of readable messages,
 * empty when nothing is wrong.
 */
#include "IncludeRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace IncludeRules {

namespace {

// Must equal the readme's heading text once the # marks and the surrounding spaces are stripped.
const QString RoomsHeading = QStringLiteral("For developers: the rooms of `src/`");
const QString OrderRule = QStringLiteral("a file may include files of its own room and of the rooms in the rows below its own only");
// %1 is filled with "folders" or "files".
const QString CircleRule = QStringLiteral("no two %1 may include each other, directly or through others");
// Circles are listed up to this many of each kind, searched for so long: past that the list
// stops helping.
constexpr int MaxCircles = 50;
constexpr long MaxSteps = 2'000'000;

// A root file missing from rootFile has no room, and roomOf returns an empty string for it.
struct Rooms {
    QHash<QString, int> row;            // room -> row of the table, 1 at the top
    QHash<QString, QString> rootFile;   // file at the root of src/ -> the room it belongs to
};

struct Include {
    QString file;     // including file, relative to the source root
    int line = 0;     // 1-based
    QString text;     // as written between the quotes
    QString target;   // resolved, relative to the source root
};

// Decodes the file as UTF-8 and splits on \n only, so CRLF lines keep their \r; the regexes below
// tolerate it through trailing \s. On failure *ok is false and the list is empty.
QStringList readLines(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')) : QStringList();
}

// The table right under the rooms heading: one row per level, top first; its first cell names
// the rooms of the row in backticks (`shell/`) and, after a room, the files of src/'s root
// that belong to it (`main.cpp`).
Rooms readRooms(const QString &readmePath, QStringList &faults)
{
    Rooms rooms;
    bool ok = false;
    const QStringList lines = readLines(readmePath, &ok);
    if (!ok) {
        faults << QStringLiteral("%1: cannot be read, so the rooms table is unknown").arg(readmePath);
        return rooms;
    }
    const QRegularExpression heading(QStringLiteral("^#+\\s*(.*?)\\s*$"));
    qsizetype i = 0;
    // Headings of any level count; only the text after the # marks is compared.
    while (i < lines.size() && heading.match(lines[i]).captured(1) != RoomsHeading)
        ++i;
    if (i == lines.size()) {
        faults << QStringLiteral("%1: no section \"%2\" with the rooms table").arg(readmePath, RoomsHeading);
        return rooms;
    }
    ++i;
    // Skips to the first table line, stopping at the next heading so that a table of another
    // section is never taken.
    while (i < lines.size() && !lines[i].startsWith(QLatin1Char('|')) && !lines[i].startsWith(QLatin1Char('#')))
        ++i;
    QStringList table;
    for (; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i)
        table << lines[i];
    // A table needs a header, the --- line and at least one row.
    if (table.size() < 3) {
        faults << QStringLiteral("%1: the section \"%2\" has no rooms table (a header, a --- line and one row per level)").arg(readmePath, RoomsHeading);
        return rooms;
    }

    const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    // Rows start after the header and the separator, so r = 2 is row 1 (rowNumber = r - 1).
    for (qsizetype r = 2; r < table.size(); ++r) {
        const int rowNumber = int(r - 1);
        // In "| `shell/` `main.cpp` | ...", section 1 is the text between the first and the second
        // bar: the first cell.
        const QString firstCell = table[r].section(QLatin1Char('|'), 1, 1);
        QString room;
        // A backticked name ending in / opens a room, and the names after it belong to that room
        // as root files until the next room. Several rooms may share a row and its number.
        for (auto it = quoted.globalMatch(firstCell); it.hasNext();) {
            const QString name = it.next().captured(1).trimmed();
            if (name.endsWith(QLatin1Char('/'))) {
                room = name.chopped(1);
                // A room must be one folder name, so `/` or `a/b/` is reported.
                if (room.isEmpty() || room.contains(QLatin1Char('/')))
                    faults << QStringLiteral("%1: row %2 of the rooms table names `%3`, which is not a folder directly in src/").arg(readmePath).arg(rowNumber).arg(name);
                else if (rooms.row.contains(room))
                    faults << QStringLiteral("%1: the rooms table names `%2/` twice (rows %3 and %4); each room has one row").arg(readmePath, room).arg(rooms.row.value(room)).arg(rowNumber);
                else
                    rooms.row.insert(room, rowNumber);
            } else if (room.isEmpty()) {
                faults << QStringLiteral("%1: row %2 of the rooms table names the file `%3` before any room; write it after the room it belongs to").arg(readmePath).arg(rowNumber).arg(name);
            } else {
                rooms.rootFile.insert(name, room);
            }
        }
        // room holds the last room seen in the row, and stays empty if the row named none.
        if (room.isEmpty())
            faults << QStringLiteral("%1: row %2 of the rooms table names no room (`name/` in its first cell)").arg(readmePath).arg(rowNumber);
    }
    return rooms;
}

// A path with a folder belongs to its first folder, so "workers/WorkerRecord.h" gives "workers". A
// root file belongs to the room the table gives it.
QString roomOf(const QString &file, const Rooms &rooms)
{
    const qsizetype slash = file.indexOf(QLatin1Char('/'));
    return slash < 0 ? rooms.rootFile.value(file) : file.left(slash);
}

// Elementary circles of a directed graph, each once, starting from its smallest node.
// Only nodes of one strongly connected part can share a circle, so the search stays there.
QList<QStringList> circles(const QMap<QString, QStringList> &edges, bool *cut)
{
    QHash<QString, int> index, low, part;
    QStringList stack;
    QSet<QString> onStack;
    int counter = 0, parts = 0;
    // Tarjan's strongly connected parts: each node gets a discovery index and the lowest index it
    // reaches back on the stack. When the two are equal, v roots a part, and the stack is popped
    // down to v into that part.
    std::function<void(const QString &)> connect = [&](const QString &v) {
        index[v] = low[v] = counter++;
        stack << v;
        onStack.insert(v);
        for (const QString &w : edges.value(v)) {
            if (!index.contains(w)) {
                connect(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            QString w;
            do {
                w = stack.takeLast();
                onStack.remove(w);
                part[w] = parts;
            } while (w != v);
            ++parts;
        }
    };
    // Only the keys of edges start a search. Targets with no edges of their own are reached by the
    // recursion and still get a part.
    for (auto it = edges.cbegin(); it != edges.cend(); ++it)
        if (!index.contains(it.key()))
            connect(it.key());

    QList<QStringList> found;
    *cut = false;
    QStringList path;
    long steps = 0;
    // Depth-first from start, only over nodes greater than start, in start's part and not on the
    // path. Reaching start again records path + start as a circle. Because every other node must
    // exceed start, each circle is listed once, from its smallest node: a -> b -> a is found from
    // a only.
    std::function<void(const QString &, const QString &)> walk = [&](const QString &start, const QString &v) {
        for (const QString &w : edges.value(v)) {
            // steps counts the edges tried across all starts; once past MaxSteps, or once *cut is
            // set, every level returns.
            if (*cut || ++steps > MaxSteps) {
                *cut = true;
                return;
            }
            if (w == start) {
                // The circle after the first MaxCircles sets cut instead of being added.
                if (found.size() == MaxCircles) {
                    *cut = true;
                    return;
                }
                // path already begins with start, so a circle lists start first and last, as in
                // {a, b, a}.
                found << (path + QStringList{start});
            } else if (w > start && part.value(w) == part.value(start) && !path.contains(w)) {
                path << w;
                walk(start, w);
                path.removeLast();
            }
        }
    };
    // Starts follow the QMap's key order, so reports come in a stable order.
    for (auto it = edges.cbegin(); it != edges.cend() && !*cut; ++it) {
        path = QStringList{it.key()};
        walk(it.key(), it.key());
    }
    return found;
}

QString where(const QString &top, const Include &inc)
{
    return QStringLiteral("%1/%2:%3").arg(top, inc.file).arg(inc.line);
}

}

// Gathers every fault as a message; readRooms adds its own faults and still returns whatever rooms
// it did read.
QStringList violations(const QString &sourceRoot, const QString &readmePath)
{
    QStringList faults;
    const Rooms rooms = readRooms(readmePath, faults);
    // The path is made absolute first, so that dirName gives the real folder name even for a
    // relative or "." root.
    const QDir root(QFileInfo(sourceRoot).absoluteFilePath());
    // Paths are shown as from the repository's top ("src/workers/...").
    const QString top = root.dirName();

    // The table against the tree, both ways.
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Every folder of the root must have a row, and every room in the table must be a folder; both
    // lists are sorted for a fixed message order.
    for (const QString &folder : folders)
        if (!rooms.row.contains(folder))
            faults << QStringLiteral("%1/%2/ is missing from the rooms table of %3; every folder of %1/ has its row").arg(top, folder, readmePath);
    QStringList tableRooms = rooms.row.keys();
    tableRooms.sort();
    for (const QString &room : std::as_const(tableRooms))
        if (!folders.contains(room))
            faults << QStringLiteral("the rooms table of %1 names `%2/`, which is not a folder of %3/").arg(readmePath, room, top);
    QStringList rootFiles = rooms.rootFile.keys();
    rootFiles.sort();
    for (const QString &file : std::as_const(rootFiles))
        if (!QFileInfo(root.filePath(file)).isFile())
            faults << QStringLiteral("the rooms table of %1 names `%2`, which is not a file of %3/").arg(readmePath, file, top);

    QStringList files;
    // Only .h and .cpp files count, at any depth; their paths are made relative to the root and
    // sorted.
    for (QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << root.relativeFilePath(it.next());
    files.sort();
    // A file directly in src/ must be named in the table, because otherwise roomOf gives it no
    // room.
    for (const QString &file : std::as_const(files))
        if (!file.contains(QLatin1Char('/')) && !rooms.rootFile.contains(file))
            faults << QStringLiteral("%1/%2 is missing from the rooms table of %3; name it in the first cell of its room's row, after the room").arg(top, file, readmePath);

    // Every quoted include, resolved: from src/, or from the including file's folder when the
    // name is bare or starts with ./ or ../.
    const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Include> includes;
    for (const QString &file : std::as_const(files)) {
        bool ok = false;
        const QStringList lines = readLines(root.filePath(file), &ok);
        // A file that cannot be read is reported and yields no includes.
        if (!ok)
            faults << QStringLiteral("%1/%2 cannot be read").arg(top, file);
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QRegularExpressionMatch m = includeLine.match(lines[n]);
            if (!m.hasMatch())
                continue;
            Include inc{.file = file, .line = int(n + 1), .text = m.captured(1), .target = QString()};
            // "Foo.h", "./Foo.h" and "../x/Foo.h" resolve from the including file's folder, and
            // "workers/Foo.h" from src/. For example, "shifts/A.cpp" including "../support/B.h"
            // gives support/B.h.
            const bool local = !inc.text.contains(QLatin1Char('/')) || inc.text.startsWith(QLatin1String("./")) || inc.text.startsWith(QLatin1String("../"));
            const QString from = local ? QFileInfo(file).path() : QStringLiteral(".");
            inc.target = QDir::cleanPath(from + QLatin1Char('/') + inc.text);
            // cleanPath keeps a leading ../ when a path climbs above the root, as when a root file
            // includes "../x.h".
            if (inc.target.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(inc.target))
                faults << QStringLiteral("%1: #include \"%2\" reaches outside %3/; includes name files of %3/ only").arg(where(top, inc), inc.text, top);
            else if (!QFileInfo(root.filePath(inc.target)).isFile())
                faults << QStringLiteral("%1: #include \"%2\" names a file that does not exist (%3/%4); write the path from %3/, or a bare name for a file of the same folder").arg(where(top, inc), inc.text, top, inc.target);
            else
                includes << inc;
        }
    }

    // The order of the rows.
    for (const Include &inc : std::as_const(includes)) {
        // Includes within one room, or touching a file with no row, are not ranked.
        const QString from = roomOf(inc.file, rooms);
        const QString to = roomOf(inc.target, rooms);
        if (from == to || !rooms.row.contains(from) || !rooms.row.contains(to))
            continue;
        const int fromRow = rooms.row.value(from), toRow = rooms.row.value(to);
        // Rows count from the top, so including a room with a smaller row number goes up.
        if (toRow < fromRow)
            faults << QStringLiteral("%1: #include \"%2\" goes up: %3/ (row %4 of the rooms table) may not include %5/ (row %6, above it); %7").arg(where(top, inc), inc.text, from).arg(fromRow).arg(to).arg(toRow).arg(OrderRule);
        else if (toRow == fromRow)
            faults << QStringLiteral("%1: #include \"%2\" stays in its row: %3/ and %4/ share row %5 of the rooms table and may not include each other; %6").arg(where(top, inc), inc.text, from, to).arg(fromRow).arg(OrderRule);
    }

    // Circles of folders, then of files, each step shown by one include that makes it.
    QMap<QString, QStringList> folderEdges, fileEdges;
    // Each edge is kept once, with the first include that made it, keyed by its two ends joined
    // with a newline.
    QHash<QString, Include> folderStep, fileStep;
    const auto step = [](const QString &a, const QString &b) { return a + QLatin1Char('\n') + b; };
    for (const Include &inc : std::as_const(includes)) {
        const QString from = roomOf(inc.file, rooms), to = roomOf(inc.target, rooms);
        // Folder edges need a room at both ends and leave out a room's includes of itself.
        if (!from.isEmpty() && !to.isEmpty() && from != to && !folderStep.contains(step(from, to))) {
            folderStep.insert(step(from, to), inc);
            folderEdges[from] << to;
        }
        if (!fileStep.contains(step(inc.file, inc.target))) {
            fileStep.insert(step(inc.file, inc.target), inc);
            fileEdges[inc.file] << inc.target;
        }
    }
    // Sorted targets fix the search order, and with it which circles are reported before a cut.
    for (QStringList &targets : folderEdges)
        targets.sort();
    for (QStringList &targets : fileEdges)
        targets.sort();

    const auto report = [&](const QMap<QString, QStringList> &edges, const QHash<QString, Include> &steps,
                            const QString &kind, const QString &prefix, const QString &suffix) {
        bool cut = false;
        for (const QStringList &circle : circles(edges, &cut)) {
            QStringList names, made;
            for (qsizetype k = 0; k < circle.size(); ++k)
                names << prefix + circle[k] + suffix;
            // A circle {a, b, a} has two steps, and each is explained by the include stored for
            // it.
            for (qsizetype k = 0; k + 1 < circle.size(); ++k) {
                const Include &inc = steps.value(step(circle[k], circle[k + 1]));
                made << QStringLiteral("%1 includes \"%2\"").arg(where(top, inc), inc.text);
            }
            faults << QStringLiteral("%1 circle: %2 (%3); %4").arg(kind, names.join(QLatin1String(" -> ")), made.join(QLatin1String("; ")), CircleRule.arg(kind + QLatin1Char('s')));
        }
        // A cut search adds one message saying the list is incomplete.
        if (cut)
            faults << QStringLiteral("%1 circles: the search stopped here, there are more").arg(kind);
    };
    report(folderEdges, folderStep, QStringLiteral("folder"), QString(), QStringLiteral("/"));
    // Files are shown with the top folder prefixed, and folders with a trailing slash.
    report(fileEdges, fileStep, QStringLiteral("file"), top + QLatin1Char('/'), QString());
    return faults;
}

}
