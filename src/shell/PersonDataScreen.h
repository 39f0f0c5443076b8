#pragma once
#include "catalog/PersonData.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ResultPanel;

// "Dati di una persona": every card of every archive and year that concerns one person, by
// codice fiscale and by name, one line each grouped by archive; Enter opens the card in its
// own screen. "Stampa" prints the report, "Salva dati" writes every field of every card as a
// JSON file, "Anonimizza" rewrites the cards of a former worker under a pseudonym.
class PersonDataScreen : public QDialog
{
    Q_OBJECT
public:
    explicit PersonDataScreen(QWidget *parent = nullptr);

    // Opens the screen, searching at once for codFisc when it is given.
    static void open(QWidget *parent, const QString &codFisc = QString());

    void search();
    void printReport();
    void saveData();
    void anonymise();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openCard(int row);
    // Whether a search has found something to work on (or has been made, with evenEmpty).
    bool ready(bool evenEmpty = false);

    QLineEdit *m_codFisc;
    QLineEdit *m_name;
    QLabel *m_note;
    ResultPanel *m_results;
    QPushButton *m_save;
    QPushButton *m_anonymise;
    PersonData::Result m_found;
    bool m_searched = false;
    QVector<int> m_rows;   // the match of each list line
};
