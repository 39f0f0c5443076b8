#pragma once
#include <QDialog>

class CardScreen;
class QLabel;
class QLineEdit;

// Up to three files referred to by the current card, each with a description. The dialog
// edits copies; "Applica e chiudi" hands them back to the card screen that opened it, and
// the card's Save stores them. lblMemory shows the screen's module tag.
class AttachFolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AttachFolderDialog(QWidget *parent = nullptr);

    // Opens the dialog on the card the screen shows; tag is the screen's module tag.
    static void open(CardScreen *screen, const QString &tag);
    // The module tag of a card screen, by its objectName; empty for any other screen.
    static QString tagFor(const QString &screenName);

private:
    void browse(int slot);
    void openFile(int slot);
    void apply();
    QLineEdit *path(int slot) const;
    QLineEdit *description(int slot) const;

    QLabel *m_memory;
    CardScreen *m_owner = nullptr;
};
