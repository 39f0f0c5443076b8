#include "settings/Backup.h"
#include "framework/CommandLine.h"
#include "framework/Dialogs.h"
#include "framework/Report.h"
#include "settings/FolderLock.h"
#include "settings/LeftBehind.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramVersion.h"
#include "shell/GuideWriter.h"
#include "shell/LoginDialog.h"
#include "shell/MainMenu.h"
#include "shell/PrintStored.h"
#include "shell/ScreenRegistry.h"
#include "shell/StartBackup.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {
const char Help[] =
    "Uso: veltaro [OPZIONI]\n"
    "Apre Veltaro dalla richiesta della password: anagrafica dei lavoratori, orari, turni\n"
    "giornalieri e settimanali, progetti, registro dei lavori, riepiloghi dei compensi e\n"
    "statistiche mensili di una piccola azienda o associazione.\n"
    "\n"
    "Opzioni:\n"
    "      --cartella DIR        tiene gli archivi, la password e le copie di sicurezza nella\n"
    "                            cartella DIR (creata se manca)\n"
    "      --scrivi-guida FILE   scrive la guida per l'utente in PDF nel FILE e termina\n"
    "      --stampa-scheda ARCHIVIO N FILE.pdf\n"
    "                            scrive nel FILE.pdf la scheda numero N dell'archivio come la\n"
    "                            stampa la sua schermata e termina (usata da veltaro-cli stampa)\n"
    "      --stampa-elenco FILE.pdf\n"
    "                            scrive nel FILE.pdf l'elenco letto dall'ingresso (la prima riga\n"
    "                            è il titolo) come la stampa di un elenco, e termina (usata da\n"
    "                            veltaro-cli persona)\n"
    "      --misura-avvio        termina appena la prima finestra è aperta (misura dell'avvio)\n"
    "  -h, --help                mostra questo aiuto\n"
    "      --version             mostra il nome e la versione del programma\n"
    "\n"
    "Le opzioni con un valore si scrivono --nome VALORE oppure --nome=VALORE. Valgono anche\n"
    "le opzioni comuni dei programmi Qt, come -platform.\n"
    "\n"
    "Cartella dei dati:\n"
    "  quella data con --cartella; altrimenti la cartella del programma, se vi si può\n"
    "  scrivere e il programma non è installato nel sistema; altrimenti la cartella personale\n"
    "  ~/.local/share/Veltaro. Il menu principale indica la cartella in uso.\n"
    "\n"
    "Stato d'uscita:\n"
    "  0  programma chiuso normalmente, guida o scheda scritte\n"
    "  2  errore d'uso: opzione o argomento non validi\n"
    "  3  la guida o la scheda non si possono leggere o scrivere\n";

const QString GuideMissing = QStringLiteral("indicare il file: --scrivi-guida FILE");
const QString CardMissing = QStringLiteral("indicare l'archivio, il numero della scheda e il file PDF: "
                                           "--stampa-scheda ARCHIVIO N FILE.pdf");

constexpr int ExitUsage = 2;
constexpr int ExitFile = 3;

int usageError(const QString &problem)
{
    std::fprintf(stderr, "veltaro: %s\nveltaro --help descrive le opzioni.\n", problem.toLocal8Bit().constData());
    return ExitUsage;
}

// A value option given without its value, and what it needs.
QString missingValue(const QString &option)
{
    if (option == QLatin1String("cartella"))
        return QStringLiteral("indicare la cartella: --cartella DIR");
    if (option == QLatin1String("scrivi-guida"))
        return GuideMissing;
    if (option == QLatin1String("stampa-elenco"))
        return QStringLiteral("indicare il file PDF: --stampa-elenco FILE.pdf");
    return CardMissing;
}
}

