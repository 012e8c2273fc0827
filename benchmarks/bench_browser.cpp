// Showing a big store folder: the manifest of one folder of many items is loaded, its nodes built and sorted by
// name, and the detailed view paints its first page (offscreen); then the folder is sorted by each column both
// ways, and read again in place after a job's announcement, unchanged and with every tenth item gone and a hundred
// new. The host model with a folder of as many files is measured beside it, in the same run.
//
//   bench_browser [items=10000]
#include "browser/EncryptedFileSystemModel.h"
#include "browser/FileSystemModel.h"
#include "browser/VfsDetailedView.h"
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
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

double Ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

// Names people give: words with numbers of different lengths, some upper case, a tenth folders.
QString NameOf(int i)
{
    static const char* const words[] = {"report", "Photo", "invoice", "Scan", "notes", "draft", "IMG", "letter"};
    return QStringLiteral("%1 %2.%3")
        .arg(QLatin1String(words[i % 8]))
        .arg((i * 7919) % 100000)
        .arg(i % 3 == 0 ? QStringLiteral("pdf") : QStringLiteral("txt"));
}

// One store folder (the root) of n items: the manifest written once, and an entry on disk per item with a size
// and a time of its own, which is what the model reads for the size and date columns.
bool BuildStoreFolder(const QString& root, int n)
{
    const std::wstring manifestPath = ManifestPathOf(root.toStdWString().c_str());
    FolderManifest manifest(manifestPath.c_str(), false);
    QRandomGenerator random(42);
    const QDateTime base = QDateTime::currentDateTime().addYears(-1);
    for (int i = 0; i < n; ++i) {
        const bool folder = i % 10 == 9;
        FolderManifestItem* item
            = manifest.AddItem(NameOf(i).toStdWString().c_str(), folder, 0, root.toStdWString().c_str());
        if (!item)
            return false;
        const QString entry = root + QLatin1Char('/') + QString::fromStdWString(item->ItemFileName());
        if (folder) {
            if (!QDir().mkdir(entry))
                return false;
            continue;
        }
        QFile file(entry);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(static_cast<qint64>(random.bounded(1, 1 << 20))))
            return false;
        file.setFileTime(base.addSecs(random.bounded(0, 365 * 24 * 3600)), QFileDevice::FileModificationTime);
    }
    return SUCCEEDED(manifest.Save());
}

bool BuildHostFolder(const QString& folder, int n)
{
    QRandomGenerator random(43);
    for (int i = 0; i < n; ++i) {
        QFile file(folder + QLatin1Char('/') + NameOf(i));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(static_cast<qint64>(random.bounded(1, 1 << 20))))
            return false;
    }
    return true;
}

struct Figures
{
    qint64 load = 0; // until the model has every row, sorted by name
    qint64 paint = 0; // the view's first paint
    qint64 sorts[4][2] = {};
    // The store only: the folder read again in place, unchanged and changed, with the view's repaint.
    qint64 reread = 0;
    qint64 rereadChanged = 0;
};

// What a job does to the folder: every tenth item leaves (scattered over the rows) and a hundred come.
bool ChangeStoreFolder(const QString& root, int n)
{
    FolderManifest manifest(ManifestPathOf(root.toStdWString().c_str()).c_str(), false);
    std::vector<std::uint32_t> gone;
    int i = 0;
    for (auto it = manifest.Begin(); it != manifest.End(); ++it, ++i) {
        if (i % 10 == 5)
            gone.push_back(it->GetId());
    }
    for (std::uint32_t id : gone)
        manifest.RemoveItemById(id);
    for (int k = 0; k < 100; ++k) {
        FolderManifestItem* item
            = manifest.AddItem(NameOf(n + k).toStdWString().c_str(), false, 0, root.toStdWString().c_str());
        if (!item)
            return false;
        QFile file(root + QLatin1Char('/') + QString::fromStdWString(item->ItemFileName()));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(1000 + k))
            return false;
    }
    return SUCCEEDED(manifest.Save());
}

qint64 Reread(EncryptedFileSystemModel& model, VfsDetailedView& view)
{
    QElapsedTimer timer;
    timer.start();
    model.RefreshFolder(model.rootPath());
    const QPixmap page = view.grab();
    (void)page;
    return timer.nsecsElapsed();
}

