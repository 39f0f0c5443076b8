/*
 * Shows the program's messages, questions, choices and text inputs in Qt boxes, with the button
 * words set here and the title taken from the parent's window. Each message and choice is appended
 * to a shared record, together with its title and whether a wait cursor was showing, whether or
 * not test mode is on. In test mode no box appears, and answers come from queues the tests fill
 * beforehand, in order.
 */
#include "framework/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace Dialogs {

namespace {
// State shared by every call and by the Test functions; Test::clear empties the record and the
// queues but leaves the mode as it is.
bool testMode = false;
QVector<Shown> record;
QQueue<bool> answers;
QQueue<QString> inputs;
QQueue<int> choices;

// The texts join paragraphs with a line feed and a carriage return, each of which a box would
// show as a line of its own: one break is kept for each pair.
QString displayed(QString text)
{
    // The pairs are replaced before the lone "\r", or each pair would give two breaks:
    // "a\n\r\n\rb" becomes "a\n\nb", one blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool waitCursorShown()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

QString titleFor(QWidget *parent)
{
    // Without a parent, the active window lends its title; with neither, a fixed name is used.
    QWidget *w = parent ? parent->window() : QApplication::activeWindow();
    return w ? w->windowTitle().trimmed() : QStringLiteral("Veltaro");
}

QMessageBox::StandardButton show(QWidget *parent, Kind kind, const QString &text, bool noByDefault = false)
{
    const QString title = titleFor(parent);
    record.append(Shown{kind, text, title, waitCursorShown()});
    if (testMode) {
        // In test mode only a question reads the queue, and an empty queue answers No.
        if (kind != Kind::Question)
            return QMessageBox::Ok;
        return (!answers.isEmpty() && answers.dequeue()) ? QMessageBox::Yes : QMessageBox::No;
    }
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Messages quote names and texts the user typed: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayed(text));
    switch (kind) {
    case Kind::Warning:
    case Kind::Error:
    case Kind::Information:
        box.setIcon(kind == Kind::Warning ? QMessageBox::Warning
                    : kind == Kind::Error ? QMessageBox::Critical
                                          : QMessageBox::Information);
        // These three kinds offer Cancel too, but warning(), error() and information() ignore
        // which button was pressed.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Kind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(noByDefault ? QMessageBox::No : QMessageBox::Yes);
        break;
    case Kind::Notice:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // The buttons' words do not depend on a translation file being installed.
    static const struct {
        QMessageBox::StandardButton button;
        const char *text;
    } words[] = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Annulla"}, {QMessageBox::Yes, "Sì"}, {QMessageBox::No, "No"}};
    // Only the buttons the box holds are renamed, since button() returns null for the others.
    for (const auto &w : words)
        if (QAbstractButton *b = box.button(w.button))
            b->setText(QString::fromUtf8(w.text));
    return QMessageBox::StandardButton(box.exec());
}
}

void warning(QWidget *parent, const QString &text) { show(parent, Kind::Warning, text); }
void error(QWidget *parent, const QString &text) { show(parent, Kind::Error, text); }
void information(QWidget *parent, const QString &text) { show(parent, Kind::Information, text); }
void notice(QWidget *parent, const QString &text) { show(parent, Kind::Notice, text); }

bool question(QWidget *parent, const QString &text, bool noByDefault)
{
    return show(parent, Kind::Question, text, noByDefault) == QMessageBox::Yes;
}

int choice(QWidget *parent, const QString &text, const QStringList &buttons, int defaultIndex)
{
    const QString title = titleFor(parent);
    record.append(Shown{Kind::Question, text, title, waitCursorShown()});
    // A choice with nothing queued answers the default index.
    if (testMode)
        return choices.isEmpty() ? defaultIndex : choices.dequeue();
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Messages quote names and texts the user typed: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayed(text));
    box.setIcon(QMessageBox::Question);
    QVector<QAbstractButton *> pressed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool last = i == buttons.size() - 1;
        // The last button rejects and is also the escape button, so Esc picks it.
        QPushButton *b = box.addButton(buttons.at(i), last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        pressed.append(b);
        if (i == defaultIndex)
            box.setDefaultButton(b);
        if (last)
            box.setEscapeButton(b);
    }
    box.exec();
    const qsizetype i = pressed.indexOf(box.clickedButton());
    // When no listed button was clicked, the result is the last index, as for Esc.
    return i < 0 ? int(buttons.size()) - 1 : int(i);
}

void show(QWidget *parent, const Message &message)
{
    switch (message.kind) {
    // None shows nothing and records nothing.
    case MessageKind::None: break;
    case MessageKind::Warning: warning(parent, message.text); break;
    case MessageKind::Notice: notice(parent, message.text); break;
    case MessageKind::Information: information(parent, message.text); break;
    }
}

bool inputBox(QWidget *parent, const QString &title, const QString &prompt, QString &value)
{
    if (testMode) {
        const QString answer = inputs.isEmpty() ? QString() : inputs.dequeue();
        // An empty queue, or a queued null string, stands for Cancel and leaves value untouched.
        if (answer.isNull())
            return false;
        value = answer;
        return true;
    }
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    // value works both ways: it prefills the field and receives the text only when the box is
    // accepted.
    box.setTextValue(value);
    box.setOkButtonText(QStringLiteral("OK"));
    // Wide enough for its title bar to show the whole title (the dialog takes its size from
    // what it holds).
    if (auto *label = box.findChild<QLabel *>())
        label->setMinimumWidth(QFontMetrics(box.font()).horizontalAdvance(title) * 3 / 2 + 120);
    box.setCancelButtonText(QStringLiteral("Annulla"));
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString archiveAccessText()
{
    // When shown, displayed() turns each "\n\r" into one line feed, so the sentences are parted by
    // one blank line.
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                          "installazione del programma.");
}

namespace Test {
void setEnabled(bool on) { testMode = on; }
bool enabled() { return testMode; }
QVector<Shown> &shown() { return record; }
// With nothing recorded, last() gives a Notice with empty text and title.
Shown last() { return record.isEmpty() ? Shown{Kind::Notice, QString(), QString()} : record.last(); }
// Empties the record and every queue but leaves test mode as it is.
void clear()
{
    record.clear();
    answers.clear();
    inputs.clear();
    choices.clear();
}
void queueAnswer(bool yes) { answers.enqueue(yes); }
void queueInput(const QString &text) { inputs.enqueue(text); }
void queueChoice(int index) { choices.enqueue(index); }
}

}
