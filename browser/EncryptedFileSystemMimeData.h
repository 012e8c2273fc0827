#pragma once

#include <QHash>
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
// format. Other programs know only the URL list: when one asks for it after the drop, the items are decrypted
// once into a fresh private temporary folder and the URLs of the plain copies are the answer from then on. The
// folder goes with the payload.
class EncryptedFileSystemMimeData : public QMimeData
{
    Q_OBJECT

public:
    using MouseButtonsQuery = Qt::MouseButtons (*)();

    EncryptedFileSystemMimeData();
    ~EncryptedFileSystemMimeData() override;

    // Sets the store items (local-file URLs of on-disk store paths) and the URL-list placeholder, and notes the
    // items' display names as they are now.
    void SetStoreUrls(const QList<QUrl>& urls);
    // The display names the items had when they were set, by store path (a path the store did not list has none).
    QHash<QString, QString> ChosenNames() const;
    // Names known from elsewhere for items whose names are not noted yet.
    void AddChosenNames(const QHash<QString, QString>& names);
    // The store items, sorted; empty when the payload carries no readable list.
    QList<QUrl> StoreUrls() const;
    bool HasStoreUrls() const;

    // Decrypts the store items into a new temporary folder under a progress dialog, once; later calls give the
    // same URLs (empty when the first attempt failed or was cancelled). An item that cannot come out (damaged,
    // gone) is named in a box and left out; the others still come out. Used by the URL-list answer once the drag
    // has ended and by drops that need plain copies.
    QList<QUrl> ExtractedUrls() const;
    // Of those, the copies whose items came out whole (a folder with an item left out is not).
    QList<QUrl> WholeExtractedUrls() const;
    // The decryption ran and left nothing out.
    bool ExtractedAll() const;
    // The folder of the plain copies; empty until a decryption succeeded.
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

    // Answer of the URL list, as a list of QVariant holding QUrl; invalid when there is none.
    QVariant ExtractedAnswer() const;

    std::shared_ptr<Extraction> m_extraction;
    QHash<QString, QString> m_names;
};

} // namespace vora::vaultora
