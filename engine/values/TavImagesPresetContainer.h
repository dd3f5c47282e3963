#pragma once
// The picture libraries: stamp images ("Images"), from which image tips take their pictures, and
// patterns ("Patterns", TavPatternsPresetContainer), the textures of brushes, pattern fills and
// the pattern overlay.
//
// Pictures come in from the clipboard and from the pictures inside Adobe brush (ABR) and tool
// preset (TPL) files, whose readers the brushes library holds; patterns also from pattern (PAT)
// files. The readers' entries say which library they belong to: pattern entries always carry
// "forBrush" (whatever its value), sampled brush tips never do. A file is read before any group
// is touched: one that cannot be read, or of an extension the library does not list, makes no
// group and the completion gets the error.
//
// The channel data of a file lives as temporary storages of the storage manager for the
// duration of the import only, and memory is asked for around every picture made.
//
// The built-in group's pictures are compiled-in images (TavResources::imageNamed) rather than
// entries of the shipped group file, where each would be kept as its raw pixels, many times the
// size of its PNG. The shipped default built-in group gets them, in order, whenever it is read.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QImage>
#include <QVariantList>

#include <variant>

class TavPresetGroup;
class TavStorage2;

class TavImagesPresetContainer : public TavLibraryPresetContainer {
public:
    // Asked of the storage manager before and after every picture made from a file.
    static constexpr quint64 kFreeBytesPerPicture = 104'857'600;

    static std::shared_ptr<TavImagesPresetContainer> create();

    QString itemName() const override { return QStringLiteral("Stamp"); }
    int preferredViewMode() const override { return 1; }
    QString localizedGroupNameFromName(const QString& name) const override;
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;
    // Writes the built-in group: the application's pictures of builtinPictureNames, in order, each
    // named after its file without the library's item name ("AcrylStamp2" becomes "Acryl2").
    void createDefaultGroupAtURL(const QString& url) override;
    // The shipped default built-in group also holds the built-in pictures.
    std::shared_ptr<TavPresetGroup> groupWithURL(const QString& url) override;

    // Makes an item of every entry that belongs to this library, quietly, then announces the
    // change once; answers how many were added. Entries that make no item are skipped.
    qsizetype addItemsFromABRTPLSamplesArray(TavPresetGroup& group, const QVariantList& entries);

    // The clipboard's picture appended to the current group and selected; null without a usable
    // picture.
    std::shared_ptr<TavPresetItem> pasteImageFromClipboard();
    // The item made from the clipboard's picture. A picture wider or higher than 4000 pixels, as
    // its header says, is refused before it is decoded.
    std::shared_ptr<TavPresetItem> itemFromClipboard();
    // A stamp image is one-component 8-bit: the storage is converted in place, and the item holds
    // a copy of it.
    virtual std::shared_ptr<TavPresetItem> pastedImagePresetFromStorage(TavStorage2& storage);

protected:
    explicit TavImagesPresetContainer(const QString& libraryName);
    // The image names (file names without ".png") of the built-in group's pictures, in order.
    virtual QStringList builtinPictureNames() const;
    // A plain image item of the picture, whatever its colours.
    virtual std::shared_ptr<TavPresetItem> itemWithOSImage(const QImage& image) const;
    // Sampled brush tips, which carry no "forBrush".
    virtual bool takesEntry(const QVariantMap& entry) const;
    // An inverted stamp image.
    virtual std::shared_ptr<TavPresetItem> itemFromEntry(const QVariantMap& entry) const;
    // The picture entries of the file: the samples of an ABR file, the resources of a TPL file;
    // error 259 for any other extension or without readers.
    virtual std::variant<QVariantList, TavError> readEntries(const QString& url, const QString& extension);

private:
    // Whether an entry of the file belongs to this library and makes an item.
    bool givesAnyItem(const QVariantList& entries) const;
    // Appends the built-in pictures without announcing or marking a change; a missing picture is
    // left out.
    void addBuiltinPicturesQuiet(TavPresetGroup& group) const;
};
