/*
 * Defines only the constructor, which hands the parent to QFileSystemModel, and a defaulted
 * destructor.
 */
#include "browser/VirtualFileSystemModel.h"

namespace vora::vaultora {

VirtualFileSystemModel::VirtualFileSystemModel(QObject* parent)
    : QFileSystemModel(parent)
{
}

VirtualFileSystemModel::~VirtualFileSystemModel() = default;

} // namespace vora::vaultora
