#pragma once
// The Canvas Size dialog's feature: the canvas changes size around one of nine anchors without
// scaling the pixels. New area takes the extension colour (or stays transparent), content that
// falls outside is deleted or kept. The extension colour starts as the picture's own plain
// background when its bottom layer has one, else as the colour remembered from the last resize,
// else white. Done stores the choices and resizes as the step "Resize Canvas".

#include "engine/features/TavFeaturable.h"

#include "platform/TavColor.h"

#include <optional>

class TavPropertyObject;

class TavResizeCanvasFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavResizeCanvasFeature");
    static inline const QString kExtensionColorKey = QStringLiteral("extensionColor");
    static std::shared_ptr<TavResizeCanvasFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLResizeCanvasController"); }
    void process() override;

    // The colour the dialog's colour well edits, and what reset puts back.
    const std::shared_ptr<TavPropertyObject>& extensionColor() const { return m_extensionColor; }
    void setExtensionColor(const std::shared_ptr<TavPropertyObject>& color);
    const std::shared_ptr<TavPropertyObject>& defaultExtensionColor() const { return m_defaultExtensionColor; }

private:
    TavResizeCanvasFeature() = default;
    void buildProperties() override;
    // The document's sample (taken once), else the stored colour, else white: a new colour item,
    // or the sampled one.
    std::shared_ptr<TavPropertyObject> storedExtensionColor();

    std::shared_ptr<TavPropertyObject> m_imageExtensionColor;
    bool m_imageExtensionColorSampled = false;
    std::shared_ptr<TavPropertyObject> m_extensionColor;
    std::shared_ptr<TavPropertyObject> m_defaultExtensionColor;
};
