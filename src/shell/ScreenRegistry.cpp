/*
 * Creates every long-lived window once, keeps them in one static ScreenRegistry and wires how they
 * reach one another. create() first destroys any earlier registry. The help and command hooks are
 * installed before any screen is built, and the Navigation tags and find screens are wired once
 * all screens exist. Commands are refreshed last. destroy() deletes every window and the registry,
 * so create() can run again.
 */
#include "shell/ScreenRegistry.h"

#include "framework/HelpHook.h"
#include "output/CardCommands.h"
#include "shell/HelpViewer.h"
#include "shell/ImportDialog.h"
#include "shell/MainMenu.h"
#include "shell/PaymentsMenu.h"
#include "shell/YearMenu.h"
#include "shell/ChangePasswordDialog.h"

#include <QApplication>
#include "archive/CardScreen.h"
#include "checks/CheckDialog.h"
#include "compensation/MonthlyStatsScreen.h"
#include "compensation/PaySummarySetupScreen.h"
#include "compensation/WorkingTimeScreen.h"
#include "compensation/WorkingTimeSetupScreen.h"
#include "framework/Keyboard.h"
#include "framework/ProgramFormats.h"
#include "projects/ProjectCardScreen.h"
#include "projects/ProjectFindScreen.h"
#include "schedules/ScheduleCardScreen.h"
#include "schedules/ScheduleFindScreen.h"
#include "shell/LoginDialog.h"
#include "shifts/ShiftFindScreen.h"
#include "shifts/WeeklyShiftScreen.h"
#include "workers/WorkerCardScreen.h"
#include "workers/WorkerFindScreen.h"
#include "worklog/WorkCardScreen.h"
#include "worklog/WorkFindScreen.h"

namespace {
// Null before create() and after destroy(). get() dereferences it, so create() must run first.
ScreenRegistry *screens = nullptr;

// The check buttons of the worker and work cards open the identifier checks.
void installChecks()
{
    using CheckDialogs::open;
    WorkerCardScreen::openTaxCodeCheck = &CheckDialogs::openTaxCode;
    // The lambdas adapt open's three-argument form to the two-argument hooks that the card screens
    // call.
    WorkerCardScreen::openVatCheck = [](QWidget *owner, const QString &text) { open(CheckDialog::Kind::PartitaIva, owner, text); };
    WorkerCardScreen::openIbanCheck = [](QWidget *owner, const QString &text) { open(CheckDialog::Kind::Iban, owner, text); };
    WorkerCardScreen::openCardCheck = [](QWidget *owner, const QString &text) { open(CheckDialog::Kind::CardNumber, owner, text); };
    WorkCardScreen::openTaxCodeCheck = &CheckDialogs::openTaxCode;
}

// The commands lent to every card screen: the import from a spreadsheet, which needs the
// catalog, is built here; the export and the card prints come from the output room. After an
// import the card on screen is read again, as a save leaves it.
std::function<void()> lentCommand(CardScreen *screen, const QString &command)
{
    // Only "cmdImporta" is built here. After a successful import the stored card is read again;
    // every other command comes from CardCommands.
    if (command == QLatin1String("cmdImporta"))
        return [screen] {
            if (ImportDialog::open(screen, screen->archivePath()))
                screen->reloadStoredCard();
        };
    return CardCommands::forScreen(screen, command);
}

// A card named by a finding of the working-time check, on the work log screen of its year.
void openWorkCard(const QString &log, qint64 n)
{
    // openArchive aims the year's work log screen at that file, and card n is then loaded from it.
    if (auto *card = qobject_cast<CardScreen *>(YearMenu::openArchive(log)))
        card->loadStoredCard(n);
}
}

