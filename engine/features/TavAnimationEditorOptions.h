#pragma once
// The playback and onion-skin settings of the animation window, edited in its settings popover
// while this feature runs on the active image. Each value starts from its user setting; the
// animation window writes every change back, so the next model, the window and the animation
// export all read the same values. The feature replaces the active tool while it runs.

#include "engine/features/TavFeaturable.h"

class TavAnimationEditorOptions : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavAnimationEditorOptions");
    static inline const QString kFramesPerSecondKey = QStringLiteral("AnimationFramesPerSecond");
    static inline const QString kAutoreverseKey = QStringLiteral("AnimationAutoreverse");
    static inline const QString kOnionSkinEnabledKey = QStringLiteral("OnionSkinEnabled");
    static inline const QString kOnionSkinOpacityKey = QStringLiteral("OnionSkinOpacity");
    static inline const QString kNumberOfOnionSkinFramesKey = QStringLiteral("NumberOfOnionSkinFrames");

    static std::shared_ptr<TavAnimationEditorOptions> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    // The window makes its own popover: no controller of this name is ever created.
    QString controllerName() const override { return QStringLiteral("TLAnimationOptionsTableViewController"); }
    bool usesBigDock() const override { return false; }
    bool keepTool() const override { return false; }

private:
    TavAnimationEditorOptions() = default;
    void buildProperties() override;
};
