/*
 * Tests the include checker by building small throwaway src/ trees with a matching README in a
 * temporary folder, running IncludeRules::violations on them and matching each returned fault, in
 * order, against a fragment. makeTree writes every file and the README from string specs.
 * fakeTrees_data gives one tree per rule, each made from the clean tree by adding or replacing a
 * file or by adding table rows. relativePaths runs the check from inside the temporary folder with
 * relative arguments, and realTree holds the repository's own src/ to its README.
 */
#include "IncludeRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small tree: three rows, the top one with two rooms, main.cpp belonging to top/.
const QStringList Rows = {QStringLiteral("`side/`, `top/` (with `main.cpp`)"), QStringLiteral("`mid/`"), QStringLiteral("`low/`")};

// Each file as "path|include|include...", one quoted include per line.
const QStringList CleanTree = {
    QStringLiteral("main.cpp|top/T.h"),
    QStringLiteral("top/T.h|mid/M.h"),
    QStringLiteral("top/T.cpp|top/T.h|low/L.h"),
    QStringLiteral("side/S.h"),
    QStringLiteral("mid/M.h|low/L.h"),
    QStringLiteral("mid/M.cpp|M.h"),
    QStringLiteral("low/L.h"),
    QStringLiteral("low/L.cpp|L.h"),
};

// Files listed later take the place of earlier ones with the same path.
QString makeTree(const QString &dir, const QStringList &rows, const QStringList &files)
{
    // A QMap keyed by path lets a later spec replace an earlier one, so a row can change one file
    // of CleanTree; the files are also written in path order.
    QMap<QString, QStringList> byPath;
    for (const QString &spec : files) {
        QStringList parts = spec.split(QLatin1Char('|'));
        byPath.insert(parts.takeFirst(), parts);
    }
    const QString src = dir + QStringLiteral("/src");
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
        const QString path = src + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(path).path());
        QByteArray text = "#pragma once\n";
        for (const QString &include : it.value())
            text += "#include \"" + include.toUtf8() + "\"\n";
        QFile f(path);
        // A failed open or short write returns an empty string, which fakeTrees rejects before
        // running the checker.
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return QString();
    }
    QByteArray readme = "# Tree\n\n## For developers: the rooms of `src/`\n\nIncludes go down.\n\n"
                        "| room | what it holds | may include |\n|---|---|---|\n";
    // Each entry of rows becomes one row of the rooms table, and the faults number these rows from
    // 1.
    for (const QString &row : rows)
        readme += "| " + row.toUtf8() + " | things | the rooms below |\n";
    // A second table under another heading also names `top/`; the clean row expects no fault, so
    // only the rooms table may count as a listing of rooms.
    readme += "\n## Checks\n\n| not | a table of rooms |\n|---|---|\n| `top/` | x |\n";
    QFile f(dir + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::WriteOnly) || f.write(readme) != readme.size())
        return QString();
    return src;
}

}

class TestIncludes : public QObject
{
    Q_OBJECT
private slots:
    void fakeTrees_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");   // one part of each fault's line, in order

