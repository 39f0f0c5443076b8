#pragma once
#include <QString>

class QWidget;

// Reads and writes a bound widget's text, whatever kind of box it is.
namespace WidgetText {
QString get(const QWidget *w);
void set(QWidget *w, const QString &text);
}
