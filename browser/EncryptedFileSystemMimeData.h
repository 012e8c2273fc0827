#pragma once

#include "store/StoreOperations.h"

#include <QList>
#include <QMimeData>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace vora::vaultora {

// The two formats of drags and the clipboard: the standard URL list, and the store's own list of store items by
// their on-disk paths.
inline constexpr char kUrlListMimeType[] = "text/uri-list";
inline constexpr char kStoreMimeType[] = "application/vaultora-efs-uri-list";

// Drag and clipboard payload of store items. Inside the program it carries the store paths under the store
// format, and notes the items as they were when it was made (their names and versions): by the time of the paste or
// the drop, a store path may be the number of another item. Other programs know only the URL list: when one asks for
// it after the drop, the items are decrypted once into a fresh private temporary folder and the URLs of the plain
// copies are the answer from then on. The folder goes with the payload.
class EncryptedFileSystemMimeData : public QMimeData
{
    Q_OBJECT

public:
    using MouseButtonsQuery = Qt::MouseButtons (*)();

    EncryptedFileSystemMimeData();
    ~EncryptedFileSystemMimeData() override;

    // Sets the store items (local-file URLs of on-disk store paths) and the URL-list placeholder, and notes the
    // items as they are now.
    void SetStoreUrls(const QList<QUrl>& urls);
    // The items as they were when they were set, by store path (a path the store did not list has none).
    const SeenStoreItems& SeenItems() const { return m_seen; }
    // Of the payloads that exist now, the newest that carries every one of items (local-file URLs of store paths):
    // its notes of them. A transfer of store items chosen through a payload (a paste, a drop) acts on them only
    // while they are still those items. Empty when no payload carries them (a payload of another process). GUI
    // thread.
    static SeenStoreItems SeenItemsOf(const QList<QUrl>& items);
    // The store items, sorted; empty when the payload carries no readable list.
    QList<QUrl> StoreUrls() const;
    bool HasStoreUrls() const;

    // The folder of the plain copies of the URL-list answer; empty until a decryption succeeded.
    QString ExtractionFolder() const;

    // The store format's bytes for a list of URLs, and back. A damaged list reads as empty.
    static QByteArray EncodeStoreUrls(const QList<QUrl>& urls);
    static QList<QUrl> DecodeStoreUrls(const QByteArray& bytes);

    // Where the state of the mouse buttons comes from (QGuiApplication::mouseButtons unless a test sets it);
    // null restores the default.
    static void SetMouseButtonsQuery(MouseButtonsQuery query);

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    // The decryption's state, shared with a decryption in progress. The clipboard deletes its payload when
    // it changes hands, and that change may be handled inside the progress dialog's loop of this very payload's
    // decryption; the decryption then ends on the state alone and removes its copies, which no payload owns.
    class Extraction;

    // Answer of the URL list, as a list of QVariant holding QUrl; invalid when there is none. The store items are
    // decrypted once, under a progress dialog; later calls give the same URLs (none when the first attempt failed
    // or was cancelled). An item that cannot come out (damaged, gone) is named in a box and left out.
    QVariant ExtractedAnswer() const;

    std::shared_ptr<Extraction> m_extraction;
    SeenStoreItems m_seen;
};

} // namespace vora::vaultora
