#pragma once
// The image document, as far as the property model and the undo-step protocol need it now: its undo manager, its property set (the "resolution" property lives there),
// its size, whether it is a brush-preview image, and the layer state that undo steps record
// (`undoDetails`). The document model completes the class (layers, JSON, commands).

#include "engine/properties/TavPropertiesImage.h"
#include "platform/TavGeometry.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

class TavProperties;
class TavUndoManager;

class TavImage3 : public TavPropertiesImage, public std::enable_shared_from_this<TavImage3> {
public:
    // initWithSize: — a document image: an undo manager keeping "TLSettingUndoStepsKey" steps and
    // an empty property set whose image is this one.
    static std::shared_ptr<TavImage3> createWithSize(const TavSize& size);
    // initForBrushPreviewWithSize: — a preview image: no undo manager.
    static std::shared_ptr<TavImage3> createForBrushPreviewWithSize(const TavSize& size);
    virtual ~TavImage3();

    const std::shared_ptr<TavUndoManager>& undoManager() const override { return m_undoManager; }
    const std::shared_ptr<TavProperties>& properties() const override { return m_properties; }
    TavSize size() const { return m_size; }
    bool preview() const { return m_preview; }

    // The layer state recorded in undo steps: {"selected": selectedLayersIdentifiers,
    // "expanded": expandedGroupsIdentifiers}.
    QVariantMap undoDetails() const;
    // Identifiers of the selected layers and of the expanded groups, in tree order; empty until
    // the layer tree exists.
    QStringList selectedLayersIdentifiers() const;
    QStringList expandedGroupsIdentifiers() const;

    // The undo-step protocol (TavUndoManagerDetails) on this image's undo manager.
    void prepareToUndo() override;
    void finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData) override;
    std::optional<QVariantMap> undoAuxData() const override;
    bool isRemovingUndo() const override;
    void startRemovingUndo() override;
    void finishRemovingUndo() override;

protected:
    TavImage3() = default;

private:
    void commonInitWithSize(const TavSize& size, bool preview);

    TavSize m_size;
    bool m_preview = false;
    std::shared_ptr<TavUndoManager> m_undoManager;
    std::shared_ptr<TavProperties> m_properties;
};
