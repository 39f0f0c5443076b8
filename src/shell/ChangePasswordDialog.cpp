/*
 * A top-level, fixed-size window for changing the password, with three masked boxes, an OK button
 * and a close button. OK is enabled only while all three boxes hold something besides blanks.
 * Pressing it passes the raw entries to PasswordFile::change on passwordPath(), shows the
 * resulting message and clears boxes according to the result. Each show that the program asks for
 * starts from empty boxes, and closing the window emits closed for whoever opened it.
 */
#include "shell/ChangePasswordDialog.h"

#include "framework/BoxBehaviour.h"
#include "framework/Dialogs.h"
#include "framework/Routines.h"
#include "framework/ScreenWindow.h"
#include "settings/PasswordFile.h"
#include "settings/ProgramFolder.h"
#include "shell/PasswordWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace PasswordWindow;

ChangePasswordDialog::ChangePasswordDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Modifica Password"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 24, 28, 20);
    outer->addWidget(new QLabel(QStringLiteral("Per cambiare la password, compilare i campi"), this));
    outer->addWidget(new QLabel(QStringLiteral("sottostanti e premere il pulsante OK."), this));
    outer->addSpacing(12);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(12);
    grid->setHorizontalSpacing(12);
    m_old = passwordBox("txtPasswordOld", this);
    m_new = passwordBox("txtPasswordNew", this);
    m_confirm = passwordBox("txtConferma", this);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Vecchia PW:", m_old}, {"Nuova PW:", m_new}, {"Conferma nuova PW:", m_confirm}};
    int r = 0;
    for (const auto &[label, box] : rows) {
        auto *caption = new QLabel(QString::fromUtf8(label), this);
        caption->setBuddy(box);
        grid->addWidget(caption, r, 0);
        grid->addWidget(box, r++, 1);
        Box::setup(box);
        Box::highlight(box);
        // Any edit in any box re-evaluates whether OK may be pressed.
        connect(box, &QLineEdit::textChanged, this, &ChangePasswordDialog::updateOk);
    }
    Box::chain({m_old, m_new, m_confirm});
    outer->addLayout(grid);
    outer->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    // OK starts disabled because updateOk runs only when some text changes.
    m_ok->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("cmdEsci"));
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    // The width is fixed at 420, and the height follows the layout's hint plus 10.
    setFixedSize(420, sizeHint().height() + 10);
    connect(m_ok, &QPushButton::clicked, this, &ChangePasswordDialog::change);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void ChangePasswordDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Returning here keeps what was typed; only a show asked for by the program clears the boxes.
    if (event->spontaneous())
        return;
    // Clearing fires textChanged, so updateOk disables OK again.
    m_old->clear();
    m_new->clear();
    m_confirm->clear();
    centre(this);
    m_old->setFocus();
}

void ChangePasswordDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}

void ChangePasswordDialog::updateOk()
{
    // Trimming here matches the Incomplete rule in PasswordFile::change, so boxes holding only
    // blanks keep OK disabled.
    m_ok->setEnabled(!Routines::trimmed(m_old->text()).isEmpty() && !Routines::trimmed(m_new->text()).isEmpty()
                     && !Routines::trimmed(m_confirm->text()).isEmpty());
}

void ChangePasswordDialog::change()
{
    using PasswordFile::ChangeResult;
    const ChangeResult result =
        PasswordFile::change(passwordPath(), m_old->text(), m_new->text(), m_confirm->text());
    // The message is shown before the window reacts, so after Changed the user sees the
    // confirmation first and only then does the window close.
    Dialogs::show(this, PasswordFile::message(result));
    switch (result) {
    case ChangeResult::Changed:
        close();
        break;
    case ChangeResult::OldPasswordWrong:
        m_old->clear();
        m_old->setFocus();
        break;
    case ChangeResult::NotConfirmed:
    case ChangeResult::TooLong:
    case ChangeResult::UnstorableCharacter:
        m_new->clear();
        m_confirm->clear();
        m_new->setFocus();
        break;
    // Incomplete, ReadError and WriteError leave the entries as typed.
    default:
        break;
    }
}
