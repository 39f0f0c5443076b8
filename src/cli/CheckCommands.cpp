/*
 * Implements controlla, which runs one identifier check on a value, and verifica, which scans an
 * archive for fields longer than their width and for a trailing partial card. Both print their
 * findings to io.out and return 0 on success, 1 when the value is not valid or the archive is
 * damaged, and other exit codes for usage or file errors.
 */
#include "cli/CommandArguments.h"

#include "archive/ArchiveScan.h"
#include "archive/CardDamage.h"
#include "catalog/ArchiveKinds.h"
#include "checks/CardCheck.h"
#include "checks/CodFiscCheck.h"
#include "checks/IbanCheck.h"
#include "checks/PartitaIvaCheck.h"
#include "framework/Routines.h"

#include <QFileInfo>

namespace Cli {

int controlla(const QStringList &rawArgs, Io &io)
{
    // The command is looked up by position in commands(), so this index must stay with controlla's
    // entry; verifica uses index 0.
    const Command &self = commands().at(1);
    const Args args = parse(rawArgs);
    if (int code = 0; !noOptions(io, self, args, code))
        return code;
    if (args.positional.size() != 2)
        return usageError(io, self, QStringLiteral("indicare il tipo di controllo e il valore"));
    const QString what = args.positional.at(0);
    // The screens check what their boxes hold: the same limits and rewriting apply here.
    const QString value = args.positional.at(1);
    Message m;
    bool valid = false;
    // cf and iban are trimmed and upper-cased here as their boxes would do, while iva and carta
    // pass the value unchanged to their check functions.
    if (what == QLatin1String("cf")) {
        const auto o = CodFiscCheck::check(Routines::upperAZ(Routines::trimmed(value)));
        m = CodFiscCheck::message(o);
        valid = o == CodFiscCheck::Outcome::Valid;
    } else if (what == QLatin1String("iva")) {
        const auto r = PartitaIvaCheck::check(value);
        m = PartitaIvaCheck::message(r);
        valid = r.outcome == PartitaIvaCheck::Outcome::Valid;
    } else if (what == QLatin1String("iban")) {
        const auto o = IbanCheck::check(Routines::upperAZ(Routines::trimmed(value)));
        m = IbanCheck::message(o);
        valid = o == IbanCheck::Outcome::Valid;
    } else if (what == QLatin1String("carta")) {
        const auto r = CardCheck::check(value);
        m = CardCheck::message(r);
        valid = r.outcome == CardCheck::Outcome::Valid;
    } else {
        return usageError(io, self, QStringLiteral("controllo sconosciuto: %1").arg(what));
    }
    QString text = m.text;
    // Messages carry CRLF for the dialogs; on the terminal they become plain newlines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    io.out << text << "\n";
    // Only a Valid outcome gives 0; a refused or wrong value both give 1.
    return valid ? 0 : 1;
}

int verifica(const QStringList &rawArgs, Io &io)
{
    const Command &self = commands().at(0);
    const Args args = parse(rawArgs);
    if (int code = 0; !noOptions(io, self, args, code))
        return code;
    if (args.positional.size() != 1)
        return usageError(io, self, QStringLiteral("indicare un solo archivio"));
    const QString path = args.positional.first();
    const ArchiveKind kind = ArchiveKinds::forFile(path);
    // A file name that no kind recognises has no layout, which is a usage error.
    if (!kind.layout)
        return usageError(io, self, QStringLiteral("tipo di archivio non riconosciuto: %1").arg(path));
    if (!QFileInfo(path).isFile()) {
        io.err << "veltaro-cli verifica: archivio non trovato: " << path << "\n";
        return ExitFile;
    }
    const RecordLayout &layout = *kind.layout;
    struct Part {
        QString report;
        qint64 damaged = 0;
    };
    // Each part collects its own report and count; they are joined in part order afterwards.
    auto scan = ArchiveScan::parts<Part>(path, layout.size(), [&](Part &part, qint64 n, const char *record) {
        CardDamage::forEachOverlongField(layout, record, [&](const RecordLayout::Field &f, int length) {
            part.report += QStringLiteral("scheda %1: campo %2 lunghezza %3 oltre la larghezza %4\n")
                               .arg(n)
                               .arg(f.name)
                               .arg(length)
                               .arg(f.width);
            ++part.damaged;
        });
        return true;
    });
    qint64 damaged = 0;
    // Reports gathered before a failure are still printed, ahead of the error.
    for (const Part &part : scan.parts) {
        io.out << part.report;
        damaged += part.damaged;
    }
    if (!scan.ok) {
        io.err << "veltaro-cli verifica: " << scan.error << "\n";
        return ExitFile;
    }
    const qint64 size = QFileInfo(path).size();
    // Bytes beyond whole cards: a 1030-byte file with 100-byte cards holds 10 cards and a tail of
    // 30.
    const qint64 tail = size % layout.size();
    io.out << "archivio: " << path << " (" << kind.name << ")\n"
           << "schede: " << size / layout.size() << "\n"
           << "byte di scheda incompleta in coda: " << tail << "\n"
           << "campi danneggiati: " << damaged << "\n";
    return (tail == 0 && damaged == 0) ? 0 : 1;
}

}