ScreenRegistry &ScreenRegistry::create()
{
    // Destroying first lets a second create() replace the earlier screens instead of leaving them
    // alive.
    destroy();
    // Formats and hooks are set before the first screen is constructed, so every constructor
    // already sees them.
    applyProgramFormats();
    // The rooms below reach the help viewer and the output commands through these.
    HelpHook::install(&HelpViewer::wire);
    CardScreen::lendCommands(&lentCommand);
    screens = new ScreenRegistry;
    ScreenRegistry &s = *screens;
    s.login = new LoginDialog;
    s.mainMenu = new MainMenu;
    s.changePassword = new ChangePasswordDialog;
    s.workers = new WorkerCardScreen;
    s.shiftCalendarMenu = new YearMenu(YearMenu::Kind::ShiftCalendar);
    s.schedules = new ScheduleCardScreen;
    s.weeklyShifts = new WeeklyShiftScreen;
    s.dailyShifts = new DailyShiftScreen;
    s.projectMenu = new YearMenu(YearMenu::Kind::Projects);
    s.projects = new ProjectCardScreen;
    s.workLogMenu = new YearMenu(YearMenu::Kind::WorkLog);
    s.workLog = new WorkCardScreen;
    s.paymentsMenu = new PaymentsMenu;
    s.paySummarySetup = new PaySummarySetupScreen;
    s.monthlyStats = new MonthlyStatsScreen;
    s.workingTime = new WorkingTimeSetupScreen;

    Navigation::setMainMenu(s.mainMenu);
    // Search screens map kinds to these tags, and the payments menu writes its own tags into its
    // memory. The tag names differ from the archive kind names, for example "istruttori" for
    // workers and "referti" for projects.
    Navigation::registerScreen(QStringLiteral("istruttori"), s.workers);
    Navigation::registerScreen(QStringLiteral("orari"), s.schedules);
    Navigation::registerScreen(QStringLiteral("menu_registro"), s.shiftCalendarMenu);
    Navigation::registerScreen(QStringLiteral("menu_referti"), s.projectMenu);
    Navigation::registerScreen(QStringLiteral("menu_lavori"), s.workLogMenu);
    Navigation::registerScreen(QStringLiteral("menu_pagamenti"), s.paymentsMenu);
    Navigation::registerScreen(QStringLiteral("registro"), s.dailyShifts);
    Navigation::registerScreen(QStringLiteral("settimanale"), s.weeklyShifts);
    Navigation::registerScreen(QStringLiteral("referti"), s.projects);
    Navigation::registerScreen(QStringLiteral("lavori"), s.workLog);
    Navigation::registerScreen(QStringLiteral("riepiloghi"), s.paySummarySetup);
    Navigation::registerScreen(QStringLiteral("statistiche"), s.monthlyStats);
    Navigation::registerScreen(QStringLiteral("verifica_orari"), s.workingTime);
    installChecks();
    WorkingTimeScreen::openCard = &openWorkCard;
    // Admission opens the main menu. A password change shows its dialog, and closing that dialog
    // asks for the login again.
    QObject::connect(s.login, &LoginDialog::admitted, s.mainMenu, &ScreenWindow::open);
    QObject::connect(s.login, &LoginDialog::changeRequested, s.changePassword, &QWidget::show);
    QObject::connect(s.changePassword, &ChangePasswordDialog::closed, s.login, &LoginDialog::ask);
    // Quits are queued, so the application quits after the emitting dialog's handler has returned
    // to the event loop.
    QObject::connect(s.login, &LoginDialog::quitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // The find screens are installed after the card screens they work with exist.
    installWorkerFind();
    installProjectFind();
    installWorkFind();
    // Commands whose screens were wired after the cards were made.
    s.workers->updateCommands();
    // workLog is held as a ScreenWindow, so it is cast before its commands are refreshed.
    if (auto *log = qobject_cast<WorkCardScreen *>(s.workLog))
        log->updateCommands();
    QObject::connect(s.mainMenu, &MainMenu::quitRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return s;
}

ScreenRegistry &ScreenRegistry::get()
{
    return *screens;
}

void ScreenRegistry::destroy()
{
    if (!screens)
        return;
    ScreenRegistry &s = *screens;
    // Deleting a null member does nothing, so a partly filled registry is also cleared.
    for (QWidget *w : std::initializer_list<QWidget *>{
             s.login, s.changePassword, s.mainMenu, s.workers, s.shiftCalendarMenu, s.projectMenu, s.workLogMenu, s.paymentsMenu, s.schedules,
             s.dailyShifts, s.weeklyShifts, s.projects, s.workLog, s.paySummarySetup, s.monthlyStats, s.workingTime})
        delete w;
    // Navigation's current window is set to null before the registry goes.
    Navigation::setCurrent(nullptr);
    delete screens;
    screens = nullptr;
}
