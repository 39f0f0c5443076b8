/*
 * Builds the common frame of a module menu: a title, an information text, an empty body widget for
 * the caller's entries, and a foot with help and exit pictures. When the menu closes, it opens the
 * screen named by a hidden label's text. The label starts as "avvio", which leads to the main
 * menu, and other code can reach it through tagLabel.
 */
#include "shell/ModuleMenu.h"

#include "shell/MenuStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using MenuStyle::ExitRed;
using MenuStyle::Slate;
using MenuStyle::smallPicture;
using Pictures::title;
}

QWidget *ModuleMenu::buildFrame(const QString &info, const QString &helpTopic)
{
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(60, 40, 60, 30);
    // The heading is the window title after its first " - ". For example, " App - Orari" gives
    // "Orari", and a title without " - " gives an empty heading.
    outer->addWidget(title(windowTitle().trimmed().section(QStringLiteral(" - "), 1), content()), 0, Qt::AlignHCenter);
    auto *infoLabel = new QLabel(info, content());
    infoLabel->setWordWrap(true);
    infoLabel->setAlignment(Qt::AlignCenter);
    outer->addSpacing(16);
    outer->addWidget(infoLabel);
    outer->addStretch(1);
    auto *body = new QWidget(content());
    outer->addWidget(body, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    auto *foot = new QHBoxLayout;
    auto *help = smallPicture(content(), "imgGuida", "Guida", "?", Slate);
    // The help topic is stored as a property on the picture, for whatever code handles the help
    // pictures.
    help->setProperty("helpTopic", helpTopic);
    foot->addWidget(help);
    foot->addStretch();
    auto *exit = smallPicture(content(), "imgEsci", "Esci", "X", ExitRed);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    foot->addWidget(exit);
    outer->addLayout(foot);
    m_memory = new QLabel(QStringLiteral("avvio"), content());
    m_memory->setObjectName(QStringLiteral("lblMemory"));
    m_memory->hide();
    // The caller fills the returned body, which sits centred between the two stretches.
    return body;
}

void ModuleMenu::whenClosed()
{
    const QString tag = m_memory->text().trimmed();
    // The text is trimmed before it is compared. An unknown tag yields null, and then nothing
    // opens.
    ScreenWindow *target = tag == QLatin1String("avvio") ? Navigation::mainMenu() : Navigation::screen(tag);
    if (target)
        target->open();
}
