#pragma once
#include <QString>
#include <QStringList>

// What programs cut short (killed, the power gone) leave in a data folder: temporary files of
// writes never finished, journals no one opened the archive since, unfinished backup copies.
namespace LeftBehind {

// Finishes the journals and removes the temporary files; only for a caller that holds the
// folder's lock alone (FolderLock::Kind::Exclusive): while another program works in the
// folder, its own temporary files are in use. The names of what was removed.
QStringList sweep(const QString &dataFolder);

}
