/*
 * The program's main menu screen. It holds a grid of module entries that open screens by tag, a
 * search over every archive, a button for one person's data, a link-like count of contracts due, a
 * line of folder and backup facts, and a foot of small pictures. Each show the program asks for
 * refreshes the facts, starts a background count of the contracts due and puts the focus on the
 * first entry. follow ties a running backup to the facts through m_backupLine, which replaces the
 * last fact while the backup runs and, afterwards, when some files could not be copied. Closing
 * the menu emits quitRequested.
 */
#include "shell/MainMenu.h"

#include "framework/BoxBehaviour.h"
#include "framework/Clock.h"
#include "framework/Desktop.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/Routines.h"
#include "settings/Backup.h"
#include "settings/ProgramFolder.h"
#include "shell/AboutDialog.h"
#include "shell/SplashDialog.h"
#include "shell/Vendor.h"
#include "shell/MenuStyle.h"
#include "shell/PersonDataScreen.h"
#include "shell/SearchEverywhereScreen.h"
#include "shell/StartBackup.h"
#include "workers/WorkerFind.h"
#include "archive/CardScreen.h"
#include "workers/WorkerFindScreen.h"
#include "workers/WorkerRecord.h"

#include <QGridLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {
using MenuStyle::ExitRed;
using MenuStyle::focusInSight;
using MenuStyle::Slate;
using MenuStyle::smallPicture;
using Pictures::title;
}

