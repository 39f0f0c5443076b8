/*
 * Holds the one table of subcommands, each pairing a name, its usage text and the function that
 * runs it. main matches the first word against the names, prints each usage's first line in the
 * overview and the whole usage for a command's --help. completions reads the usage too: options
 * are taken from it and the positional argument kinds from its synopsis. The order here is the
 * order of the overview and of command-name completion.
 */
#include "cli/Cli.h"

// The commands, in the order the overview lists them, each with the usage its --help shows.
namespace Cli {

// A function-local static, built once on the first call; callers keep the returned reference or
// pointers into it for the rest of the run.
const QVector<Command> &commands()
{
    // Each usage's first line is "NAME SYNOPSIS" and is what the overview lists. Its second word
    // steers completion: "a|b" offers the alternatives, "[COPIA]" and "CODICE_FISCALE" offer no
    // archives, and "X [X...]" allows more than one archive. Every "--word" anywhere in the text,
    // description lines included, becomes an option candidate, e.g. --Cognome for trova. Usage is
    // read as UTF-8 and names as Latin-1, so names stay ASCII. Continuation lines start with two
    // spaces so they sit indented under "Uso:".
    static const QVector<Command> list = {
        {"verifica", "verifica ARCHIVIO\n"
                     "  Controlla un archivio: numero di schede, byte di una scheda finale incompleta e\n"
                     "  campi la cui lunghezza supera la larghezza. Esce con 0 se l'archivio è integro, 1 altrimenti.",
         &verifica},
        {"controlla", "controlla cf|iva|iban|carta VALORE\n"
                      "  Controlla un codice fiscale, una partita IVA, un IBAN o un numero di carta di credito e\n"
                      "  stampa la risposta del programma. Esce con 0 se il valore è valido, 1 altrimenti.",
         &controlla},
        {"trova", "trova ARCHIVIO [--Campo=testo]...\n"
                  "  Cerca nell'archivio come la sua schermata di ricerca e stampa le righe trovate,\n"
                  "  nell'ordine dell'elenco, una per riga. Ogni filtro prende il nome del campo che\n"
                  "  confronta e vale come digitato, spazi compresi; senza filtri elenca tutte le schede.\n"
                  "  Dipendenti.pro: --Cognome, --Nome, --Codice (mansione), --Categoria, --CodFisc,\n"
                  "  --Iva, --Familiari (disponibilità), --Prodotti (equipaggiamento), --Acquisto (tipo\n"
                  "  contratto), --Note.\n"
                  "  Orari.pro: --Nome, --Periodo, --Sede, --Disposizioni, --Attivita01..--Attivita05,\n"
                  "  --Annotazioni.\n"
                  "  ANNO.ore: --Nome, --Data, --Sede, --Disposizioni, --Lavoratore01..--Lavoratore05,\n"
                  "  --Annotazioni.\n"
                  "  ANNO.set: --Nome, --Sede, --DataInizio, --DataFine, --Disposizioni, --Annotazioni.\n"
                  "  ANNO.prg: --Nome, --Codice, --Ambito, --Descrizione, --DataInizio, --DataScade, --Stato,\n"
                  "  --Responsabile, --Obiettivi, --Questioni.\n"
                  "  ANNO.lav: --Data, --Luogo, --Attivita, --Postazione, --Cognome, --Nome, --CodFisc,\n"
                  "  --Mansione, --CodiceProg, --Note.",
         &trova},
        {"scadenze", "scadenze Dipendenti.pro [--oggi=gg/mm/aaaa]\n"
                     "  Stampa il riepilogo dei contratti in scadenza o scaduti alla data indicata (oggi se\n"
                     "  omessa). Le schede con scadenza o preavviso non validi sono contate su stderr.",
         &scadenze},
        {"riepilogo", "riepilogo ANNO.lav --dal=gg/mm/aaaa --al=gg/mm/aaaa [--cf=CODICE]\n"
                      "  Stampa il riepilogo compensi dell'intervallo, per tutti i lavoratori o per quelli il\n"
                      "  cui codice fiscale contiene CODICE, seguito dalle righe di chiusura della stampa\n"
                      "  (intervallo e totale). Le schede con data o totale non validi sono contate su stderr.",
         &riepilogo},
        {"statistiche", "statistiche ANNO.lav [--anno=AAAA]\n"
                        "  Stampa i compensi di ciascun mese dell'anno (dal nome del file se omesso), arrotondati\n"
                        "  all'euro: dodici righe, nome del mese, tabulazione, importo. Le schede con totale non\n"
                        "  valido sono contate su stderr.",
         &statistiche},
        {"scaduti", "scaduti ANNO.prg [--oggi=gg/mm/aaaa]\n"
                    "  Stampa il riepilogo dei progetti non ultimati la cui data di scadenza è anteriore alla\n"
                    "  data indicata (oggi se omessa). Le schede con scadenza non valida sono contate su stderr.",
         &scaduti},
        {"incompleti", "incompleti ANNO.lav\n"
                       "  Stampa il riepilogo dei lavori segnati come incompleti.",
         &incompleti},
        {"orari", "orari ANNO.lav [ANNO.lav...] [--dal=gg/mm/aaaa --al=gg/mm/aaaa] [--cf=CODICE] [SOGLIE]\n"
                  "  Verifica gli orari di lavoro dei registri: per ogni lavoratore (codice fiscale senza spazi ai\n"
                  "  lati, in maiuscolo; con --cf quelli il cui codice contiene CODICE) stampa una riga per ogni\n"
                  "  rilievo del periodo (senza --dal e --al gli anni interi dei registri): codice fiscale, cognome\n"
                  "  e nome, data, regola, valori, schede coinvolte (registro e numeri), separati da tabulazioni.\n"
                  "  Un lavoro va dalla data all'ora di inizio all'ora di fine; una fine anteriore all'inizio cade\n"
                  "  il giorno dopo (turno di notte). Le regole, con le soglie predefinite:\n"
                  "  sovrapposizione: due lavori dello stesso lavoratore che si sovrappongono;\n"
                  "  riposo giornaliero: nelle 24 ore dall'inizio di ogni lavoro almeno 11 ore consecutive libere\n"
                  "  (la pausa di un turno spezzato non conta se la notte dopo basta); la data è quella del lavoro\n"
                  "  che chiude il riposo più lungo trovato, o di quello che apre le 24 ore quando il lavoro dopo\n"
                  "  arriva a riposo compiuto (la giornata è stata troppo lunga);\n"
                  "  riposo settimanale: in ogni 7 giorni consecutivi del periodo, da mezzanotte, almeno 24 ore\n"
                  "  consecutive libere; una serie di settimane scoperte è un solo rilievo, alla data del primo\n"
                  "  giorno, con il riposo più lungo di quei 7 giorni;\n"
                  "  ore settimanali: più di 48 ore in una settimana da lunedì a domenica (data: il lunedì), o più\n"
                  "  di 48 ore di media settimanale in ciascun blocco di 4 mesi dall'inizio del periodo (l'ultimo\n"
                  "  finisce con il periodo; data: il primo giorno del blocco).\n"
                  "  SOGLIE: --riposo-giornaliero=ORE, --riposo-settimanale=ORE, --ore-settimanali=ORE (ore, anche\n"
                  "  con la virgola) e --periodo=MESI (da 1 a 12). Sono letti anche i 7 giorni prima del\n"
                  "  periodo, dai registri indicati e dal registro dell'anno prima se si trova nella stessa cartella.\n"
                  "  Le schede danneggiate o senza codice fiscale, data o orari validi sono contate su stderr.\n"
                  "  La verifica vede soltanto i lavori registrati nei registri: è un aiuto, non un parere legale.\n"
                  "  Esce con 0 se non trova nulla, 1 se trova rilievi.",
         &orari},
        {"cerca", "cerca TESTO [--cartella=DIR]\n"
                  "  Cerca il testo nei campi che le schermate mostrano, in ogni scheda di tutti gli archivi\n"
                  "  della cartella dei dati (quella del programma, o DIR), come le schermate di ricerca:\n"
                  "  così come è scritto, senza distinguere maiuscole e minuscole; lo spazio riservato delle\n"
                  "  schede dei turni settimanali, che nessuna schermata mostra, non è considerato. Stampa una\n"
                  "  riga per scheda trovata: il nome del file, il numero della scheda, il campo in cui\n"
                  "  compare per primo e la riga della scheda come la mostra la sua ricerca, separati da una\n"
                  "  tabulazione; in ordine di file e di numero. Il testo ha almeno due caratteri; le schede\n"
                  "  danneggiate sono contate su stderr.",
         &cerca},
        {"rendiconto", "rendiconto ANNO.lav --codice=CODICE [--dal=gg/mm/aaaa --al=gg/mm/aaaa]\n"
                       "  Stampa il rendiconto del progetto CODICE dal registro dei lavori: dopo l'intestazione,\n"
                       "  una riga per lavoratore (LAVORATORE, codice fiscale, cognome e nome, lavori, ore,\n"
                       "  dovuto), una per mese (MESE, mm/aaaa, lavori, ore, dovuto) e per ultima TOTALE, ore,\n"
                       "  dovuto; campi separati da una tabulazione, importi con la virgola e due decimali.\n"
                       "  Il codice si confronta senza spazi ai lati e senza distinguere maiuscole e minuscole.\n"
                       "  Le schede del progetto danneggiate o con data, ore o dovuto non validi non sono\n"
                       "  considerate e sono contate su stderr, ciascuna con il suo registro.",
         &rendiconto},
        {"rtf", "rtf ANNO.prg N FILE\n"
                "  Scrive la scheda del progetto numero N (la prima è 1) nel documento RTF FILE, come il\n"
                "  comando Stampa dell'archivio progetti.",
         &rtf},
        {"stampa", "stampa ARCHIVIO N FILE.pdf\n"
                   "  Scrive la scheda numero N (la prima è 1) di Dipendenti.pro, Orari.pro, ANNO.ore, ANNO.set o\n"
                   "  ANNO.lav nel file PDF, come la stampa la sua schermata.",
         &stampa},
        {"esporta", "esporta ARCHIVIO [--file=FILE] [--tutti-i-campi --file=FILE.csv|FILE.xlsx]\n"
                    "  Scrive l'archivio nel file per Excel che scrive la sua schermata di esportazione: senza\n"
                    "  --file, il nome fisso del programma nella cartella dell'archivio (Dipendenti.pro,\n"
                    "  Orari.pro, ANNO.ore, ANNO.prg, ANNO.lav). Con --tutti-i-campi scrive invece ogni campo\n"
                    "  di ogni scheda, una colonna per campo intitolata come i campi della scheda, nel tipo di\n"
                    "  file che dice l'estensione: FILE.csv (UTF-8, colonne separate da punto e virgola) o\n"
                    "  FILE.xlsx (date e importi come celle di data e numeriche, il resto come testo). Il file\n"
                    "  precedente è sostituito solo a scrittura completata.",
         &esporta},
        {"importa", "importa ARCHIVIO FILE [--foglio=NOME] [--colonne=FILE] [--aggiorna] [--prova] [--parziale] [--cartella=DIR]\n"
                    "  Importa in Dipendenti.pro, ANNO.prg o ANNO.lav le righe di un foglio di calcolo (CSV, XLSX,\n"
                    "  ODS; il primo foglio, o --foglio per nome o numero). Le colonne vanno ai campi con lo\n"
                    "  stesso titolo (le didascalie della scheda, i titoli delle esportazioni), o come dice\n"
                    "  --colonne: un file con una riga \"titolo=campo\" per colonna (campo vuoto: non\n"
                    "  importare), o il nome di una corrispondenza salvata dalla schermata. Ogni valore è\n"
                    "  controllato come nella scheda prima di scrivere; stampa le colonne, una riga per problema\n"
                    "  (riga del foglio e titolo della colonna) e i conteggi. Un lavoratore con un codice fiscale\n"
                    "  già presente, un progetto con un codice già presente sono lasciati come sono, o con\n"
                    "  --aggiorna la scheda prende i valori del file (i campi senza colonna restano com'erano).\n"
                    "  Prima di scrivere fa una copia di sicurezza degli archivi, che il messaggio finale nomina\n"
                    "  per annullare. --prova controlla soltanto. Esce con 0 se tutte le righe sono state\n"
                    "  importate, con 1 se ci sono righe rifiutate: allora non scrive nulla, a meno di\n"
                    "  --parziale, che scrive le righe buone. Con --cartella, ARCHIVIO è un nome nella DIR.",
         &importa},
        {"ripristina", "ripristina [COPIA] [--cartella=DIR] [--forza]\n"
                       "  Senza COPIA elenca le copie di sicurezza degli archivi, dalla più recente, numerate.\n"
                       "  Con COPIA (il nome o il numero in elenco) copia prima gli archivi attuali in una nuova\n"
                       "  copia \"..._prima-del-ripristino\", poi rimette al loro posto quelli della copia scelta;\n"
                       "  gli archivi che la copia non contiene restano come sono. La cartella dei dati è quella\n"
                       "  del programma, o DIR. Il ripristino è rifiutato finché il programma è aperto sulla\n"
                       "  cartella da un computer qualsiasi: chiuderlo ovunque e riprovare. --forza ripristina\n"
                       "  comunque: le schede salvate nel frattempo dal programma aperto andrebbero perse.",
         &ripristina},
        {"persona", "persona CODICE_FISCALE [--nome=\"COGNOME NOME\"] [--pdf=FILE] [--json=FILE] [--cartella=DIR]\n"
                    "  Cerca in tutti gli archivi della cartella dei dati (quella del programma, o DIR) le schede\n"
                    "  che riguardano la persona: la scheda anagrafica e i lavori di ogni anno con il suo codice\n"
                    "  fiscale; i progetti di cui è responsabile o recapito, i turni giornalieri e settimanali e\n"
                    "  le note che la nominano. Il nome è quello della scheda anagrafica, o --nome (una virgola\n"
                    "  separa il cognome dal nome: \"De Luca, Anna\"; senza virgola il cognome è la prima parola);\n"
                    "  si cerca come \"Cognome Nome\" e \"Nome Cognome\", e nelle caselle dei turni settimanali\n"
                    "  anche come \"Cognome N.\", \"Cognome N\" e \"N. Cognome\", a parole intere e senza\n"
                    "  distinguere maiuscole e minuscole. Stampa una riga per scheda: il nome del file, il numero\n"
                    "  della scheda, come è stata trovata (codice fiscale, nome o recapito: le ultime due sono da\n"
                    "  verificare, potrebbe essere un omonimo) e i campi che la nominano, separati da una\n"
                    "  tabulazione. --pdf scrive il rapporto stampabile, --json ogni campo di ogni scheda con la\n"
                    "  sua didascalia (UTF-8).",
         &persona},
        {"anonimizza", "anonimizza CODICE_FISCALE [--prova] [--termine=ANNI] [--conferma=FILE:N,...] [--elimina-copie] [--solo-codice-fiscale] [--nome=\"COGNOME NOME\"] [--cartella=DIR]\n"
                       "  Anonimizza un ex lavoratore in ogni scheda che \"persona\" trova: nome, codice fiscale,\n"
                       "  dati di nascita, indirizzo, recapiti, IBAN, carta e documento diventano uno pseudonimo\n"
                       "  (ANONIMO-0001, il numero dopo quelli del registro) o restano vuoti, il nome è tolto dai\n"
                       "  testi liberi e i file allegati alle sue schede sono eliminati; ore, importi, date, attività\n"
                       "  e codici dei progetti restano come sono. Stampa prima ogni modifica, scheda per scheda;\n"
                       "  --prova si ferma lì e non scrive nulla. Le schede più recenti del termine di conservazione\n"
                       "  (--termine, 10 anni se omesso) o senza data restano come sono, salvo quelle indicate con\n"
                       "  --conferma (per esempio 2024.lav:3). Prima di scrivere fa una copia di sicurezza degli\n"
                       "  archivi; --solo-codice-fiscale lascia le schede trovate solo per nome o recapito (di un\n"
                       "  possibile omonimo). Poi aggiunge una riga a Registro-anonimizzazioni.txt (data, utente@computer,\n"
                       "  pseudonimo, schede per archivio). Le copie di sicurezza conservano i dati finché escono\n"
                       "  dalle dieci tenute: --elimina-copie le elimina. Esce con 1 se qualche scheda è rimasta.",
         &anonimizza},
    };
    // The same vector on every call; nothing adds to it after construction.
    return list;
}

}
