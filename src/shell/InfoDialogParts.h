#pragma once
#include <QColor>
#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QWidget;

// What the information dialogs share: the logo, the link row at their foot and the way they
// are shown.
namespace InfoDialogParts {

extern const QColor Slate;

// The product's name as its logo: the picture and the name beside it.
QWidget *logo(QWidget *parent);
// A link text with its picture before it, on one line, the close button at the end.
QHBoxLayout *linkRow(QDialog *d, const char *picture, const QString &glyph, const QString &text,
                     std::function<void()> action);
// Shows the dialog modal, centred on its owner's window or on the screen, and deletes it.
void showModal(QDialog *d, bool onOwner);

}