// ScreenWindow receives the object name and title; every widget below goes into its content()
// area.
MainMenu::MainMenu(QWidget *parent)
    : ScreenWindow(QStringLiteral("TfrmAvvio"), QStringLiteral("Veltaro"), parent)
{
    auto *outer = new QVBoxLayout(content());
    outer->setContentsMargins(40, 30, 40, 20);
    auto *head = title(QStringLiteral("Veltaro"), content());
    outer->addWidget(head, 0, Qt::AlignHCenter);
    auto *sub = new QLabel(QStringLiteral("Gestione del personale e delle attività lavorative"), content());
    outer->addWidget(sub, 0, Qt::AlignHCenter);
    // Together with the stretch of 2 added after the contracts button, spare height is split one
    // part above the middle block and two parts below it.
    outer->addStretch(1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(24);
    // Each item names its picture and button objects and gives the caption, the glyph and colour
    // of the picture, and the screen tag that Navigation::screen looks up.
    struct Item {
        const char *img, *btn, *text, *glyph;
        QColor colour;
        const char *tag;
    };
    const Item items[] = {
        {"imgLavoratori", "btnLavoratori", "Anagrafica lavoratori", "AL", QColor(0x2f, 0x6f, 0xb5), "istruttori"},
        {"imgImpostaOrari", "btnImpostaOrari", "Impostazione orari", "IO", QColor(0x3a, 0x8f, 0x4a), "orari"},
        {"imgCalendario", "btnCalendario", "Calendario turni", "CT", QColor(0x8e, 0x5b, 0xb0), "menu_registro"},
        {"imgProgetti", "btnProgetti", "Archivio progetti", "AP", QColor(0xd0, 0x7a, 0x1e), "menu_referti"},
        {"imgLavori", "btnLavori", "Registrazione lavori", "RL", QColor(0xb0, 0x3a, 0x2e), "menu_lavori"},
        {"imgCompensi", "btnCompensi", "Riepilogo compensi", "€", QColor(0x1e, 0x88, 0x8a), "menu_pagamenti"},
    };
    int i = 0;
    for (const Item &it : items) {
        auto *img = new QToolButton(content());
        img->setObjectName(QLatin1String(it.img));
        // The glyph and caption are read as UTF-8 because one glyph is the euro sign, which
        // Latin-1 cannot hold.
        img->setIcon(Pictures::tile(QString::fromUtf8(it.glyph), it.colour, 64));
        img->setAccessibleName(QString::fromUtf8(it.text));
        img->setIconSize(QSize(72, 72));
        img->setAutoRaise(true);
        img->setCursor(Qt::PointingHandCursor);
        auto *btn = new QPushButton(QString::fromUtf8(it.text), content());
        btn->setObjectName(QLatin1String(it.btn));
        btn->setMinimumSize(220, 40);
        btn->setCursor(Qt::PointingHandCursor);
        // The tag is copied into a QString that the lambda captures by value, so each entry keeps
        // its own tag after the loop moves on.
        const QString tag = QLatin1String(it.tag);
        const auto go = [tag] {
            // An unknown tag yields null, and the click then does nothing.
            if (ScreenWindow *w = Navigation::screen(tag))
                w->open();
        };
        // The picture and the button share one handler, so either one opens the same screen.
        connect(img, &QToolButton::clicked, this, go);
        connect(btn, &QPushButton::clicked, this, go);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(12);
        cell->addWidget(img);
        cell->addWidget(btn);
        // Two columns: item i goes to row i / 2 and column i % 2. For example, the fifth item (i =
        // 4) lands at row 2, column 0, and the sixth at row 2, column 1.
        grid->addLayout(cell, i / 2, i % 2);
        ++i;
    }
    outer->addLayout(grid);
    // Centres the grid as a whole instead of stretching it across the width.
    outer->setAlignment(grid, Qt::AlignHCenter);
    outer->addSpacing(24);

    // One search over every archive; Ctrl+F reaches it from anywhere on the menu.
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    auto *searchBox = new QLineEdit(content());
    searchBox->setObjectName(QStringLiteral("txtCercaOvunque"));
    searchBox->setPlaceholderText(QStringLiteral("Cerca in tutti gli archivi"));
    searchBox->setAccessibleName(QStringLiteral("Cerca in tutti gli archivi"));
    searchBox->setToolTip(QStringLiteral("Cerca un nome, un codice o un altro testo in tutte le schede di tutti gli "
                                         "archivi (Ctrl+F)."));
    searchBox->setMinimumWidth(360);
    auto *searchButton = new QPushButton(QStringLiteral("Cerca"), content());
    searchButton->setObjectName(QStringLiteral("btnCercaOvunque"));
    searchButton->setMinimumWidth(90);
    searchRow->addStretch();
    searchRow->addWidget(searchBox);
    searchRow->addWidget(searchButton);
    // What the archives hold about one person, and the anonymisation of a former worker.
    auto *personButton = new QPushButton(QStringLiteral("Dati di una persona..."), content());
    personButton->setObjectName(QStringLiteral("btnDatiPersona"));
    personButton->setToolTip(QStringLiteral("Tutte le schede di tutti gli archivi che riguardano una persona, da "
                                            "stampare o salvare; anonimizzazione di un ex lavoratore."));
    searchRow->addSpacing(16);
    searchRow->addWidget(personButton);
    // The person data screen opens with the menu as its owner.
    connect(personButton, &QPushButton::clicked, this, [this] { PersonDataScreen::open(this); });
    searchRow->addStretch();
    outer->addLayout(searchRow);
    // The shortest text is said under the box, and in red when Enter came too early.
    const QString rule = QStringLiteral("Indicare almeno %1 caratteri da cercare.").arg(SearchEverywhere::MinimumLength);
    auto *searchNote = new QLabel(rule, content());
    searchNote->setObjectName(QStringLiteral("lblCercaOvunque"));
    searchNote->setTextFormat(Qt::PlainText);
    searchNote->setStyleSheet(QStringLiteral("color: #5a6470;"));
    searchBox->setAccessibleDescription(rule);
    outer->addWidget(searchNote, 0, Qt::AlignHCenter);
    // Any edit turns the note back to grey after a too-short search has turned it red.
    connect(searchBox, &QLineEdit::textChanged, searchNote,
            [searchNote] { searchNote->setStyleSheet(QStringLiteral("color: #5a6470;")); });
    Box::setup(searchBox);
    Box::highlight(searchBox);
    // QKeySequence::Find is the platform's find key. A QShortcut belongs to the whole window by
    // default, so it works from any widget in the menu.
    auto *shortcut = new QShortcut(QKeySequence::Find, this);
    connect(shortcut, &QShortcut::activated, searchBox, [searchBox] {
        searchBox->setFocus(Qt::ShortcutFocusReason);
        // Selecting all lets the next typed text replace the previous search.
        searchBox->selectAll();
    });
    const auto searchAll = [this, searchBox, searchNote] {
        // The length is counted on the untrimmed text, so spaces count towards the minimum.
        if (searchBox->text().size() < SearchEverywhere::MinimumLength) {
            searchNote->setStyleSheet(QStringLiteral("color: #b03a2e; font-weight: bold;"));
            // The focus goes back to the box, so the user can keep typing.
            searchBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The search screen receives the text exactly as typed.
        SearchEverywhereScreen::open(this, searchBox->text());
    };
    connect(searchButton, &QPushButton::clicked, this, searchAll);
    // Enter searches at once.
    connect(searchBox, &QLineEdit::returnPressed, this, searchAll);
    outer->addSpacing(12);
    // The text, icon and visibility come from countContracts; the button stays hidden until the
    // first count has ended.
    m_contracts = new QPushButton(content());
    m_contracts->setObjectName(QStringLiteral("btnScadenze"));
    m_contracts->setAccessibleName(QStringLiteral("Contratti in scadenza o scaduti"));
    m_contracts->setFlat(true);
    // Reads as a link, and shows it has the focus when reached with Tab.
    m_contracts->setStyleSheet(QStringLiteral("QPushButton { color: #1f4f8a; text-decoration: underline; border: 1px solid "
                                              "transparent; padding: 4px 10px; } QPushButton:focus { border: 1px dotted "
                                              "#1f4f8a; }"));
    m_contracts->setCursor(Qt::PointingHandCursor);
    m_contracts->hide();
    connect(m_contracts, &QPushButton::clicked, this, &MainMenu::openContracts);
    outer->addWidget(m_contracts, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    // Filled by showFolderFacts, and its last line is swapped for the backup line while one is
    // set.
    m_facts = new QLabel(content());
    m_facts->setObjectName(QStringLiteral("lblCartellaDati"));
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setStyleSheet(QStringLiteral("color: #5a6470;"));
    m_facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_facts->setWordWrap(true);
    outer->addWidget(m_facts);

    auto *foot = new QHBoxLayout;
    struct Small {
        const char *name, *text, *glyph;
    };
    // imgGuida opens its topic like every help picture.
    for (const Small &s : {Small{"imgGuida", "Guida", "?"}, Small{"imgInfo", "Informazioni", "i"},
                           Small{"imgCopyright", "Riconoscimenti", "©"}, Small{"icoSito", "Sito web", "W"}})
        foot->addWidget(smallPicture(content(), s.name, s.text, s.glyph, Slate));
    // Found by the object names given to smallPicture just above; a different name there would
    // make findChild return null.
    connect(findChild<QToolButton *>(QStringLiteral("imgInfo")), &QToolButton::clicked, this, [this] { AboutDialog::open(this); });
    connect(findChild<QToolButton *>(QStringLiteral("imgCopyright")), &QToolButton::clicked, this,
            [this] { SplashDialog::open(this); });
    connect(findChild<QToolButton *>(QStringLiteral("icoSito")), &QToolButton::clicked, this,
            [] { Desktop::Open(Vendor::webAddress()); });
    foot->addStretch();
    auto *exit = smallPicture(content(), "imgEsci", "Esci", "X", ExitRed);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    foot->addWidget(exit);
    outer->addLayout(foot);
}

void MainMenu::whenClosed()
{
    // The menu's closing is passed on to the owner as quitRequested.
    emit quitRequested();
}

void MainMenu::showEvent(QShowEvent *event)
{
    ScreenWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows the program asks for refresh the facts and the count.
    if (event->spontaneous())
        return;
    showFolderFacts();
    countContracts();
    // Opened or come back to, the menu shows its focus on its first entry, so the same keys
    // always lead to the same place.
    focusInSight(findChild<QWidget *>(QStringLiteral("btnLavoratori")));
}

void MainMenu::showFolderFacts()
{
    QStringList facts = Backup::folderFacts();
    // A backup line, while set, takes the place of the last fact, which is the last backup's line.
    if (!m_backupLine.isEmpty())
        facts.last() = m_backupLine;
    m_facts->setText(facts.join(QLatin1Char('\n')));
}

void MainMenu::follow(StartBackup *backup)
{
    connect(backup, &StartBackup::progress, this, [this](qint64 done, qint64 total) {
        // Sizes use Italian number format with SI units and one decimal.
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        // Example: with done at 300,000,000 and total at 1,000,000,000 bytes, the line reads 30%
        // with about 150 MB of 500 MB. A total of 0 reads 100%.
        const auto size = [&](qint64 bytes) { return italian.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); };
        // Each archive is copied and then read back: the bytes of the folder are half the work.
        m_backupLine = QStringLiteral("Copia di sicurezza in corso: %1% (%2 di %3)")
                           .arg(total > 0 ? done * 100 / total : 100)
                           .arg(size(done / 2), size(total / 2));
        // Every progress report rewrites the facts at once.
        showFolderFacts();
    });
    connect(backup, &StartBackup::finished, this, [this](const Backup::Outcome &outcome) {
        // Clearing first lets showFolderFacts show the fresh last-backup line from
        // Backup::folderFacts.
        m_backupLine.clear();
        showFolderFacts();
        // Only a backup that was made but missed some files keeps a note; any other outcome leaves
        // the plain facts.
        if (outcome.status != Backup::Outcome::Made || outcome.notCopied.isEmpty())
            return;
        QStringList files;
        for (const Backup::NotCopied &n : outcome.notCopied)
            files << n.file;
        // Takes the last line the label now shows, the new last-backup line, and appends the
        // unreadable file names joined by commas. The note then stays until the next backup's
        // progress or outcome replaces it.
        m_backupLine = QStringList(m_facts->text().split(QLatin1Char('\n'))).last()
                       + QStringLiteral(", senza %1 (non leggibile)").arg(files.join(QStringLiteral(", ")));
        showFolderFacts();
    });
}

void MainMenu::countContracts()
{
    // The archive may sit on a slow network share: the menu answers at once and the count
    // follows. Asked again while counting, it counts once more when done, as the archive
    // may have changed meanwhile.
    m_recount = !m_counting.start(
        this,
        [path = ProgramFolder::file(WorkerRecord::fileName()), today = Clock::today()] {
            // Runs away from the screen. The path and today's date are captured when the count
            // starts, so the work reads no member of the menu.
            return WorkerFind::countDue(path, today);
        },
        [this](const WorkerFind::DueCount &count) {
            // std::exchange reads and resets m_recount in one step. If another request came in
            // during the count, this result is dropped and a fresh count starts.
            if (std::exchange(m_recount, false)) {
                countContracts();
                return;
            }
            QString text;
            // One of four texts: archive unreadable, none due, exactly one, or the number due.
            if (!count.ok)
                text = QStringLiteral("Contratti in scadenza o scaduti: l'archivio dei lavoratori non è leggibile");
            else if (count.due == 0)
                text = QStringLiteral("Nessun contratto in scadenza o scaduto");
            else if (count.due == 1)
                text = QStringLiteral("1 contratto in scadenza o scaduto");
            else
                text = QStringLiteral("%1 contratti in scadenza o scaduti").arg(count.due);
            m_contracts->setText(text);
            // The warning picture shows when any contract is due or the archive could not be read;
            // otherwise an empty icon removes it.
            m_contracts->setIcon(count.due > 0 || !count.ok ? Pictures::tile(QStringLiteral("!"), QColor(0xc0, 0x6a, 0x10), 20)
                                                            : QIcon());
            m_contracts->show();
        });
}

void MainMenu::openContracts()
{
    // The summary loads a picked card into the registry screen, so that screen is opened
    // under it; closing the summary without a pick comes back here.
    auto *registry = qobject_cast<CardScreen *>(Navigation::screen(QStringLiteral("istruttori")));
    // Nothing opens when the istruttori tag has no screen or that screen is not a CardScreen.
    if (!registry)
        return;
    registry->open();
    // On Accepted the registry stays open with the picked card; any other result closes it.
    if (SummaryScreen::openModal(registry, WorkerFindScreen::contractsDue(registry)) != QDialog::Accepted)
        registry->close();
}
