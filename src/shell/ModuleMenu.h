#pragma once
#include "framework/ScreenWindow.h"

class QLabel;

// A menu that leads to other screens by module tag and goes back to the main menu with "avvio".
class ModuleMenu : public ScreenWindow
{
    Q_OBJECT
public:
    using ScreenWindow::ScreenWindow;
    QLabel *tagLabel() const { return m_memory; }

protected:
    QWidget *buildFrame(const QString &info, const QString &helpTopic);
    void whenClosed() override;
    QLabel *m_memory = nullptr;
};
