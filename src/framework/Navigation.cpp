/*
 * Keeps the navigation state in QPointers, which turn null when their screen is destroyed, so
 * every getter returns either a live screen or null.
 */
#include "framework/Navigation.h"

#include "framework/ScreenWindow.h"

#include <QHash>
#include <QPointer>

namespace Navigation {
namespace {
QPointer<ScreenWindow> menu;
QPointer<ScreenWindow> showing;
QHash<QString, QPointer<ScreenWindow>> screens;
}
void setMainMenu(ScreenWindow *m) { menu = m; }
ScreenWindow *mainMenu() { return menu; }
// Registering a tag again replaces the earlier screen.
void registerScreen(const QString &tag, ScreenWindow *s) { screens.insert(tag, s); }
ScreenWindow *screen(const QString &tag) { return screens.value(tag); }
ScreenWindow *current() { return showing; }
void setCurrent(ScreenWindow *w) { showing = w; }
}
