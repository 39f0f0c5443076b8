#pragma once
#include <QString>

class ScreenWindow;

namespace Navigation {
// The main menu, shown when a module screen is closed.
void setMainMenu(ScreenWindow *menu);
ScreenWindow *mainMenu();
// Screens reachable by module tag.
void registerScreen(const QString &tag, ScreenWindow *screen);
ScreenWindow *screen(const QString &tag);
// The screen currently showing, if any.
ScreenWindow *current();
void setCurrent(ScreenWindow *w);
}
