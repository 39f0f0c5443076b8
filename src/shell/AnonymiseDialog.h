#pragma once
#include "catalog/Anonymiser.h"

#include <QDialog>

class QPlainTextEdit;

// "Anonimizza un ex lavoratore": every change the anonymisation would make, card by card,
// for the user to read, print and confirm before anything is written.
class AnonymiseDialog : public QDialog
{
    Q_OBJECT
public:
    AnonymiseDialog(const Anonymiser::Plan &plan, QWidget *parent = nullptr);

    // True when the user confirms the changes.
    static bool confirm(QWidget *parent, const Anonymiser::Plan &plan);

private:
    QPlainTextEdit *m_changes;
    QStringList m_lines;
};
