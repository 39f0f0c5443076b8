#pragma once
#include <QDialog>

// About the program: what it is, where its data are, and a ready-made e-mail to the vendor.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    static void open(QWidget *parent);
};
