/*
 * A top-level, fixed-size login window that explains how access is protected, takes a password and
 * checks it against the password file in the data folder. It reports to its owner only through
 * signals. It emits admitted when the password is accepted, quitRequested when the window is
 * closed and changeRequested when the user asks to change the password. After admitted and
 * changeRequested it hides itself without closing. ask empties the box and brings the window back,
 * so the owner can show it again later.
 */
#include "shell/LoginDialog.h"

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

// CustomizeWindowHint drops the default decorations, so only a title and a close button remain,
// with no minimise or maximise. MSWindowsFixedSizeDialogHint asks Windows for a thin, fixed dialog
// frame.
LoginDialog::LoginDialog(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmPassword"));
    setWindowTitle(QStringLiteral(" Veltaro - Accesso"));
    setFixedSize(434, 419);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 24, 28, 20);
    auto *logo = new QLabel(this);
    logo->setPixmap(Pictures::tile(QStringLiteral("V"), QColor(0x2f, 0x6f, 0xb5), 48).pixmap(56, 56));
    auto *title = new QLabel(QStringLiteral("Veltaro"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);
    auto *head = new QHBoxLayout;
    head->addWidget(logo);
    head->addWidget(title, 1);
    outer->addLayout(head);
    outer->addSpacing(12);
    const QString lines[] = {
        QStringLiteral("E' possibile proteggere l'accesso al programma"),
        QStringLiteral("con una password di propria scelta."),
        QStringLiteral("Per il primo accesso dopo ogni installazione del software,"),
        QStringLiteral("utilizzare la password iniziale: %1").arg(QLatin1String(PasswordFile::InitialPassword)),
    };
    // Each text line becomes its own label, one under another.
    for (const QString &l : lines)
        outer->addWidget(new QLabel(l, this));
    outer->addSpacing(10);
    auto *prompt = new QLabel(QStringLiteral("Immettere la password e premere OK."), this);
    outer->addWidget(prompt);
    outer->addSpacing(6);
    m_password = passwordBox("txtPassword", this);
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setAccessibleDescription(prompt->text());
    outer->addWidget(m_password);
    Box::setup(m_password);
    Box::highlight(m_password);
    outer->addStretch();
    auto *buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    // OK starts disabled; the textChanged handler enables it only while the trimmed text is not
    // empty.
    m_ok->setEnabled(false);
    auto *exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("cmdEsci"));
    auto *change = new QPushButton(QStringLiteral("Cambia Password"), this);
    change->setObjectName(QStringLiteral("btnCambiaPassword"));
    buttons->addWidget(change);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(exit);
    outer->addLayout(buttons);
    // Tab from the password reaches OK first, then the other choices.
    QWidget::setTabOrder(m_password, m_ok);
    QWidget::setTabOrder(m_ok, change);
    QWidget::setTabOrder(change, exit);

    // Spaces alone do not count as a password here, although tryLogin sends the text untrimmed.
    connect(m_password, &QLineEdit::textChanged, this,
            [this] { m_ok->setEnabled(!Routines::trimmed(m_password->text()).isEmpty()); });
    // Enter on an empty or all-blank box does nothing, in step with the disabled OK button.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!Routines::trimmed(m_password->text()).isEmpty())
            tryLogin();
    });
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::tryLogin);
    // close() sends the close event, which ends in quitRequested.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(change, &QPushButton::clicked, this, [this] {
        m_leaving = true;
        // With a direct connection, the receivers run while the login window is still visible.
        emit changeRequested();
        // hide(), not close(), so closeEvent does not run and quitRequested is not emitted.
        hide();
        m_leaving = false;
    });
}

void LoginDialog::ask()
{
    // Clearing a box that held text also disables OK, through the textChanged handler.
    m_password->clear();
    // Centred on the available area of the window's screen before it is shown.
    centre(this);
    show();
    raise();
    activateWindow();
    m_password->setFocus();
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is set again on every show, including a show that does not come through ask.
    m_password->setFocus();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Closing always succeeds: the window only reports that the program should quit.
    event->accept();
    emit quitRequested();
}

void LoginDialog::tryLogin()
{
    // The password is checked as typed, spaces included.
    const auto result = PasswordFile::login(passwordPath(), m_password->text());
    if (result == PasswordFile::LoginResult::Admitted) {
        emit admitted();
        // The box keeps its text after admission until the next ask empties it.
        hide();
        return;
    }
    // Every result other than admission shows the message PasswordFile gives for it.
    Dialogs::show(this, PasswordFile::message(result));
    // Only a wrong password empties the box. Other failures keep the text so that it can be tried
    // again as it is.
    if (result == PasswordFile::LoginResult::WrongPassword) {
        m_password->clear();
        m_password->setFocus();
    }
}
