#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

// Changes the password; closing it in any way goes back to the login window.
class ChangePasswordDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateOk();
    void change();
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_confirm;
    QPushButton *m_ok;
};
