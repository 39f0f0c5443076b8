#pragma once
#include "archive/RecordLayout.h"

#include <QStringList>

#include <vector>

// A card form described as data: sections of rows, each row a caption, the field its box
// edits (named "txt" + field), the kind of control, how many characters it must show whole
// and an optional button beside it. One builder turns the table into widgets, so every card
// screen looks and behaves alike and a new one is a table, not a new layout.
namespace CardForm {

enum class Kind {
    Text,      // a line edit
    Centred,   // a line edit showing its text centred (times, dates)
    Right,     // a line edit showing its text on the right (amounts)
    Choice,    // an editable combo box; the screen gives its items
    Check,     // a check box "chk" + field, the caption as its text
    Lines,     // a multi-line box; width is the number of lines it shows
    Wrapped,   // a line edit for a long text in a narrow cell: once left, shown on two lines
};

// A button beside a box, or alone on its row when the row has no field. With a glyph it is
// a small picture (the import pictures); otherwise a push button with its text.
struct Button {
    const char *name = nullptr;
    const char *text = nullptr;
    const char *hint = nullptr;
    const char *glyph = nullptr;
};

struct Row {
    const char *caption = nullptr;
    const char *field = nullptr;   // none: the row holds only its button
    Kind kind = Kind::Text;
    int width = 0;   // characters the box shows whole; 0: it fills the line
    Button button = {};
    bool sameLine = false;        // continues the line of the row before, caption first
    const char *hint = nullptr;   // shown while the mouse is over the box
};

enum class Shape {
    Rows,    // caption on the left, box on the right, one row under the other
    Bands,   // a table of numbered bands: each row is a column, its caption the heading,
             // its field (and button name) followed by the band number 01, 02, ...
};

struct Section {
    const char *title = nullptr;   // a framed group; none: the rows stand free
    int column = 0;
    std::vector<Row> rows;
    Shape shape = Shape::Rows;
    int bands = 0;
};

// The title of each field of the layout, in record order, as a sheet of every field heads its
// columns: the field's caption on the form without its closing colon (and currency sign),
// followed by the band number on a form of bands ("DALLE ORE 3"); a caption the form uses
// twice carries its group's title, or the field's name where it has none
// ("Prov. (Dati anagrafici)"); a field the form does not show is titled by its name.
QStringList fieldTitles(const RecordLayout &layout, const std::vector<Section> &form);

}
