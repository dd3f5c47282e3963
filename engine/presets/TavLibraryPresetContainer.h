#pragma once
// A preset library (type 2) known by its definition: tools, brushes, colours, gradients, images,
// patterns and layer effects. Its name is its folder; its own group format is its file
// extension and the first of its import extensions. A file in its own format is imported as a
// group. The foreign formats a library claims (Adobe brush, swatch, gradient and pattern files)
// are read by its own class on a higher floor, which overrides the import; this base answers any
// other extension with a "cannot import yet" error, so a foreign file is never taken in unread.
//
// Items are read as the class the library names when that class is registered (the item kinds
// live on higher floors and register by name); until then as plain preset items.

#include "engine/presets/TavPresetContainer.h"

class TavLibraryPresetContainer : public TavPresetContainer {
public:
    struct Definition {
        const char* containerClassName;
        const char* name;
        const char* fileExtension;
        QStringList importExtensions;
        const char* itemClassName;
        const TavPresetGroupClass& (*groupClass)();
    };

    // The libraries by name: "Brushes" (a TavBrushesPresetContainer), "Colors", "Gradients",
    // "Images", "Patterns", "Layer Effects" ("Tools" is TavToolsPresetContainer's). Null for any
    // other name.
    static std::shared_ptr<TavLibraryPresetContainer> createWithLibraryName(const QString& name);
    // The libraries whose class lives on a higher floor (colours, gradients, images, patterns)
    // register the maker of their class by library name at static initialisation; until then the
    // plain library is made.
    using Maker = std::shared_ptr<TavLibraryPresetContainer> (*)();
    static bool registerLibraryMaker(const char* name, Maker maker);

    // The class this library is known by ("TavBrushesPresetContainer").
    QString containerClassName() const { return QString::fromUtf8(m_definition.containerClassName); }

    QString name() const override { return QString::fromUtf8(m_definition.name); }
    QString folderName() const override { return name(); }
    int type() const override { return Library; }
    QString fileExtension() const override { return QString::fromUtf8(m_definition.fileExtension); }
    QStringList importDocumentFileExtensions() const override { return m_definition.importExtensions; }
    const TavPresetItemClass& itemClass() const override;
    const TavPresetGroupClass& groupClass() const override { return m_definition.groupClass(); }
    // An empty group: a library starts with no items of its own making.
    void createDefaultGroupAtURL(const QString& url) override;
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;

    // The error code of a foreign format the library cannot read yet.
    static constexpr int kUnsupportedFormatError = 4001;

protected:
    explicit TavLibraryPresetContainer(const Definition& definition) : m_definition(definition) {}
    // Null for a name without a definition.
    static const Definition* definitionNamed(const QString& name);

private:

    const Definition& m_definition;
};
