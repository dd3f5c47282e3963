#pragma once
// The gradients library: groups of gradients ("tavlora_gradients" files), the exchange of
// gradients with the active tool, the import of Photoshop gradient files and the built-in group of
// 32 gradients made in code.
//
// Gradient files are read by a reader that the file-interchange floor installs
// (setGRDReader). A file that cannot be read, or holds no gradient that can be imported, makes
// no group and is reported to the completion as an error. Main thread.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QList>

#include <array>
#include <functional>

class TavGradientPresetItem;

class TavGradientsPresetContainer : public TavLibraryPresetContainer {
public:
    // A colour row of the builders: red, green and blue bytes, and the colour item's name (empty:
    // "Color").
    struct ByteColor {
        std::array<int, 3> rgb;
        QString name;
    };
    // What a gradient file gave: the gradient dictionaries, or the error that kept it unread.
    struct GRDReadResult {
        QVariantList gradients;
        std::optional<TavError> error;
    };
    using GRDReader = std::function<GRDReadResult(const QString& url)>;

    static std::shared_ptr<TavGradientsPresetContainer> create();
    // The reader of gradient files; without one, gradient files are not supported.
    static void setGRDReader(GRDReader reader);

    QString itemName() const override { return QStringLiteral("Gradient"); }
    QString importLabel() const override;
    int preferredViewMode() const override { return 1; }
    const TavPresetGroupClass& groupClass() const override;
    void createDefaultGroupAtURL(const QString& url) override { createDuotoneGroupAtURL(url); }
    // The 32 built-in gradients, written to the file at the URL.
    void createDuotoneGroupAtURL(const QString& url);
    // "tavlora_gradients" (any letter case) as a group of this library, anything else as a
    // gradient file.
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;

    // ---- Exchange with the active tool ----
    bool canAddCurrent() override;
    void addCurrentAfterSelectedItem() override;
    void overwriteSelected() override;
    // The active tool's gradient when it needs one; else null.
    std::shared_ptr<TavGradientPresetItem> currentGradient() const;
    // The library's item becomes the active tool's gradient (a copy) and is selected; answers the
    // tool's new gradient, or null when nothing changed.
    std::shared_ptr<TavPresetItem> setGradient(const std::shared_ptr<TavPresetItem>& gradient);

    // Opaque, the colours evenly spaced (positions rounded to hundredths), midpoints 0.5.
    static std::shared_ptr<TavGradientPresetItem> gradientOpaqueWithByteColorsName(const QList<ByteColor>& colors, const QString& name);

private:
    TavGradientsPresetContainer();
    void importGRDWithURLAppendCompletion(const QString& url, bool append, const ErrorCompletion& completion);
};
