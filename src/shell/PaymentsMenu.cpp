/*
 * Builds a menu of three payment choices, each a grid row with an icon button, a caption and an
 * "Apri" button. Clicking either button of a row writes that row's tag into m_memory and closes
 * the menu. The tags are the same strings ScreenRegistry registers the summary, statistics and
 * working-time screens under with Navigation. Each show that the program asks for resets m_memory
 * to "avvio" and puts the focus on the first "Apri" button.
 */
#include "shell/PaymentsMenu.h"

#include "shell/MenuStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {
using MenuStyle::focusInSight;
}

PaymentsMenu::PaymentsMenu(QWidget *parent)
    : ModuleMenu(QStringLiteral("TfrmMenuPagamenti"), QStringLiteral(" Veltaro - Riepilogo compensi"), parent)
{
    QWidget *body = buildFrame(
        QStringLiteral("Questo ambiente consente di visualizzare riepiloghi dei compensi per intervalli di tempo e "
                       "grafici statistici tridimensionali delle rimunerazioni mensili, e di verificare gli orari di "
                       "lavoro registrati."),
        QStringLiteral("Riepilogo compensi e statistiche rimunerazioni mensili."));
    auto *grid = new QGridLayout(body);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(18);
    // The fields are plain C strings. Object names go through QLatin1String, while the caption and
    // the glyph go through fromUtf8, because a glyph such as "€" takes more than one byte in
    // UTF-8.
    struct Choice {
        const char *text, *button, *picture, *glyph, *tag;
    };
    int row = 0;
    for (const Choice &c : {Choice{"Riepilogo compensi", "btnRiepiloghi", "icoLibri", "€", "riepiloghi"},
                            Choice{"Statistiche rimunerazioni mensili", "btnStatistiche", "icoDVD", "%", "statistiche"},
                            Choice{"Verifica orari di lavoro", "btnOrari", "icoOrologio", "h", "verifica_orari"}}) {
        auto *pic = new QToolButton(body);
        pic->setObjectName(QLatin1String(c.picture));
        pic->setIcon(Pictures::tile(QString::fromUtf8(c.glyph), QColor(0x1e, 0x88, 0x8a), 48));
        pic->setAccessibleName(QString::fromUtf8(c.text));
        pic->setIconSize(QSize(48, 48));
        pic->setAutoRaise(true);
        pic->setCursor(Qt::PointingHandCursor);
        auto *b = new QPushButton(QStringLiteral("Apri"), body);
        b->setObjectName(QLatin1String(c.button));
        b->setCursor(Qt::PointingHandCursor);
        grid->addWidget(pic, row, 0);
        grid->addWidget(new QLabel(QString::fromUtf8(c.text), body), row, 1);
        grid->addWidget(b, row, 2);
        const QString tag = QLatin1String(c.tag);
        // The tag is captured by value, so each row's lambda keeps its own choice after the loop
        // moves on; the picture and the button of a row share this one lambda.
        const auto go = [this, tag] {
            m_memory->setText(tag);
            close();
        };
        connect(b, &QPushButton::clicked, this, go);
        connect(pic, &QToolButton::clicked, this, go);
        ++row;
    }
}

void PaymentsMenu::showEvent(QShowEvent *event)
{
    ModuleMenu::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows that the program asks for reset the memory and move the focus.
    if (!event->spontaneous()) {
        m_memory->setText(QStringLiteral("avvio"));
        focusInSight(findChild<QWidget *>(QStringLiteral("btnRiepiloghi")));
    }
}
