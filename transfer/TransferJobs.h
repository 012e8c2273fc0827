#pragma once

#include "store/StoreOperations.h"
#include "transfer/CopyToTempThread.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <vector>

class QWidget;

namespace vora::vaultora {

// The jobs behind the main window's copy and move commands, each to its end: the copy under its dialog, for a move
// the deletion of what arrived whole once it is on the disk, and the announcement of what changed in the store. Each
// is true when the job was done: nothing was cancelled, failed or left out, and a move left no source behind. seen:
// the store items as they were chosen (copied to the clipboard, dragged), when they were chosen before the command.
bool CopyIntoStore(QWidget* parent, const QList<QUrl>& sources, const QString& storeFolder, bool move);
bool CopyOutOfStore(QWidget* parent, const QList<QUrl>& storeItems, const QString& hostFolder, bool move,
                    const SeenStoreItems& seen);
// Store items into another store folder through plain copies that exist only while the job runs. A move deletes the
// items whose copies arrived whole, each while it is still the item that was copied.
bool CopyWithinStore(QWidget* parent, const QList<QUrl>& storeItems, const QString& storeFolder, bool move,
                     const SeenStoreItems& seen);

// Plain copies of store items in a new private temporary folder: the folder 0700, what is in it 0700 and 0600.
struct PlainCopies
{
    // Empty when nothing came out: the job failed, was cancelled or produced nothing, and left no folder.
    QString folder;
    // The top-level copies, sorted.
    QList<QUrl> copies;
    // Those that came out whole, with the store items they came out of.
    std::vector<CopyToTempThread::WholeCopy> whole;
    // Every item came out whole.
    bool complete = false;
};

// Decrypts the store items into a new private temporary folder under a progress dialog over parent. An item that
// cannot come out (damaged, gone) is named in a box and left out; the others still come out. The caller owns the
// folder.
PlainCopies MakePlainCopies(QWidget* parent, const QList<QUrl>& storeItems, const SeenStoreItems& seen);

} // namespace vora::vaultora