template<typename Model> void SortEach(Model& model, Figures& figures)
{
    QElapsedTimer timer;
    for (int column = 0; column < 4; ++column) {
        for (int order = 0; order < 2; ++order) {
            timer.start();
            model.sort(column, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            figures.sorts[column][order] = timer.nsecsElapsed();
            // The view's repaint is not part of the sort.
            QCoreApplication::processEvents();
        }
    }
    model.sort(0, Qt::AscendingOrder);
}

qint64 FirstPaint(VfsDetailedView& view, QAbstractItemModel& model, const QModelIndex& root)
{
    QElapsedTimer timer;
    timer.start();
    view.setModel(&model);
    view.setRootIndex(root);
    view.resize(1000, 700);
    view.show();
    const QPixmap page = view.grab();
    (void)page;
    return timer.nsecsElapsed();
}

void Print(const char* title, const Figures& f, int n)
{
    static const char* const columns[] = {"name", "size", "type", "date"};
    std::printf("%s, %d items\n", title, n);
    std::printf("  load, build and sort by name: %8.1f ms\n", Ms(f.load));
    std::printf("  first paint of the view:      %8.1f ms\n", Ms(f.paint));
    std::printf("  shown in all:                 %8.1f ms\n", Ms(f.load + f.paint));
    for (int column = 0; column < 4; ++column)
        std::printf("  sort by %-4s  up %7.1f ms   down %7.1f ms\n", columns[column], Ms(f.sorts[column][0]),
                    Ms(f.sorts[column][1]));
    if (f.reread > 0) {
        std::printf("  read again, unchanged:        %8.1f ms\n", Ms(f.reread));
        std::printf("  read again, 10%% gone, 100 new:%8.1f ms\n", Ms(f.rereadChanged));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/.Encrypted Data");
    const QString hostFolder = dir.path() + QStringLiteral("/host");
    QDir().mkpath(root);
    QDir().mkpath(hostFolder);
    BenchHost host(root);
    SetStoreHost(&host);
    if (!BuildStoreFolder(root, n) || !BuildHostFolder(hostFolder, n)) {
        std::fprintf(stderr, "cannot build the folders\n");
        return 1;
    }

    // The store: everything happens on the main thread, in order.
    Figures store;
    {
        EncryptedFileSystemModel model;
        QElapsedTimer timer;
        timer.start();
        model.setRootPath(root);
        model.fetchMore(QModelIndex());
        store.load = timer.nsecsElapsed();
        if (model.rowCount() != n) {
            std::fprintf(stderr, "the store folder has %d rows\n", model.rowCount());
            return 1;
        }
        VfsDetailedView view;
        store.paint = FirstPaint(view, model, QModelIndex());
        SortEach(model, store);
        // Every row selected, as after Ctrl+A: the selection follows its rows through the re-read.
        view.selectAll();
        store.reread = Reread(model, view);
        if (!ChangeStoreFolder(root, n)) {
            std::fprintf(stderr, "cannot change the store folder\n");
            return 1;
        }
        store.rereadChanged = Reread(model, view);
        if (model.rowCount() != n - n / 10 + 100) {
            std::fprintf(stderr, "the changed store folder has %d rows\n", model.rowCount());
            return 1;
        }
    }

    // The host: the toolkit's model reads the folder on its own thread; the time runs until every row is in.
    Figures hostFigures;
    {
        FileSystemModel model;
        QElapsedTimer timer;
        timer.start();
        const QModelIndex folder = model.setRootPath(hostFolder);
        model.fetchMore(folder);
        while (model.rowCount(folder) < n && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The toolkit sorts a folder when it has been read; let that run too.
        QCoreApplication::processEvents();
        hostFigures.load = timer.nsecsElapsed();
        VfsDetailedView view;
        hostFigures.paint = FirstPaint(view, model, folder);
        SortEach(model, hostFigures);
    }

    Print("store folder (detailed view: VfsDetailedView)", store, n);
    Print("host folder  (detailed view: VfsDetailedView)", hostFigures, n);
    std::printf("store / host, shown: %.2f x\n",
                static_cast<double>(store.load + store.paint)
                    / static_cast<double>(std::max<qint64>(hostFigures.load + hostFigures.paint, 1)));
    std::printf("goals: store folder shown < 200 ms, each sort < 50 ms, a re-read < 200 ms\n");
    SetStoreHost(nullptr);
    return 0;
}
