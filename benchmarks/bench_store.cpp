// Store throughput: a folder of small files into one store folder through AddDirectoryToStore, beside `cp -r`
// of the same tree in the same run. Every file rewrites its folder's manifest, so the cost per file grows with
// the folder: the first and the last thousand files are timed apart. Then the load of that manifest and the
// building of one tree node per item.
//
//   bench_store [files=10000] [file size=4096]
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/EncryptedFileSystemNode.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cwchar>
#include <vector>

using namespace vora::vaultora;

namespace {

class BenchHost : public IStoreHost
{
public:
    explicit BenchHost(const QString& root)
        : m_root(root)
    {
        const QString password = QStringLiteral("benchmark");
        m_params.Create(password.utf16(), static_cast<std::uint32_t>(password.size() * 2));
    }
    QString GetVariable(const QString& name) const override
    {
        return name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH") ? m_root : QString();
    }
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_params; }
    QString GetSettingsFileName() const override { return m_root + QStringLiteral("/../Settings.ini"); }
    bool IsQvtClientRunning() const override { return false; }

private:
    QString m_root;
    vora::crypt::CryptFactory m_factory;
    vora::crypt::SecurityParameters m_params;
};

// Takes the time at the start of every file.
class TimingContext : public IStoreCopyContext
{
public:
    TimingContext() { timer.start(); }
    vora::util::IProgressDlg* GetProgressDialog() override { return nullptr; }
    void SetCompletedBytes(std::uint64_t) override { starts.push_back(timer.nsecsElapsed()); }
    void NoteFailedSource(const std::wstring&, HRESULT) override { ++failures; }

    QElapsedTimer timer;
    std::vector<qint64> starts;
    int failures = 0;
};

double Ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int fileSize = argc > 2 ? std::atoi(argv[2]) : 4096;
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/source");
    const QString root = dir.path() + QStringLiteral("/.Encrypted Data");
    QDir().mkpath(source);
    QDir().mkpath(root);
    QByteArray content(fileSize, 'x');
    for (int i = 0; i < files; ++i) {
        QFile f(source + QStringLiteral("/file%1.bin").arg(i, 5, 10, QLatin1Char('0')));
        content[0] = static_cast<char>(i);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write the source tree\n");
            return 1;
        }
    }
    BenchHost host(root);
    SetStoreHost(&host);

    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), source, dir.path() + QStringLiteral("/copy")});
    cp.waitForFinished(-1);
    const qint64 cpNs = timer.nsecsElapsed();

    TimingContext context;
    FileInfoRecord record {};
    std::wcscpy(record.name, L"source");
    std::uint32_t id = 0;
    timer.restart();
    const HRESULT hr = AddDirectoryToStore(source.toStdWString().c_str(), root.toStdWString().c_str(), &record, &id,
                                           nullptr, &context, false);
    const qint64 storeNs = timer.nsecsElapsed();
    if (FAILED(hr) || context.failures) {
        std::fprintf(stderr, "AddDirectoryToStore failed: 0x%08X, %d files\n", static_cast<unsigned>(hr),
                     context.failures);
        return 1;
    }
    context.starts.push_back(context.timer.nsecsElapsed());
    const int block = std::min(1000, files);
    const std::size_t n = context.starts.size() - 1;
    const qint64 first = context.starts[block] - context.starts[0];
    const qint64 last = context.starts[n] - context.starts[n - block];

    std::printf("files: %d of %d bytes into one store folder\n", files, fileSize);
    std::printf("cp -r:                %10.1f ms\n", Ms(cpNs));
    std::printf("AddDirectoryToStore:  %10.1f ms   (%.1f x cp -r)\n", Ms(storeNs),
                static_cast<double>(storeNs) / static_cast<double>(std::max<qint64>(cpNs, 1)));
    std::printf("first %d files:     %10.1f ms   (%.3f ms per file)\n", block, Ms(first), Ms(first) / block);
    std::printf("last %d files:      %10.1f ms   (%.3f ms per file, %.1f x the first)\n", block, Ms(last),
                Ms(last) / block, static_cast<double>(last) / static_cast<double>(std::max<qint64>(first, 1)));

    const std::wstring folder = (root + QStringLiteral("/") + QString::number(id)).toStdWString();
    timer.restart();
    FolderManifest manifest(ManifestPathOf(folder.c_str()).c_str(), true);
    const qint64 loadNs = timer.nsecsElapsed();
    if (!manifest.IsLoaded() || static_cast<int>(manifest.Count()) != files) {
        std::fprintf(stderr, "manifest did not load\n");
        return 1;
    }
    timer.restart();
    EncryptedFileSystemNode rootNode;
    auto* folderNode = new EncryptedFileSystemNode(FolderManifestItem(id, L"source", true, 0), &rootNode);
    rootNode.AppendChild(folderNode);
    QList<EncryptedFileSystemNode*> children;
    children.reserve(files);
    for (auto it = manifest.Begin(); it != manifest.End(); ++it)
        children.append(new EncryptedFileSystemNode(*it, folderNode));
    folderNode->SetChildren(children);
    const qint64 nodesNs = timer.nsecsElapsed();
    std::printf("load manifest of %d items: %8.1f ms\n", files, Ms(loadNs));
    std::printf("build %d nodes:            %8.1f ms\n", files, Ms(nodesNs));
    SetStoreHost(nullptr);
    return 0;
}