        // The clean tree keeps every rule: includes only go to lower rows, bare names like "M.h"
        // resolve next to the including file, and main.cpp is listed with top/.
        QTest::newRow("clean") << Rows << CleanTree << QStringList();
        QTest::newRow("upward include")
            << Rows << (CleanTree + QStringList{QStringLiteral("low/L.cpp|L.h|side/S.h")})
            << QStringList{QStringLiteral("src/low/L.cpp:3: #include \"side/S.h\" goes up: low/ (row 3 of the rooms table) may not include side/ (row 1, above it)")};
        // side/ and top/ share row 1, so an include between them breaks the rule though neither is
        // above the other.
        QTest::newRow("include within the top row")
            << Rows << (CleanTree + QStringList{QStringLiteral("side/S.cpp|side/S.h|top/T.h")})
            << QStringList{QStringLiteral("src/side/S.cpp:3: #include \"top/T.h\" stays in its row: side/ and top/ share row 1")};
        // Including mid/M.h from low/L.cpp also closes a loop with mid/M.h's include of low/L.h,
        // so one include yields both a goes-up fault and a circle fault.
        QTest::newRow("folder circle")
            << Rows << (CleanTree + QStringList{QStringLiteral("low/L.cpp|L.h|mid/M.h")})
            << QStringList{QStringLiteral("src/low/L.cpp:3: #include \"mid/M.h\" goes up"),
                           QStringLiteral("folder circle: low/ -> mid/ -> low/ (src/low/L.cpp:3 includes \"mid/M.h\"; src/mid/M.h:2 includes \"low/L.h\")")};
        // top/ comes back to low/ both directly from T.cpp and through mid/; the shorter circle is
        // expected before the longer.
        QTest::newRow("folder circle through three rows")
            << Rows << (CleanTree + QStringList{QStringLiteral("low/L.cpp|L.h|top/T.h")})
            << QStringList{QStringLiteral("src/low/L.cpp:3: #include \"top/T.h\" goes up"),
                           QStringLiteral("folder circle: low/ -> top/ -> low/ (src/low/L.cpp:3 includes \"top/T.h\"; src/top/T.cpp:3 includes \"low/L.h\")"),
                           QStringLiteral("folder circle: low/ -> top/ -> mid/ -> low/ (src/low/L.cpp:3 includes \"top/T.h\"; src/top/T.h:2 includes \"mid/M.h\"; src/mid/M.h:2 includes \"low/L.h\")")};
        // Both files sit in low/, so no room rule breaks; A.h names B.h by bare name and B.h names
        // A.h by its src/ path, and both spellings must reach the same file.
        QTest::newRow("file circle in one folder")
            << Rows << (CleanTree + QStringList{QStringLiteral("low/A.h|B.h"), QStringLiteral("low/B.h|low/A.h")})
            << QStringList{QStringLiteral("file circle: src/low/A.h -> src/low/B.h -> src/low/A.h (src/low/A.h:2 includes \"B.h\"; src/low/B.h:2 includes \"low/A.h\")")};
        QTest::newRow("file that includes itself")
            << Rows << (CleanTree + QStringList{QStringLiteral("mid/M.h|low/L.h|M.h")})
            << QStringList{QStringLiteral("file circle: src/mid/M.h -> src/mid/M.h (src/mid/M.h:3 includes \"M.h\")")};
        QTest::newRow("folder missing from the table")
            << Rows << (CleanTree + QStringList{QStringLiteral("extra/X.h|low/L.h")})
            << QStringList{QStringLiteral("src/extra/ is missing from the rooms table")};
        QTest::newRow("table room missing from the tree")
            << (Rows + QStringList{QStringLiteral("`gone/`")}) << CleanTree
            << QStringList{QStringLiteral("names `gone/`, which is not a folder of src/")};
        QTest::newRow("root file missing from the table")
            << Rows << (CleanTree + QStringList{QStringLiteral("tool.cpp|low/L.h")})
            << QStringList{QStringLiteral("src/tool.cpp is missing from the rooms table")};
        QTest::newRow("room in two rows")
            << (Rows + QStringList{QStringLiteral("`mid/`")}) << CleanTree
            << QStringList{QStringLiteral("names `mid/` twice (rows 2 and 4)")};
        // The two targets show how a name resolves: "mid/Gone.h" from src/ gives src/mid/Gone.h,
        // and the bare "L.h" in src/mid/ gives src/mid/L.h, not the low/L.h that does exist.
        QTest::newRow("include of a file that does not exist")
            << Rows << (CleanTree + QStringList{QStringLiteral("mid/M.cpp|M.h|mid/Gone.h|L.h")})
            << QStringList{QStringLiteral("src/mid/M.cpp:3: #include \"mid/Gone.h\" names a file that does not exist (src/mid/Gone.h)"),
                           QStringLiteral("src/mid/M.cpp:4: #include \"L.h\" names a file that does not exist (src/mid/L.h)")};
        // Two steps up from src/low/ leave src/; only that fault is expected, not a missing-file
        // one as well.
        QTest::newRow("include out of the tree")
            << Rows << (CleanTree + QStringList{QStringLiteral("low/L.cpp|L.h|../../README.md")})
            << QStringList{QStringLiteral("src/low/L.cpp:3: #include \"../../README.md\" reaches outside src/")};
        // With no rows the README keeps the table's header but no entries, which counts as no
        // table, so every folder, then main.cpp, is reported missing.
        QTest::newRow("no rooms table")
            << QStringList() << CleanTree
            << QStringList{QStringLiteral("has no rooms table"),
                           QStringLiteral("src/low/ is missing from the rooms table"),
                           QStringLiteral("src/mid/ is missing from the rooms table"),
                           QStringLiteral("src/side/ is missing from the rooms table"),
                           QStringLiteral("src/top/ is missing from the rooms table"),
                           QStringLiteral("src/main.cpp is missing from the rooms table")};
    }
    void fakeTrees()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString src = makeTree(dir.path(), rows, files);
        QVERIFY(!src.isEmpty());

        const QStringList faults = IncludeRules::violations(src, dir.filePath(QStringLiteral("README.md")));
        const QString all = faults.join(QLatin1Char('\n'));
        // On a count mismatch the whole list is printed, showing extra or missing faults at once.
        QVERIFY2(faults.size() == expected.size(), qPrintable(all));
        // Each fault must contain its fragment at the same position, so the checker's output order
        // is part of what is tested.
        for (qsizetype i = 0; i < faults.size(); ++i)
            QVERIFY2(faults[i].contains(expected[i]), qPrintable(faults[i]));
    }

    // Paths as a command line gives them, from the current folder.
    void relativePaths()
    {
        QTemporaryDir dir;
        QVERIFY(!makeTree(dir.path(), Rows, CleanTree + QStringList{QStringLiteral("low/L.cpp|L.h|side/S.h")}).isEmpty());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList faults = IncludeRules::violations(QStringLiteral("src"), QStringLiteral("README.md"));
        // The folder is restored before any check, since a failing QCOMPARE returns at once and
        // would leave later tests running from the temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(faults.size(), 1);
        // The fault keeps the relative src/ prefix exactly as given.
        QVERIFY2(faults[0].startsWith(QStringLiteral("src/low/L.cpp:3: #include \"side/S.h\" goes up")), qPrintable(faults[0]));
    }

    // The repository itself: src/ against the rooms table of its README.
    void realTree()
    {
        const QString top = QStringLiteral(VELTARO_SOURCE_DIR);
        const QStringList faults = IncludeRules::violations(top + QStringLiteral("/src"), top + QStringLiteral("/README.md"));
        // Each fault goes to the log on its own line, so the failure message only needs the count.
        for (const QString &fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults against the rooms table of README.md, listed above").arg(faults.size())));
    }
};

// No widgets are built, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestIncludes)
#include "TestIncludes.moc"
