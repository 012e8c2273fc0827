#pragma once

#include "transfer/CopyThread.h"
#include "util/FileSystem.h"
#include "util/MovedSources.h"

#include <QFileInfo>

#include <map>
#include <optional>

namespace vora::vaultora {

// Encrypts host files and folders into one store folder on its own thread, asking before it overwrites and
// driving the progress dialog. It is also the copy context of every folder copy it starts.
class CopyToDeviceThread : public CopyThread
{
public:
    // dialog may be null: then nothing is reported and nothing is asked (an existing item is skipped).
    CopyToDeviceThread(ProgressDialog* dialog, const QList<QUrl>& sources, const QString& storeFolder);

    // The job: returns the code of the last item attempted that was not left out (or of making the store root), and
    // a failure when an item was left out (CopyThread::EndJob).
    int EncryptItems();
    int CountProgressSteps();

    // A store item, as it was when it was copied out.
    struct StoreOriginal
    {
        std::wstring path;
        StoreItemSeen seen;
    };
    // Of a move within the store: the store item that each source (a plain copy) came out of. The move deletes the
    // originals of the sources it stored as well, each while it is still the item copied out. Set before RunAsync.
    void SetStoreOriginals(std::map<QUrl, StoreOriginal> originals) { m_originals = std::move(originals); }

    // IStoreCopyContext
    void NoteCaseTwin(const std::wstring& sourcePath, const std::wstring& storedName) override;

private:
    // What became of one source.
    enum class AfterSource { NextSource, StopJob };

    int RunJob() override { return EncryptItems(); }
    // Makes the store root when it is missing; a failure is shown and ends the job.
    HRESULT PrepareStoreRoot();
    AfterSource EncryptSource(const QUrl& url, HRESULT& code);
    // Adds one source, asking once before it replaces an item of that name. E_FILE_ALREADY_EXISTS when the user
    // kept the item; stop is set when the user cancelled meanwhile.
    HRESULT AddSource(const QFileInfo& info, const FileInfoRecord& record, bool& stop);
    HRESULT AddOnce(const QFileInfo& info, const FileInfoRecord& record, bool overwrite);
    // Saves the destination's manifest; the sources it now lists count as transferred.
    HRESULT SaveManifestAndMarkTransferred();
    // Of a move whose copies are on the device: deletes what the transferred sources held when they were copied, and
    // the store originals of a move within the store.
    void DeleteMovedSources();

    QString m_storeFolder;
    std::wstring m_wideStoreFolder;
    // The destination's manifest stays loaded over the sources and is saved as it grows; a source counts as
    // transferred only once a saved manifest lists it.
    std::optional<StoreFolderFill> m_fill;
    QList<QUrl> m_unsaved;
    // The top-level sources stored so far; the fill is remade while the user is asked, so the record is kept here.
    AddedNames m_added;
    // Of a move: each source's entries as they were before it was copied, until a saved manifest lists the source;
    // then they join m_moved.
    std::map<QUrl, util::MovedSources> m_seen;
    util::MovedSources m_moved;
    std::map<QUrl, StoreOriginal> m_originals;
};

} // namespace vora::vaultora