int main(int argc, char *argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // Help and version need no display: they are answered before the toolkit starts.
    const CommandLine early(words);
    if (early.help) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (early.has(QStringLiteral("version"))) {
        std::fputs(ProgramVersion::text(QStringLiteral("veltaro")).toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Also names the per-user data folder of an installed program.
    QApplication::setApplicationName(QStringLiteral("Veltaro"));
    QApplication::setDesktopFileName(QStringLiteral("it.veltaro.Veltaro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/veltaro.png")));
    // Hidden screens stay alive; the program ends when the main menu is closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // What Qt took for itself is gone from the arguments; any other option must be one of
    // ours, with its value. Given twice, the first one counts.
    const CommandLine line(QApplication::arguments().mid(1));
    for (const CommandLine::Fault &f :
         line.faults({QStringLiteral("cartella"), QStringLiteral("scrivi-guida"), QStringLiteral("stampa-scheda"),
                      QStringLiteral("stampa-elenco")},
                     {QStringLiteral("misura-avvio")})) {
        if (f.problem == CommandLine::Problem::Unknown)
            return usageError(QStringLiteral("opzione sconosciuta: %1").arg(f.word));
        if (f.problem == CommandLine::Problem::NoValue)
            return usageError(missingValue(f.name));
    }
    if (line.has(QStringLiteral("cartella")))
        ProgramFolder::set(line.value(QStringLiteral("cartella")));
    // The build writes the user guide with the program's own help texts and screens.
    if (line.has(QStringLiteral("scrivi-guida"))) {
        const QString guide = line.value(QStringLiteral("scrivi-guida"));
        if (guide.isEmpty())
            return usageError(GuideMissing);
        QString error;
        if (GuideWriter::write(guide, &error))
            return 0;
        std::fprintf(stderr, "veltaro: %s: %s\n", qPrintable(guide), error.toUtf8().constData());
        return ExitFile;
    }
    // The command line's card print: the card as its screen shows it, written as a PDF file.
    // The archive is the option's value, the number and the file the words after it.
    if (line.has(QStringLiteral("stampa-scheda"))) {
        const QStringList card = QStringList{line.value(QStringLiteral("stampa-scheda"))} + line.positional.mid(0, 2);
        bool isNumber = false;
        const qint64 number = card.size() == 3 ? card.at(1).toLongLong(&isNumber) : 0;
        if (!isNumber || number < 1)
            return usageError(CardMissing);
        ScreenRegistry::create();
        const QString error = PrintStored::write(card.at(0), number, card.at(2));
        ScreenRegistry::destroy();
        if (error.isEmpty())
            return 0;
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return ExitFile;
    }
    // The command line's list prints: the title and the lines come on the standard input.
    if (line.has(QStringLiteral("stampa-elenco"))) {
        const QString target = line.value(QStringLiteral("stampa-elenco"));
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return ExitFile;
        QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        const QString title = lines.isEmpty() ? QString() : lines.takeFirst();
        if (Report::writePdf(Report::listTemplate(title, lines), target))
            return 0;
        std::fprintf(stderr, "veltaro: scrittura non riuscita: %s\n", target.toUtf8().constData());
        return ExitFile;
    }
    const QString folderProblem = ProgramFolder::prepare();
    // Held while the program runs: a restore refuses while any computer has the folder open.
    // A restore under way holds it alone for a few seconds; the program waits for its end.
    // Alone in the folder, the program first sweeps what programs cut short left there.
    FolderLock mark;
    if (mark.acquire(ProgramFolder::path(), FolderLock::Kind::Exclusive)) {
        LeftBehind::sweep(ProgramFolder::path());
        if (!mark.share())
            mark.release();
    }
    for (int attempt = 0; !mark.held() && !mark.acquire(ProgramFolder::path(), FolderLock::Kind::Shared) && mark.busy() && attempt < 100; ++attempt)
        QThread::msleep(100);
    const bool locksIgnored = FolderLock::check(ProgramFolder::path()) == FolderLock::Locks::Ignored;
    const QString interrupted = mark.held() ? Backup::finishInterrupted(ProgramFolder::path()) : QString();
    ScreenRegistry &screens = ScreenRegistry::create();
    screens.login->ask();
    if (!folderProblem.isEmpty())
        Dialogs::warning(screens.login, QStringLiteral("Attenzione: %1.").arg(folderProblem));
    if (mark.busy())
        Dialogs::warning(screens.login, QStringLiteral("Attenzione: è in corso il ripristino degli archivi della "
                                                       "cartella dei dati. Attenderne la fine e riaprire il programma."));
    if (!interrupted.isEmpty())
        Dialogs::warning(screens.login, QStringLiteral("Attenzione: %1.").arg(interrupted));
    if (locksIgnored)
        Dialogs::warning(screens.login, FolderLock::ignoredText(ProgramFolder::path()));

    StartBackup backup;
    screens.mainMenu->follow(&backup);
    backup.start(ProgramFolder::path());
    // For start-up measurements: stop as soon as the first window is on screen.
    if (line.has(QStringLiteral("misura-avvio")))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int code = app.exec();
    // A copy under way is finished rather than left half made.
    backup.wait();
    ScreenRegistry::destroy();
    return code;
}
