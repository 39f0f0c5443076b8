#pragma once
#include "framework/Navigation.h"
#include "framework/Pictures.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

// A large top-level screen: shown maximised, one at a time, kept alive while hidden.
// The content sits on a panel centred in the window; an optional hint line (panInfo) runs
// along the bottom.
class ScreenWindow : public QWidget
{
    Q_OBJECT
public:
    ScreenWindow(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    // Shows this window maximised and hides the one that was showing.
    void open();
    QLabel *infoPanel() const { return m_infoPanel; }

    // A command picture: a flat button with an icon above its text, carrying a hint.
    QToolButton *addCommand(QWidget *parent, const QString &name, const QString &text,
                            const QString &hint, const QString &glyph, const QColor &colour);
    // Writes hint into panInfo while the mouse is over control.
    void setHint(QWidget *control, const QString &hint);
    // Moving over this widget empties panInfo.
    void clearsHint(QWidget *background);

    // Builds the screen's controls now if it has not been shown yet (done before the first
    // show; others may need its controls earlier, to read a box's caption).
    void ensureBuilt();

signals:
    void closed();

protected:
    // Builds the screen's controls; called once, just before the screen is first shown, so
    // that creating every screen at start stays cheap.
    virtual void build() {}
    // The panel that holds the screen's content.
    QWidget *content() const { return m_content; }
    // Creates panInfo with its ready message.
    QLabel *createHintLine(const QString &readyText);
    // What closing does; module screens go back to the main menu.
    virtual void whenClosed();
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearsHintOnBackground();
    QWidget *m_content;
    QVBoxLayout *m_outer;
    QLabel *m_infoPanel = nullptr;
    bool m_built = false;
    // Until the mouse really moves, the ready message stays: a window that appears under a
    // resting mouse gets an Enter event that nobody caused.
    bool m_mouseStill = true;
};
