/*
 * Sets up each screen test: a temporary program folder, a fixed today, recorded dialogs and
 * desktop openings, and a fresh ScreenRegistry that the destructor tears down. Static helpers then
 * find, click, focus and aim controls by object name.
 */
#pragma once
#include "archive/YearCardScreen.h"
#include "framework/Clock.h"
#include "framework/Desktop.h"
#include "framework/Dialogs.h"
#include "settings/ProgramFolder.h"
#include "shell/ScreenRegistry.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// A fresh program folder, fixed "today", recorded dialogs and every screen created anew.
struct ScreenFixture {
    QTemporaryDir dir;
    ScreenRegistry *screens = nullptr;

    explicit ScreenFixture(const QDate &today = QDate(2017, 6, 15))
    {
        // The handler is a function-local static, so it is installed once per run and later
        // fixtures do not wrap it again; being static, previous is usable in the lambda without a
        // capture.
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                // The offscreen platform's complaints say nothing about the program.
                if (!message.startsWith(QLatin1String("This plugin does not support")))
                    previous(type, context, message);
            });
        Clock::setToday(today);
        ProgramFolder::set(dir.path());
        Dialogs::Test::setEnabled(true);
        // Clearing the recorded dialogs and openings makes last() and shown() see only this test.
        Dialogs::Test::clear();
        Desktop::Test::setEnabled(true);
        Desktop::Test::opened().clear();
        screens = &ScreenRegistry::create();
    }
    // The registry goes in the destructor body, before member dir is destroyed and removes the
    // temporary folder.
    ~ScreenFixture() { ScreenRegistry::destroy(); }

    QString path(const QString &name) const { return ProgramFolder::file(name); }
    QByteArray fileBytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    template <class T = QWidget>
    static T *child(QWidget *screen, const char *name)
    {
        T *w = screen->findChild<T *>(QLatin1String(name));
        // A missing control is reported by name and null is returned; click turns that into a
        // failed check.
        if (!w)
            qWarning("no control %s on %s", name, qPrintable(screen->objectName()));
        return w;
    }
    static void click(QWidget *screen, const char *name)
    {
        QWidget *w = child(screen, name);
        // QVERIFY in a helper returns only from the helper, so the calling test carries on after a
        // failure.
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Enter in each box of the chain, boxes named without their "txt", moves the focus to the next.
    static void enterMoves(QWidget *screen, const QStringList &chain)
    {
        // For n names, n-1 moves are checked; fewer than two names check nothing.
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            QWidget *from = child(screen, qPrintable("txt" + chain[i]));
            QVERIFY(from);
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), child(screen, qPrintable("txt" + chain[i + 1])));
        }
    }
    // Aims a yearly card screen at an archive, as its year menu does; other screens keep theirs.
    static void aim(QWidget *screen, const QString &path)
    {
        if (auto *yearly = qobject_cast<YearCardScreen *>(screen))
            yearly->setArchivePath(path);
    }

    static void activate(QWidget *w)
    {
        QApplication::setActiveWindow(w->window());
        // Focus checks need an active window, so this waits until the window really is active.
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
    }
};

inline const char *kindName(Dialogs::Kind k)
{
    switch (k) {
    case Dialogs::Kind::Warning: return "warning";
    case Dialogs::Kind::Error: return "error";
    case Dialogs::Kind::Information: return "information";
    case Dialogs::Kind::Question: return "question";
    case Dialogs::Kind::Notice: return "notice";
    }
    // Reached only for a value outside the five kinds.
    return "";
}
