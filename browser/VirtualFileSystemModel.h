#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>

class QAbstractFileIconProvider;

namespace vora::vaultora {

// The model behind both file panels: the toolkit's item-model and file-system interfaces made abstract, plus the
// display texts (the store names its entries on disk by numbers) and re-reading one folder. Views, panels and the
// main window hold their model through this interface; where the store and the host differ they ask which it is.
class VirtualFileSystemModel : public QFileSystemModel
{
    Q_OBJECT

public:
    enum Roles { DisplayFileNameRole = Qt::UserRole + 4, DisplayFilePathRole = Qt::UserRole + 5 };

    explicit VirtualFileSystemModel(QObject* parent = nullptr);
    ~VirtualFileSystemModel() override;

    // Item model
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override = 0;
    QModelIndex parent(const QModelIndex& child) const override = 0;
    using QObject::parent;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override = 0;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override = 0;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override = 0;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override = 0;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override = 0;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override = 0;
    QStringList mimeTypes() const override = 0;
    QMimeData* mimeData(const QModelIndexList& indexes) const override = 0;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override = 0;
    Qt::DropActions supportedDropActions() const override = 0;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override = 0;
    void fetchMore(const QModelIndex& parent) override = 0;
    bool canFetchMore(const QModelIndex& parent) const override = 0;
    Qt::ItemFlags flags(const QModelIndex& index) const override = 0;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override = 0;

    // The toolkit's file-system interface; paths are on-disk paths
    virtual QModelIndex index(const QString& path, int column = 0) const = 0;
    virtual QModelIndex setRootPath(const QString& path) = 0;
    virtual QString rootPath() const = 0;
    virtual QDir rootDirectory() const = 0;
    virtual QVariant myComputer(int role = Qt::DisplayRole) const = 0;
    virtual void setIconProvider(QAbstractFileIconProvider* provider) = 0;
    virtual QAbstractFileIconProvider* iconProvider() const = 0;
    virtual void setFilter(QDir::Filters filters) = 0;
    virtual QDir::Filters filter() const = 0;
    virtual void setReadOnly(bool enable) = 0;
    virtual bool isReadOnly() const = 0;
    virtual QString filePath(const QModelIndex& index) const = 0;
    virtual bool isDir(const QModelIndex& index) const = 0;
    virtual qint64 size(const QModelIndex& index) const = 0;
    virtual QString type(const QModelIndex& index) const = 0;
    virtual QDateTime lastModified(const QModelIndex& index) const = 0;
    virtual QModelIndex mkdir(const QModelIndex& parent, const QString& name) = 0;
    virtual bool rmdir(const QModelIndex& index) = 0;
    virtual QString fileName(const QModelIndex& index) const = 0;
    virtual QIcon fileIcon(const QModelIndex& index) const = 0;
    virtual QFile::Permissions permissions(const QModelIndex& index) const = 0;
    virtual QFileInfo fileInfo(const QModelIndex& index) const = 0;
    virtual bool remove(const QModelIndex& index) = 0;

    // What the user sees: the same as the on-disk texts on the host, the names the user gave in the store
    virtual QString DisplayRootPath() const = 0;
    virtual QString DisplayFilePath(const QModelIndex& index) const = 0;
    virtual QString DisplayFileName(const QModelIndex& index) const = 0;
    // Re-reads one folder so that changes made outside the model appear.
    virtual void RefreshDirectory(const QModelIndex& index) = 0;
};

} // namespace vora::vaultora
