/*
 * Helpers that the password windows share: the password file's path in the data folder, centring a
 * window on its screen, and a line edit that masks what is typed.
 */
#include "shell/PasswordWindow.h"

#include "settings/PasswordFile.h"
#include "settings/ProgramFolder.h"

#include <QLineEdit>
#include <QScreen>

namespace PasswordWindow {

// The password file in the data folder.
QString passwordPath()
{
    return ProgramFolder::file(QLatin1String(PasswordFile::FileName));
}

void centre(QWidget *w)
{
    if (QScreen *s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

QLineEdit *passwordBox(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}
}
