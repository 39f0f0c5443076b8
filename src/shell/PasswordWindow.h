#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// What the login window and the password change share.
namespace PasswordWindow {

// The password file in the data folder.
QString passwordPath();
// Puts the window in the middle of its screen.
void centre(QWidget *w);
// A box that shows its text as dots.
QLineEdit *passwordBox(const char *name, QWidget *parent);

}
