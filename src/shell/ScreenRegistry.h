#pragma once

class MainMenu;
class LoginDialog;
class ChangePasswordDialog;
class WorkerCardScreen;
class YearMenu;
class PaymentsMenu;
class ScreenWindow;

// Every screen window, created once at start and kept until the end.
struct ScreenRegistry {
    LoginDialog *login = nullptr;
    MainMenu *mainMenu = nullptr;
    ChangePasswordDialog *changePassword = nullptr;
    WorkerCardScreen *workers = nullptr;
    YearMenu *shiftCalendarMenu = nullptr;
    YearMenu *projectMenu = nullptr;
    YearMenu *workLogMenu = nullptr;
    PaymentsMenu *paymentsMenu = nullptr;
    ScreenWindow *schedules = nullptr;
    ScreenWindow *dailyShifts = nullptr;
    ScreenWindow *weeklyShifts = nullptr;
    ScreenWindow *projects = nullptr;
    ScreenWindow *workLog = nullptr;
    ScreenWindow *paySummarySetup = nullptr;
    ScreenWindow *monthlyStats = nullptr;
    ScreenWindow *workingTime = nullptr;

    // Creates the screens and wires the navigation between them.
    static ScreenRegistry &create();
    static ScreenRegistry &get();
    // Deletes them (tests start each case afresh).
    static void destroy();
};
