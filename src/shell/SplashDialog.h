#pragma once
#include <QDialog>

// Credits, with the link to the vendor's web site; centred on its owner.
class SplashDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SplashDialog(QWidget *parent = nullptr);
    static void open(QWidget *parent);
};
