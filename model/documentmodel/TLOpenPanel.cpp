#include "model/documentmodel/TLOpenPanel.h"

#include "model/documents/TLFileFormat.h"
#include "platform/TavLocalization.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

#include <algorithm>

namespace {
bool isPackage(const QString& path) { return TLFileFormat::isTavloraFile(QUrl::fromLocalFile(path)) && QFileInfo(path).isDir(); }

// The file system as the panel lists it: a package is a leaf with a document's icon and kind.
class PackagesAsFilesModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    bool hasChildren(const QModelIndex& parent) const override { return !isPackageAt(parent) && QIdentityProxyModel::hasChildren(parent); }
    int rowCount(const QModelIndex& parent) const override { return isPackageAt(parent) ? 0 : QIdentityProxyModel::rowCount(parent); }
    bool canFetchMore(const QModelIndex& parent) const override { return !isPackageAt(parent) && QIdentityProxyModel::canFetchMore(parent); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!isPackageAt(index)) return QIdentityProxyModel::data(index, role);
        if (role == Qt::DecorationRole && index.column() == 0) return m_icons.icon(QFileIconProvider::File);
        if (role == Qt::DisplayRole && index.column() == kKindColumn) return TavLocalization::tr("TLDocument", "Tavlora Document");
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The file system model's third column, "Type".
    static constexpr int kKindColumn = 2;

    // Asked on every paint: the name first, and the file system model's cached kind.
    bool isPackageAt(const QModelIndex& index) const
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!index.isValid() || !files) return false;
        const QModelIndex source = mapToSource(index.siblingAtColumn(0));
        return TLFileFormat::isTavloraFile(QUrl::fromLocalFile(files->filePath(source))) && files->isDir(source);
    }

    QFileIconProvider m_icons;
};
}  // namespace

TLOpenPanel::TLOpenPanel(QWidget* parent) : QFileDialog(parent)
{
    // The desktop's own dialog would browse into packages.
    setOption(DontUseNativeDialog);
    setFileMode(ExistingFiles);
    setProxyModel(new PackagesAsFilesModel(this));
    // A double-click (or Return in the list) enters a folder before anything can ask: entering a
    // package picks it instead.
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
        if (!isPackage(folder)) return;
        m_package = folder;
        QDialog::accept();
    });
}

void TLOpenPanel::accept()
{
    const QStringList chosen = selectedFiles();
    const auto fileOrPackage = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() || isPackage(path);
    };
    const bool hasPackage = std::any_of(chosen.cbegin(), chosen.cend(), isPackage);
    if (!hasPackage || !std::all_of(chosen.cbegin(), chosen.cend(), fileOrPackage)) {
        QFileDialog::accept();
        return;
    }
    m_package.clear();
    QDialog::accept();
}
