#pragma once
#include "archive/FormTable.h"

#include <QVector>

class QWidget;
class ScreenWindow;

namespace CardForm {

// Builds the form named panScheda on the screen's content and returns it. Line edits and
// combo boxes are limited to their field's width in the layout; a box that can show all its
// field holds keeps that size, as do centred and right-aligned boxes; the others share what
// the line leaves. shares gives the
// relative widths of the columns.
QWidget *build(ScreenWindow *screen, const RecordLayout &layout, const std::vector<Section> &sections,
               const QVector<int> &shares = {1});

// The width a box needs to show chars characters of its font whole, frame included.
int boxWidth(const QWidget *box, int chars);

// Puts extra on the line of box, right after the box and its button.
void addBeside(QWidget *box, QWidget *extra);

// "txt" + prefix + the band number with two digits.
QString bandName(const char *kind, const char *prefix, int band);

}
