#include "catalog/FieldCaptions.h"

#include <QHash>

namespace FieldCaptions {

QString of(const QString &kind, const QString &field)
{
    static const QHash<QString, QString> common = {
        {QStringLiteral("File01"), QStringLiteral("Allegato 1")},
        {QStringLiteral("File02"), QStringLiteral("Allegato 2")},
        {QStringLiteral("File03"), QStringLiteral("Allegato 3")},
        {QStringLiteral("Desc01"), QStringLiteral("Descrizione allegato 1")},
        {QStringLiteral("Desc02"), QStringLiteral("Descrizione allegato 2")},
        {QStringLiteral("Desc03"), QStringLiteral("Descrizione allegato 3")},
        {QStringLiteral("Disposizioni"), QStringLiteral("Disposizioni organizzative")},
        {QStringLiteral("Annotazioni"), QStringLiteral("Annotazioni")},
        {QStringLiteral("Sede"), QStringLiteral("Sede operativa")},
        {QStringLiteral("Periodo"), QStringLiteral("Periodo validità")},
    };
    static const QHash<QString, QHash<QString, QString>> byKind = {
        {QStringLiteral("lavoratori"),
         {{QStringLiteral("Cognome"), QStringLiteral("Cognome")},
          {QStringLiteral("Nome"), QStringLiteral("Nome")},
          {QStringLiteral("CodFisc"), QStringLiteral("Codice fiscale")},
          {QStringLiteral("Sesso"), QStringLiteral("Sesso")},
          {QStringLiteral("DataNasc"), QStringLiteral("Data di nascita")},
          {QStringLiteral("ComuneNasc"), QStringLiteral("Comune di nascita")},
          {QStringLiteral("ProvNasc"), QStringLiteral("Provincia di nascita")},
          {QStringLiteral("Iva"), QStringLiteral("Partita IVA")},
          {QStringLiteral("Indirizzo"), QStringLiteral("Via e numero civico")},
          {QStringLiteral("Cap"), QStringLiteral("CAP")},
          {QStringLiteral("ComuneRes"), QStringLiteral("Comune di residenza")},
          {QStringLiteral("ProvRes"), QStringLiteral("Provincia di residenza")},
          {QStringLiteral("Stato"), QStringLiteral("Stato civile")},
          {QStringLiteral("Familiari"), QStringLiteral("Giorni e orari disponibilità")},
          {QStringLiteral("Recapito"), QStringLiteral("Telefono preferenziale")},
          {QStringLiteral("TelCasa"), QStringLiteral("Tel. casa")},
          {QStringLiteral("TelCel"), QStringLiteral("Tel. cellulare")},
          {QStringLiteral("TelUff"), QStringLiteral("Tel. ufficio")},
          {QStringLiteral("Fax"), QStringLiteral("Fax")},
          {QStringLiteral("Email"), QStringLiteral("E-mail")},
          {QStringLiteral("Qualifiche"), QStringLiteral("Qualifica principale")},
          {QStringLiteral("Professione"), QStringLiteral("Altri titoli")},
          {QStringLiteral("Iban"), QStringLiteral("IBAN")},
          {QStringLiteral("Intestatario"), QStringLiteral("Intestatario C/C")},
          {QStringLiteral("Banca"), QStringLiteral("Banca")},
          {QStringLiteral("Carta"), QStringLiteral("Carta di credito n.")},
          {QStringLiteral("ScadeCarta"), QStringLiteral("Scadenza carta")},
          {QStringLiteral("Prodotti"), QStringLiteral("Equipaggiamento assegnato")},
          {QStringLiteral("Pagamento"), QStringLiteral("Modalità di pagamento")},
          {QStringLiteral("Note"), QStringLiteral("Note")},
          {QStringLiteral("TipoDoc"), QStringLiteral("Tipo di documento")},
          {QStringLiteral("NumDoc"), QStringLiteral("Numero del documento")},
          {QStringLiteral("EnteRil"), QStringLiteral("Ente di rilascio")},
          {QStringLiteral("DataRil"), QStringLiteral("Data di rilascio")},
          {QStringLiteral("DataSca"), QStringLiteral("Data di scadenza del documento")},
          {QStringLiteral("Codice"), QStringLiteral("Mansione")},
          {QStringLiteral("Categoria"), QStringLiteral("Categoria")},
          {QStringLiteral("Zona"), QStringLiteral("Livello")},
          {QStringLiteral("Acquisto"), QStringLiteral("Tipo contratto")},
          {QStringLiteral("Decorrenza"), QStringLiteral("Data assunzione")},
          {QStringLiteral("Scadenza"), QStringLiteral("Prossima scadenza")},
          {QStringLiteral("Preavviso"), QStringLiteral("Giorni di preavviso")},
          {QStringLiteral("Totale"), QStringLiteral("Compenso totale")},
          {QStringLiteral("Frazionamento"), QStringLiteral("Frazionamento")},
          {QStringLiteral("Rata"), QStringLiteral("Importo rata")}}},
        {QStringLiteral("lavori"),
         {{QStringLiteral("Cognome"), QStringLiteral("Cognome")},
          {QStringLiteral("Nome"), QStringLiteral("Nome")},
          {QStringLiteral("CodFisc"), QStringLiteral("Codice fiscale")},
          {QStringLiteral("Recapito"), QStringLiteral("Telefono preferenziale")},
          {QStringLiteral("Mansione"), QStringLiteral("Mansione")},
          {QStringLiteral("Categoria"), QStringLiteral("Categoria")},
          {QStringLiteral("Data"), QStringLiteral("Data prestazione")},
          {QStringLiteral("Luogo"), QStringLiteral("Sede operativa")},
          {QStringLiteral("Attivita"), QStringLiteral("Attività svolta")},
          {QStringLiteral("DaOre"), QStringLiteral("Dalle ore")},
          {QStringLiteral("DaMin"), QStringLiteral("Dalle ore, minuti")},
          {QStringLiteral("AOre"), QStringLiteral("Alle ore")},
          {QStringLiteral("AMin"), QStringLiteral("Alle ore, minuti")},
          {QStringLiteral("OraInizio"), QStringLiteral("Ora di inizio")},
          {QStringLiteral("OraFine"), QStringLiteral("Ora di fine")},
          {QStringLiteral("TotOre"), QStringLiteral("Totale ore")},
          {QStringLiteral("CompensoOra"), QStringLiteral("Compenso orario")},
          {QStringLiteral("TotDovuto"), QStringLiteral("Totale dovuto")},
          {QStringLiteral("NomeProg"), QStringLiteral("Nome progetto")},
          {QStringLiteral("CodiceProg"), QStringLiteral("Codice identificativo del progetto")},
          {QStringLiteral("AmbitoProg"), QStringLiteral("Ambito del progetto")},
          {QStringLiteral("Postazione"), QStringLiteral("Postazione di lavoro")},
          {QStringLiteral("Materiali"), QStringLiteral("Materiali e strumenti utilizzati")},
          {QStringLiteral("Note"), QStringLiteral("Note")},
          {QStringLiteral("Incompleto"), QStringLiteral("Lavoro incompleto")}}},
        {QStringLiteral("progetti"),
         {{QStringLiteral("Nome"), QStringLiteral("Nome progetto")},
          {QStringLiteral("Codice"), QStringLiteral("Codice identificativo")},
          {QStringLiteral("Ambito"), QStringLiteral("Ambito")},
          {QStringLiteral("Descrizione"), QStringLiteral("Descrizione sintetica")},
          {QStringLiteral("DataInizio"), QStringLiteral("Data inizio")},
          {QStringLiteral("DataScade"), QStringLiteral("Data scadenza")},
          {QStringLiteral("CostoPrev"), QStringLiteral("Costo preventivato")},
          {QStringLiteral("Stato"), QStringLiteral("Stato avanzamento")},
          {QStringLiteral("Responsabile"), QStringLiteral("Responsabile")},
          {QStringLiteral("Recapito"), QStringLiteral("Telefono preferenziale")},
          {QStringLiteral("Obiettivi"), QStringLiteral("Obiettivi finali")},
          {QStringLiteral("Questioni"), QStringLiteral("Questioni in sospeso")},
          {QStringLiteral("Fasi"), QStringLiteral("Fasi previste")},
          {QStringLiteral("Terminato"), QStringLiteral("Progetto terminato")},
          {QStringLiteral("Membri"), QStringLiteral("Membri del team e compiti assegnati")},
          {QStringLiteral("TotMembri"), QStringLiteral("Totale partecipanti")},
          {QStringLiteral("Materiali"), QStringLiteral("Materiali e strumenti")},
          {QStringLiteral("Tecniche"), QStringLiteral("Tecniche di lavoro")},
          {QStringLiteral("Espletate"), QStringLiteral("Attività espletate")},
          {QStringLiteral("Svolgere"), QStringLiteral("Attività da svolgere")},
          {QStringLiteral("Costi"), QStringLiteral("Elenco costi preventivati")},
          {QStringLiteral("Effettuati"), QStringLiteral("Pagamenti effettuati")},
          {QStringLiteral("Effettuare"), QStringLiteral("Pagamenti da effettuare")},
          {QStringLiteral("TotCosti"), QStringLiteral("Totale importi versati alla data attuale")}}},
    };
    if (const auto k = byKind.constFind(kind); k != byKind.cend())
        if (const auto c = k->constFind(field); c != k->cend())
            return *c;
    if (const auto c = common.constFind(field); c != common.cend())
        return *c;
    if (field == QLatin1String("Nome"))
        return QStringLiteral("Nome tabella turni");
    if (field == QLatin1String("Data"))
        return QStringLiteral("Data");
    if (field == QLatin1String("DataInizio"))
        return QStringLiteral("Data inizio");
    if (field == QLatin1String("DataFine"))
        return QStringLiteral("Data fine");
    // The numbered fields of the bands and of the week's days.
    static const QHash<QString, QString> stems = {
        {QStringLiteral("Inizio"), QStringLiteral("Dalle ore, fascia %1")},
        {QStringLiteral("Fine"), QStringLiteral("Alle ore, fascia %1")},
        {QStringLiteral("Attivita"), QStringLiteral("Attività da svolgere, fascia %1")},
        {QStringLiteral("Lavoratore"), QStringLiteral("Turnisti, fascia %1")},
        {QStringLiteral("Lun"), QStringLiteral("Lunedì, fascia %1")},
        {QStringLiteral("Mar"), QStringLiteral("Martedì, fascia %1")},
        {QStringLiteral("Mer"), QStringLiteral("Mercoledì, fascia %1")},
        {QStringLiteral("Gio"), QStringLiteral("Giovedì, fascia %1")},
        {QStringLiteral("Ven"), QStringLiteral("Venerdì, fascia %1")},
        {QStringLiteral("Sab"), QStringLiteral("Sabato, fascia %1")},
        {QStringLiteral("Dom"), QStringLiteral("Domenica, fascia %1")},
    };
    if (field.size() > 2 && field.right(2).at(0).isDigit() && field.right(2).at(1).isDigit())
        if (const auto s = stems.constFind(field.chopped(2)); s != stems.cend())
            return s->arg(field.right(2));
    return field;
}

}
