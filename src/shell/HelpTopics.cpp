/*
 * Holds the program's help as a fixed list of topics, each a title and plain-text paragraphs.
 * build() creates the list, all() keeps a single copy of it, find() looks a topic up by title,
 * forScreen() turns a screen name into a topic title, and Topic::text() joins a topic's
 * paragraphs. Titles serve as keys throughout: find(), forScreen()'s table and the guide writer's
 * picture table all compare them as exact strings. Renaming a title in build() therefore means
 * changing the same literal in each of those places. The order returned by all() is the order in
 * which the guide numbers and prints the topics.
 */
#include "shell/HelpTopics.h"

#include "settings/PasswordFile.h"

namespace HelpTopics {

namespace {

// Builds the complete topic list in the order the guide prints it. all() calls this once and keeps
// the result, so the text, including the inserted password, is fixed from the first call onwards.
QVector<Topic> build()
{
    // The value is read as Latin-1, one byte per character, and placed into the last paragraph of
    // the general topic through arg().
    const QString password = QString::fromLatin1(PasswordFile::InitialPassword);
    // Makes the five-paragraph topic shared by the five export screens. `what` fills the %1 of the
    // first paragraph and `file` the %1 of the second, each by its own arg() call, so one value
    // never lands in the other paragraph. The title is returned unchanged, so it must match,
    // letter for letter, the title forScreen() gives the export screen and the title the guide
    // writer uses as the picture key for that export.
    const auto exportTopic = [](const char *title, const char *what, const char *file) {
        // A Topic is built as an aggregate: the title first, then the paragraphs in reading order.
        // Each paragraph becomes one paragraph in the guide and one block in text().
        return Topic{QString::fromUtf8(title),
                     {QStringLiteral("Questa schermata mostra in una tabella %1, una riga per scheda, nelle stesse colonne "
                                     "del file che verrà creato. La tabella serve solo da controllo: non si può modificare.")
                          .arg(QString::fromUtf8(what)),
                      QStringLiteral("Il pulsante Esporta scrive il file %1 nella cartella dei dati, quella indicata in "
                                     "fondo al menu principale; un file esportato in precedenza con lo stesso nome viene "
                                     "sostituito. Prima di scriverlo il programma chiede conferma.")
                          .arg(QString::fromUtf8(file)),
                      QStringLiteral("A file scritto il programma chiede se aprirlo. Rispondendo Sì il file si apre con "
                                     "Microsoft Excel o con il foglio di calcolo installato sul computer: da lì conviene "
                                     "salvarlo subito con \"Salva con nome\", con il nome e nella cartella che si preferisce, "
                                     "perché la prossima esportazione dello stesso archivio lo sostituirà. Rispondendo No il "
                                     "file resta nella cartella dei dati e si può aprire in seguito."),
                      QStringLiteral("Se sul computer nessun programma è impostato per aprire i file di Excel, il programma "
                                     "lo dice e indica dove si trova il file, così da poterlo aprire a mano."),
                      QStringLiteral("Il file di Excel riporta solo le colonne principali, con cognome e nome uniti. Il "
                                     "pulsante Tutti i campi scrive invece ogni campo di ogni scheda, una colonna per campo "
                                     "intitolata come sulla scheda, in un file CSV (testo UTF-8 con le colonne separate da "
                                     "punto e virgola) che si apre con qualunque foglio di calcolo: il programma chiede "
                                     "dove salvarlo, proponendo la cartella dei dati. Serve a conservare o trasferire "
                                     "l'archivio completo, o a consegnare a un lavoratore una copia dei suoi dati.")}};
    };
    // The three archives an office can bring in from its own spreadsheets say so in their topics.
    const QString importNote = QStringLiteral(
        "Il pulsante Importa aggiunge all'archivio le schede di un foglio di calcolo (CSV, XLSX o ODS) o aggiorna "
        "quelle già archiviate: vedi Importazione da foglio di calcolo.");
    // The list holds 22 topics, which the guide numbers 1 to 22 in this order. Only the general
    // and import titles come from functions; every other title is a literal that other tables must
    // repeat exactly. The paragraphs are plain text: the guide HTML-escapes them, so a '<' prints
    // as itself and markup has no effect. The steps of the import topic carry their numbers "1."
    // to "4." inside the text, so adding a step means renumbering the strings by hand.
    return {
        {generalTitle(),
         {QStringLiteral("Veltaro aiuta un'azienda o un'associazione a tenere in ordine i dati del proprio personale e "
                         "del lavoro svolto: l'anagrafica dei lavoratori, gli orari di lavoro tipo, i turni giornalieri e "
                         "settimanali, i progetti, il registro delle prestazioni lavorative e i compensi che ne derivano. "
                         "Dal menu principale si apre ciascun ambiente; chiudendo un ambiente si torna al menu."),
          QStringLiteral("Con la Registrazione lavori si annota, anno per anno, ogni prestazione di un lavoratore: il "
                         "giorno, l'ora di inizio e di fine, le ore lavorate, il compenso orario e il compenso giornaliero "
                         "dovuto, che il programma calcola da sé. Per un turno spezzato si salva la scheda della prima "
                         "parte e si preme Duplica: la copia ha la data del lavoro vuota, quindi si scrivono di nuovo la "
                         "data e i nuovi orari prima di salvare. Le prestazioni non completate si segnano come "
                         "lavoro incompleto e si ritrovano nel relativo riepilogo."),
          QStringLiteral("L'Anagrafica lavoratori raccoglie i dati personali, i recapiti, il documento d'identità, i dati "
                         "bancari e le date del contratto di ciascun lavoratore. Il codice fiscale, la partita IVA, l'IBAN "
                         "e il numero della carta di pagamento possono essere controllati con i pulsanti accanto alle "
                         "caselle, e un riepilogo elenca i contratti in scadenza o già scaduti; il menu principale dice "
                         "quanti sono."),
          QStringLiteral("L'Archivio progetti conserva, anno per anno, i progetti con le loro fasi, i partecipanti, i "
                         "costi, i responsabili e l'avanzamento. Il Calendario turni programma turni giornalieri e "
                         "settimanali, importando gli orari tipo preparati nell'Impostazione orari e i nomi dei "
                         "lavoratori dall'anagrafica."),
          QStringLiteral("Il Riepilogo compensi somma quanto dovuto ai lavoratori in un intervallo di tempo, per un solo "
                         "lavoratore o per tutti, e le statistiche mostrano in un grafico i compensi di ogni mese "
                         "dell'anno. Ogni archivio può essere esportato in un file di Microsoft Excel, e le schede possono "
                         "essere stampate o viste in anteprima."),
          QStringLiteral("Tutti i dati si trovano nella cartella dei dati, indicata in fondo al menu principale: è la "
                         "cartella del programma quando il programma è avviato da un supporto rimovibile, come una "
                         "chiavetta USB, o da una cartella condivisa in rete, la cartella personale dell'utente quando il programma è installato sul "
                         "computer, oppure la cartella indicata all'avvio con --cartella. Più computer di una rete locale "
                         "possono lavorare sulla stessa cartella condivisa."),
          QStringLiteral("A ogni avvio in cui un archivio è cambiato il programma copia da sé tutti gli archivi nella "
                         "cartella Backup, dentro la cartella dei dati, anch'essa indicata nel menu principale, e conserva le ultime "
                         "dieci copie. Per una copia di sicurezza in più, per esempio su un disco esterno, basta copiare "
                         "l'intera cartella dei dati a programma chiuso."),
          QStringLiteral("L'accesso al programma è protetto da una password, unica per tutti gli utenti. Al primo accesso "
                         "dopo l'installazione la password è %1: si consiglia di cambiarla subito con il pulsante Cambia "
                         "Password della finestra di accesso.")
              .arg(password)}},
        {QStringLiteral("Applicazione Anagrafica lavoratori."),
         {QStringLiteral("Questa schermata conserva una scheda per ogni lavoratore: dati anagrafici, residenza, recapiti "
                         "telefonici ed e-mail, titolo di studio e qualifiche, documento d'identità, dati bancari e della "
                         "carta di pagamento, date di decorrenza e di scadenza del contratto con i giorni di preavviso, "
                         "compenso pattuito e rate."),
          QStringLiteral("Nuovo prepara una scheda vuota; Salva inserisce la scheda in archivio o registra le modifiche di "
                         "una scheda già presente. Per salvare occorrono cognome, nome, le due date del contratto e i giorni "
                         "di preavviso. Le frecce mostrano la prima, la precedente, la successiva e l'ultima scheda; il "
                         "numero al centro è la posizione della scheda in archivio. Gli importi si scrivono con la virgola "
                         "per i decimali; il punto delle migliaia si può omettere."),
          QStringLiteral("Trova cerca i lavoratori anche con una parte del dato: basta scrivere le prime lettere del "
                         "cognome o una parte del codice fiscale, e si possono riempire più caselle insieme. L'elenco "
                         "trovato si può stampare; un doppio clic o Invio su una riga carica la scheda. Scadenze elenca i "
                         "contratti in scadenza, entro i giorni di preavviso, o già scaduti."),
          QStringLiteral("I pulsanti Controlla verificano codice fiscale, partita IVA, IBAN e carta di pagamento; il "
                         "pulsante accanto all'e-mail prepara un nuovo messaggio per il lavoratore."),
          QStringLiteral("Allegati collega alla scheda fino a tre file, per esempio il contratto firmato o la copia del "
                         "documento, ciascuno con una descrizione; dopo Applica e chiudi premere Salva. La scheda può "
                         "inoltre essere stampata, vista in anteprima ed esportata con l'intero archivio in Microsoft "
                         "Excel."),
          QStringLiteral("Se un altro computer ha modificato la stessa scheda dopo che la si è aperta, Salva lo segnala e "
                         "lascia scegliere: salvare la propria scheda al posto dell'altra, ricaricare quella dell'archivio "
                         "oppure annullare, senza perdere nulla di ciò che è sullo schermo."),
          importNote}},
        {QStringLiteral("Applicazione Impostazione orari."),
         {QStringLiteral("Qui si preparano gli orari di lavoro tipo: ogni scheda ha un nome, il periodo e la sede a cui si "
                         "riferisce, le disposizioni organizzative, le annotazioni e fino a dodici fasce orarie, ciascuna "
                         "con ora di inizio, ora di fine e attività da svolgere."),
          QStringLiteral("Gli orari impostati qui si importano poi nelle tabelle dei turni giornalieri e settimanali del "
                         "Calendario turni, senza doverli scrivere ogni volta."),
          QStringLiteral("Nuovo, Duplica e Salva funzionano come in ogni archivio del programma: Duplica copia la scheda "
                         "corrente in una nuova scheda, senza allegati, da modificare e salvare; è il modo più rapido per "
                         "preparare un orario simile a uno esistente. Per salvare occorre il nome dell'orario."),
          QStringLiteral("Trova apre la ricerca con dieci caselle: nome, periodo, sede, disposizioni, annotazioni e le "
                         "attività. Basta una parte del testo e si possono riempire più caselle insieme: sono elencati "
                         "gli orari che le soddisfano tutte. Con Stampa si stampa l'elenco trovato; un doppio clic o Invio "
                         "su una riga carica l'orario. Le frecce scorrono l'archivio."),
          QStringLiteral("Allegati collega fino a tre file alla scheda; Stampa stampa l'orario corrente ed Esporta crea un "
                         "file di Microsoft Excel con tutto l'archivio.")}},
        {QStringLiteral("Applicazione Calendario turni."),
         {QStringLiteral("Il Calendario turni programma i turni di lavoro per anno, in due forme: la tabella giornaliera, "
                         "con dodici fasce orarie per un giorno, l'attività e i lavoratori di ciascuna fascia, e la tabella "
                         "settimanale, con i lavoratori di ogni fascia per ciascun giorno della settimana, dal lunedì alla "
                         "domenica."),
          QStringLiteral("Nel menu si scrive l'anno e si preme Apri accanto al tipo di tabella. Le date si scelgono dal "
                         "calendario, che si apre premendo un tasto nella casella della data; Canc cancella la data."),
          QStringLiteral("Il pulsante accanto al nome importa un orario tipo dall'Impostazione orari, che riempie nome, "
                         "sede, disposizioni e fasce; nella tabella giornaliera il pulsante + di ogni fascia aggiunge il "
                         "nome di un lavoratore scelto dall'anagrafica."),
          QStringLiteral("Nuovo, Duplica, Salva, Trova e le frecce funzionano come negli altri archivi: Duplica è comodo per "
                         "preparare la tabella del giorno o della settimana successiva. Trova accetta anche parti del "
                         "nome, della data, della sede o di un lavoratore, e si possono riempire più caselle insieme: "
                         "sono elencate le tabelle che le soddisfano tutte. L'elenco trovato si può stampare. Allegati collega fino a "
                         "tre file; le tabelle possono essere viste in anteprima e stampate, e quelle giornaliere "
                         "esportate in Microsoft Excel.")}},
        {QStringLiteral("Applicazione Archivio progetti."),
         {QStringLiteral("L'Archivio progetti conserva, per ciascun anno, i progetti pianificati: nome, codice "
                         "identificativo, ambito, descrizione, date di inizio e di scadenza, costo preventivato, stato di "
                         "avanzamento e responsabile con il suo telefono. Nel menu si scrive l'anno e si preme Apri."),
          QStringLiteral("La scheda ha cinque sezioni, scelte con i pulsanti in alto: Descrizione (obiettivi, questioni in "
                         "sospeso, fasi previste e la casella Progetto terminato), Partecipanti (membri del gruppo e "
                         "compiti), Materiali (materiali, strumenti e tecniche di lavoro), Registro attività (attività "
                         "svolte e da svolgere) e Costi (elenco dei costi, importi versati e totale)."),
          QStringLiteral("Per salvare occorrono nome, codice, le due date, il costo preventivato e il responsabile, che si "
                         "può importare dall'anagrafica dei lavoratori con il pulsante accanto. Segnando Progetto terminato "
                         "il progetto non compare più tra gli scaduti. Per un progetto simile a uno esistente si usa "
                         "Duplica: la scheda copiata si modifica e si salva come nuova."),
          QStringLiteral("Trova cerca i progetti anche con una parte del nome, del codice o del responsabile, e l'elenco "
                         "si può stampare; Scaduti elenca i progetti non terminati con la data di scadenza già passata. Le "
                         "frecce scorrono l'archivio."),
          QStringLiteral("Stampa scrive la scheda riepilogativa del progetto come documento RTF, Scheda_Progetto.rtf nella "
                         "cartella dei dati, e propone di aprirla con il programma di videoscrittura. Esporta crea un file "
                         "di Microsoft Excel con tutti i progetti dell'anno, e a ogni scheda possono essere allegati fino a "
                         "tre file."),
          importNote}},
        {QStringLiteral("Applicazione Registrazione lavori."),
         {QStringLiteral("La Registrazione lavori annota le prestazioni dei lavoratori, una scheda per prestazione, in un "
                         "archivio per ciascun anno: il lavoratore, la data, la sede, l'attività, l'orario, le ore e il "
                         "compenso, il progetto a cui appartiene e le note. Nel menu si scrive l'anno e si preme Apri."),
          QStringLiteral("Il lavoratore si importa dall'anagrafica con \"Importa dall'anagrafica lavoratori...\"; il "
                         "progetto si importa con \"Importa da un archivio progetti...\", scegliendo l'anno dei progetti e "
                         "poi il progetto: nome, codice e ambito vengono copiati nella scheda. La data si sceglie dal "
                         "calendario o con il pulsante Oggi."),
          QStringLiteral("Scelti l'ora di inizio e di fine, Calcola riporta le ore lavorate e, indicato il compenso "
                         "orario, il totale dovuto. Per salvare occorrono data, cognome, nome, codice fiscale e attività."),
          QStringLiteral("Per un turno spezzato si salva la prima parte e si preme Duplica: la copia ha la data vuota, "
                         "quindi si sceglie di nuovo la data, si indicano i nuovi orari e si salva. La casella Lavoro incompleto segnala le attività da finire, che "
                         "compaiono nel riepilogo dei lavori incompleti."),
          QStringLiteral("Trova cerca le prestazioni anche con parti del nome o del codice fiscale, e l'elenco si può "
                         "stampare; le frecce scorrono l'archivio. Allegati collega fino a tre file, per esempio la "
                         "documentazione della giornata; la scheda può essere stampata e l'archivio esportato in Microsoft "
                         "Excel. Il pulsante Istruzioni riassume i passi della registrazione."),
          importNote}},
        {QStringLiteral("Riepilogo compensi e statistiche rimunerazioni mensili."),
         {QStringLiteral("Questo ambiente ricava dal registro lavori quanto spetta ai lavoratori."),
          QStringLiteral("Riepilogo compensi elenca le prestazioni di un intervallo di tempo, per un lavoratore o per "
                         "tutti, con il totale dovuto. Statistiche rimunerazioni mensili mostra in un grafico i compensi di "
                         "ogni mese di un anno."),
          QStringLiteral("Premere Apri accanto alla voce desiderata; Esci riporta al menu principale.")}},
        {QStringLiteral("Applicazione Riepilogo compensi."),
         {QStringLiteral("Il riepilogo elenca i compensi registrati nel registro lavori in un intervallo di date: per un "
                         "lavoratore, indicandone il codice fiscale (anche solo in parte), o per tutti, lasciandolo vuoto. "
                         "Si indicano l'anno, la data di inizio e quella di fine dell'intervallo e si preme Visualizza "
                         "riepilogo."),
          QStringLiteral("Ogni riga mostra l'attività, la data, il nome del lavoratore, il codice fiscale, il telefono "
                         "preferenziale e il compenso giornaliero; in fondo compare il totale dell'intervallo. Le schede "
                         "che non si possono sommare, per esempio con un importo scritto male, sono segnalate con il loro "
                         "numero."),
          QStringLiteral("La casella Trova cerca un testo nell'elenco; Stampa riepilogo lo stampa con l'intervallo e il "
                         "totale.")}},
        {QStringLiteral("Grafici statistici rimunerazioni mensili."),
         {QStringLiteral("Le statistiche mostrano i compensi registrati in ciascun mese dell'anno scelto, arrotondati "
                         "all'euro, in un grafico a torta o a barre tridimensionali."),
          QStringLiteral("Indicare l'anno e premere Apri per vedere il grafico. I pulsanti in calce passano da un tipo di "
                         "grafico all'altro, e Stampa grafico stampa quello visualizzato, nel numero di copie richiesto; la "
                         "pagina stampata riporta l'anno.")}},
        exportTopic("Esportazione archivio lavoratori in Microsoft Excel.", "tutte le schede dell'anagrafica lavoratori",
                    "Anagrafica_Lavoratori.xls"),
        exportTopic("Esportazione archivio orari di lavoro in Microsoft Excel.", "tutti gli orari di lavoro impostati",
                    "Orari_Lavoro.xls"),
        exportTopic("Esportazione archivio turni di lavoro in Microsoft Excel.",
                    "tutte le tabelle dei turni giornalieri dell'anno", "Turni_Lavoro.xls"),
        exportTopic("Esportazione archivio progetti in Microsoft Excel.", "tutti i progetti dell'anno", "Progetti.xls"),
        exportTopic("Esportazione registro lavori in Microsoft Excel.", "tutte le prestazioni registrate nell'anno",
                    "Lavori.xls"),
        {importTitle(),
         {QStringLiteral("Il pulsante Importa dell'anagrafica lavoratori, dell'archivio progetti e del registro lavori "
                         "apre l'importazione da foglio di calcolo: le schede di un file che l'ufficio già tiene entrano "
                         "nell'archivio senza ribatterle. Si leggono file CSV o TXT (colonne separate da punto e virgola, "
                         "virgola o tabulazione; UTF-8 o Windows-1252), XLSX e ODS; la prima riga del foglio deve "
                         "contenere i titoli delle colonne. Tutto si fa anche con la sola tastiera: Tab passa da un "
                         "controllo all'altro, Invio preme Avanti e le lettere sottolineate (Alt+lettera) raggiungono i "
                         "controlli."),
          QStringLiteral("1. Sfoglia sceglie il file; la finestra ne mostra il formato e, se il file ha più fogli, si "
                         "sceglie quale importare (il primo se non si cambia)."),
          QStringLiteral("2. Sopra ogni colonna delle prime righe del foglio un elenco indica il campo della scheda che "
                         "la riceve, o \"non importare\". Le colonne intitolate come sulla scheda o come nelle "
                         "esportazioni sono riconosciute da sole. Una colonna con cognome e nome insieme si divide dove "
                         "dice la casella Parole del cognome: accanto si vede come si divide il primo nome. Con Salva "
                         "colonne la scelta si conserva con un nome e si ritrova nell'elenco Colonne la volta dopo. In "
                         "basso si sceglie che cosa fare di un lavoratore il cui codice fiscale è già in archivio (o "
                         "compare due volte nel file) o di un progetto il cui codice c'è già: Salta lo lascia com'è, "
                         "Aggiorna la scheda archiviata le dà i valori del file e lascia com'erano i campi senza colonna."),
          QStringLiteral("3. Avanti verifica ogni valore con le regole della scheda: date, importi, ore, lunghezza dei "
                         "campi, caratteri che l'archivio non può contenere e codici di controllo di codice fiscale, "
                         "partita IVA e IBAN. L'elenco mostra ogni problema con la riga del foglio, la colonna e la "
                         "spiegazione; un errore esclude la riga, un avviso (un codice di controllo che non torna) la "
                         "lascia entrare se resta spuntata la casella Importa anche le righe con avvisi. Se qualche riga "
                         "ha errori si può correggere il file e ripetere, oppure spuntare Importa solo le righe senza "
                         "errori. Un file grande mostra l'avanzamento; Annulla interrompe la verifica."),
          QStringLiteral("4. Nulla viene scritto prima di premere Importa nell'ultima pagina. Il programma fa una copia "
                         "di sicurezza dell'archivio, poi aggiunge e aggiorna le schede con le stesse cautele del "
                         "salvataggio; il messaggio finale dice quante schede sono state aggiunte, aggiornate, saltate e "
                         "rifiutate e quale copia rimettere al suo posto per tornare indietro."),
          QStringLiteral("La stessa importazione si fa dalla riga di comando con veltaro-cli importa ARCHIVIO FILE; "
                         "con --prova mostra la verifica senza scrivere nulla.")}},
        {QStringLiteral("Cerca in tutti gli archivi."),
         {QStringLiteral("La casella Cerca in tutti gli archivi, nel menu principale, trova un nome, un codice fiscale, un "
                         "IBAN o qualunque altro testo in tutte le schede di tutti gli archivi della cartella dei dati: "
                         "anagrafica dei lavoratori, orari, turni giornalieri e settimanali, progetti e registro dei lavori "
                         "di ogni anno. Vi si arriva anche con Ctrl+F; si scrive il testo (almeno due caratteri) e si preme "
                         "Invio."),
          QStringLiteral("Il testo si cerca come nelle schermate di ricerca: così come è scritto, anche in mezzo a una "
                         "parola, senza distinguere le maiuscole dalle minuscole. L'elenco mostra una riga per scheda: "
                         "l'archivio, il numero della scheda, la casella in cui il testo compare e la riga della scheda come "
                         "la mostra la sua ricerca, prima gli archivi nell'ordine del menu e gli anni più recenti."),
          QStringLiteral("Con le frecce si sceglie una riga e con Invio (o un doppio clic) la scheda si apre nella sua "
                         "schermata, pronta da leggere o da modificare. Una scheda danneggiata non viene esaminata: la "
                         "finestra lo dice, con l'archivio e il numero della scheda.")}},
        {QStringLiteral("Dati di una persona."),
         {QStringLiteral("Il pulsante Dati di una persona, nel menu principale accanto alla casella di ricerca, risponde "
                         "a chi chiede quali dati il programma conserva su di sé (diritto di accesso e di portabilità "
                         "dei dati personali). Si scrive il codice fiscale e si preme Invio: il nome si prende dalla "
                         "scheda anagrafica; per una persona che non ne ha una si scrivono anche cognome e nome (una "
                         "virgola dopo un cognome di più parole: De Luca, Anna)."),
          QStringLiteral("L'elenco mostra, archivio per archivio, ogni scheda di ogni anno che riguarda la persona: la "
                         "scheda anagrafica e i lavori con il suo codice fiscale, i progetti di cui è responsabile o il "
                         "cui recapito è un suo telefono, i turni giornalieri e settimanali e le note che la nominano. Il "
                         "nome si cerca come Cognome Nome e Nome Cognome a parole intere; nelle caselle dei turni "
                         "settimanali anche nelle forme brevi Cognome N., Cognome N e N. Cognome. Le righe trovate PER "
                         "NOME o PER RECAPITO sono da verificare: potrebbero riguardare un omonimo."),
          QStringLiteral("Con le frecce si sceglie una riga e con Invio la scheda si apre nella sua schermata. Stampa "
                         "prepara il rapporto con la data, la cartella dei dati e i dati della persona in testa, e gli "
                         "allegati di ogni scheda con la loro dimensione; Salva i dati in un file scrive ogni campo di "
                         "ogni scheda, con la sua didascalia, in un file JSON da consegnare alla persona. Dalla riga di "
                         "comando: veltaro-cli persona CODICE_FISCALE.")}},
        {QStringLiteral("Anonimizza un ex lavoratore."),
         {QStringLiteral("Dalla finestra Dati di una persona, il pulsante Anonimizza un ex lavoratore toglie i dati "
                         "della persona da tutte le schede trovate (diritto alla cancellazione), lasciando le "
                         "registrazioni che la legge chiede di conservare: nome, codice fiscale, dati di nascita, "
                         "indirizzo, recapiti, IBAN, carta, documento ed e-mail diventano uno pseudonimo come "
                         "ANONIMO-0007, lo stesso in ogni archivio, o restano vuoti; il nome è sostituito dallo "
                         "pseudonimo anche nei turni e nelle note, e i file allegati alle schede della persona sono "
                         "eliminati. Ore, importi, date, attività e codici dei progetti restano come sono: il riepilogo "
                         "compensi e le statistiche danno gli stessi totali."),
          QStringLiteral("Si indica il termine di conservazione (10 anni se non si cambia, il più lungo che la legge "
                         "fissa per le scritture contabili). La finestra mostra ogni modifica, scheda per scheda, da "
                         "leggere o stampare; il pulsante Anonimizza la conferma, Annulla (il pulsante di Invio) lascia "
                         "tutto com'è. Ogni scheda più recente del termine, o senza data, è modificata solo se si "
                         "risponde Sì alla domanda che la riguarda."),
          QStringLiteral("Prima di scrivere il programma fa una copia di sicurezza degli archivi; ogni scheda è poi "
                         "riscritta come fa il salvataggio, al riparo da un'interruzione. Una riga si aggiunge al registro "
                         "delle anonimizzazioni nella cartella dei dati: data, utente e computer, pseudonimo e "
                         "numero di schede per archivio, mai i dati di prima. Le copie di sicurezza conservano ancora "
                         "i dati finché escono dalle dieci tenute: il programma offre di eliminarle subito. Dalla riga "
                         "di comando: veltaro-cli anonimizza CODICE_FISCALE --prova mostra le modifiche senza scrivere "
                         "nulla.")}},
        {QStringLiteral("Rendiconto del progetto."),
         {QStringLiteral("Nella sezione Costi della scheda di un progetto il pulsante Rendiconto mostra quanto il progetto "
                         "è costato finora: le prestazioni del registro dei lavori che portano il codice identificativo del "
                         "progetto, dall'anno dell'archivio fino all'anno della data di scadenza."),
          QStringLiteral("In alto si leggono il totale delle prestazioni, delle ore e dei compensi dovuti, la parte del "
                         "costo preventivato già impegnata (in euro e in percentuale), quella ancora disponibile e il "
                         "totale degli importi versati indicato nella scheda. Sotto, una riga per lavoratore e una per mese "
                         "con prestazioni, ore e dovuto; un lavoratore è uno per codice fiscale, con il nome della "
                         "sua scheda più recente."),
          QStringLiteral("Le caselle Dal e al limitano il rendiconto a un periodo (vuote: tutte le date). Il grafico "
                         "mostra mese per mese il costo accumulato a confronto con il costo preventivato; la stampa lo "
                         "riporta in una pagina a sé."),
          QStringLiteral("Il codice si confronta senza badare alle maiuscole e agli spazi ai lati, quindi conviene "
                         "importare il progetto nelle schede dei lavori con il pulsante Importa da un archivio progetti. "
                         "Le prestazioni con una data, le ore o il dovuto non validi, e le schede danneggiate, non sono "
                         "conteggiate: la finestra dice quali, con il registro e il numero della scheda. Il rendiconto si stampa, si vede in anteprima e si esporta in un file di Excel "
                         "(Rendiconto_ seguito dal codice del progetto, nella cartella dei dati).")}},
        {QStringLiteral("Verifica orari di lavoro."),
         {QStringLiteral("La verifica confronta i lavori del registro con le regole sull'orario di lavoro: per ogni "
                         "lavoratore, riconosciuto dal codice fiscale, elenca i rilievi del periodo scelto, per data. Si "
                         "indicano il periodo (anche a cavallo di due anni: si leggono i registri di tutti gli anni "
                         "interessati), il codice fiscale di un lavoratore o nessuno per tutti, e le soglie, che i "
                         "contratti possono cambiare; si preme Verifica orari."),
          QStringLiteral("Un lavoro va dalla data e dall'ora di inizio all'ora di fine; se la fine è anteriore "
                         "all'inizio il lavoro finisce il giorno dopo (turno di notte). Sovrapposizione: due lavori dello "
                         "stesso lavoratore nelle stesse ore. Riposo giornaliero: nelle 24 ore dall'inizio di ogni lavoro "
                         "ci devono essere almeno 11 ore consecutive libere; la pausa fra le due parti di un turno "
                         "spezzato non è un rilievo se la notte dopo basta. Riposo settimanale: in ogni 7 giorni "
                         "consecutivi del periodo almeno 24 ore consecutive libere; più settimane di seguito scoperte "
                         "danno un solo rilievo. Ore settimanali: più di 48 ore in una settimana da lunedì a domenica, "
                         "o più di 48 ore di media settimanale in ciascun blocco di 4 mesi dall'inizio del periodo."),
          QStringLiteral("Sono letti anche i 7 giorni prima del periodo, così un riposo a cavallo del primo giorno è "
                         "giudicato bene; i rilievi sono solo quelli del periodo. Le schede senza data, codice fiscale o "
                         "orari validi non sono considerate e sono elencate a parte."),
          QStringLiteral("Ogni riga indica lavoratore, data, regola, valori e schede coinvolte: Invio o un doppio clic "
                         "apre la scheda, o lascia scegliere fra le schede del rilievo. L'elenco si stampa con il periodo "
                         "e le soglie usate."),
          QStringLiteral("La verifica vede soltanto i lavori registrati nel registro: è un aiuto, non un parere legale.")}},
        {QStringLiteral("Copie di sicurezza e ripristino degli archivi."),
         {QStringLiteral("A ogni avvio, se dall'ultima volta un archivio è cambiato, il programma copia tutti gli archivi "
                         "in una nuova cartella dentro Backup, la cartella che si trova nella cartella dei dati, con la "
                         "data e l'ora della copia nel nome (per esempio Backup/2024-03-15_083000). Ogni copia viene "
                         "riletta e confrontata con l'originale; sono conservate le ultime dieci. Il menu principale indica "
                         "dove si trovano e quando è stata fatta l'ultima, e mentre una copia è in corso ne mostra "
                         "l'avanzamento; intanto si può lavorare normalmente."),
          QStringLiteral("Se un archivio non si può leggere, gli altri vengono copiati comunque e il programma dice quale "
                         "manca; l'ultima copia che lo contiene non viene eliminata. Una copia interrotta, per esempio da "
                         "una mancanza di corrente, lascia in Backup una cartella nascosta con una parte degli archivi: il "
                         "programma la toglie all'avvio successivo, oppure dopo un giorno se l'ha lasciata un altro "
                         "computer che usa la stessa cartella."),
          QStringLiteral("Per rimettere al loro posto gli archivi di una copia si usa il programma a riga di comando: "
                         "veltaro-cli ripristina elenca le copie disponibili, e veltaro-cli ripristina seguito dal nome di "
                         "una copia la rimette al posto degli archivi attuali, dopo averli messi da parte in una copia a "
                         "sé. Prima di ripristinare occorre chiudere il programma su tutti i computer che usano la "
                         "cartella."),
          QStringLiteral("Le copie automatiche restano sullo stesso disco dei dati: contro un guasto del disco o lo "
                         "smarrimento della chiavetta conviene copiare di tanto in tanto l'intera cartella dei dati, a "
                         "programma chiuso, su un altro supporto.")}},
        {QStringLiteral("Cartelle condivise, programma a riga di comando e schede non conteggiate."),
         {QStringLiteral("Quando più computer lavorano sulla stessa cartella di rete, ogni archivio viene aperto solo per "
                         "il tempo di un'operazione, così nessun archivio resta bloccato per gli altri. Se due persone "
                         "modificano la stessa scheda, chi salva per secondo viene avvisato e sceglie se salvare la propria "
                         "versione, ricaricare quella dell'archivio o annullare."),
          QStringLiteral("Accanto al programma si trova veltaro-cli, un programma a riga di comando che legge gli stessi "
                         "archivi senza aprire finestre: verifica un archivio, controlla un codice fiscale, una partita "
                         "IVA, un IBAN o una carta, cerca schede, elenca i contratti in scadenza e i progetti scaduti, "
                         "calcola il riepilogo compensi e le statistiche mensili, esporta un archivio, stampa una scheda in "
                         "PDF e ripristina le copie di sicurezza. Scrivere veltaro-cli --help per l'elenco dei comandi."),
          QStringLiteral("Riepiloghi e statistiche sommano solo le schede con una data e un importo validi. Le schede che "
                         "non possono essere conteggiate, per esempio con una data scritta male, vengono segnalate con il "
                         "loro numero, così da poterle ritrovare e correggere: nessuna scheda viene modificata o "
                         "scartata dall'archivio."),
          QStringLiteral("Se un archivio termina con una scheda incompleta, per esempio dopo un'interruzione di "
                         "corrente durante il salvataggio, quella parte finale viene ignorata e il salvataggio successivo "
                         "la sostituisce; tutte le schede precedenti restano intatte.")}},
    };
}

}

// Puts a blank line between paragraphs using CRLF pairs. For paragraphs "A", "B" and "C" the
// result is "A\r\n\r\nB\r\n\r\nC". One paragraph comes back unchanged, and a topic with no
// paragraphs, such as the one find() returns on a miss, gives an empty string.
QString Topic::text() const
{
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// This title is also the picture key the guide writer uses for the import dialog. forScreen()'s
// table holds the same text as a separate literal, so the two must change together.
QString importTitle()
{
    return QStringLiteral("Importazione da foglio di calcolo.");
}

// The general topic is the first in all(), and the guide writer pairs its title with the main menu
// picture. The "TfrmAvvio" entry in forScreen() repeats this text as a literal and must stay equal
// to it.
QString generalTitle()
{
    return QStringLiteral("Uno sguardo a Veltaro.");
}

// Returns a reference that stays valid for the life of the program. Every caller sees the same
// list in the same order.
const QVector<Topic> &all()
{
    // A function-local static is built on the first call only, and C++ guarantees that this
    // initialisation happens once even if several threads call at the same time.
    static const QVector<Topic> topics = build();
    return topics;
}

// Scans the topics in order and compares titles exactly, including case and the trailing full stop
// that every title here carries. The first equal title wins.
Topic find(const QString &title)
{
    for (const Topic &t : all())
        if (t.title == title)
            return t;
    // A miss returns a default-constructed Topic, so callers can tell it apart from a real topic
    // by its empty title.
    return {};
}

// Maps a screen name to the title of its help topic. Several screens share one topic, for example
// the three shift screens all lead to the shift calendar topic. The backup topic and the
// shared-folders topic have no entry here, so this function never returns them. An unknown name
// returns a null QString.
QString forScreen(const QString &screenName)
{
    // The table is plain constant data, so it needs no initialisation at run time. Each title must
    // equal a title in build() exactly, or find() will not locate the topic for that screen.
    static const struct {
        const char *screen, *title;
    } screens[] = {
        {"TfrmAvvio", "Uno sguardo a Veltaro."},
        {"TfrmIstruttori", "Applicazione Anagrafica lavoratori."},
        {"TfrmOrari", "Applicazione Impostazione orari."},
        {"TfrmMenuRegistro", "Applicazione Calendario turni."},
        {"TfrmTurni", "Applicazione Calendario turni."},
        {"TfrmSettimanale", "Applicazione Calendario turni."},
        {"TfrmMenuReferti", "Applicazione Archivio progetti."},
        {"TfrmReferti", "Applicazione Archivio progetti."},
        {"TfrmMenuLavori", "Applicazione Registrazione lavori."},
        {"TfrmLavori", "Applicazione Registrazione lavori."},
        {"TfrmMenuPagamenti", "Riepilogo compensi e statistiche rimunerazioni mensili."},
        {"TfrmMenuRiepilogoPagamenti", "Applicazione Riepilogo compensi."},
        {"TfrmRiepPagamenti", "Applicazione Riepilogo compensi."},
        {"TfrmStatistiche", "Grafici statistici rimunerazioni mensili."},
        {"TfrmExpIstruttori", "Esportazione archivio lavoratori in Microsoft Excel."},
        {"TfrmExpOrari", "Esportazione archivio orari di lavoro in Microsoft Excel."},
        {"TfrmExpTurni", "Esportazione archivio turni di lavoro in Microsoft Excel."},
        {"TfrmExpReferti", "Esportazione archivio progetti in Microsoft Excel."},
        {"TfrmExpLavori", "Esportazione registro lavori in Microsoft Excel."},
        {"TfrmImporta", "Importazione da foglio di calcolo."},
        {"TfrmCercaOvunque", "Cerca in tutti gli archivi."},
        {"TfrmDatiPersona", "Dati di una persona."},
        {"TfrmAnonimizza", "Anonimizza un ex lavoratore."},
        {"TfrmRendiconto", "Rendiconto del progetto."},
        {"TfrmVerificaOrari", "Verifica orari di lavoro."},
        {"TfrmRiepOrari", "Verifica orari di lavoro."},
    };
    // A linear, case-sensitive scan over the 26 entries. Comparing against QLatin1String avoids
    // building a QString for each entry, and only the matching title is converted from UTF-8.
    for (const auto &s : screens)
        if (screenName == QLatin1String(s.screen))
            return QString::fromUtf8(s.title);
    // A null string, not an empty one, so a caller can test isNull() as well as isEmpty().
    return QString();
}

}
