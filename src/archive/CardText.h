#pragma once
#include <QString>
#include <QStringList>

// The messages of the card workflow that tests and other screens compare with.
namespace CardText {
QString saved();
QString inserted();
QString empty();
QString duplicateWarning();
QString duplicated();
QString changedElsewhere();
QStringList changedElsewhereAnswers();   // overwrite, reload, cancel
}
