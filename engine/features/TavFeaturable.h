#pragma once
// The base of the document features (resize canvas, resize image, palette, colour profiles, the
// helper settings): a short, dialog-driven edit of one image. A feature owns a property set that
// its dialog binds to and edits; Done runs process, Cancel cancel, the reset button reset. The
// base keeps the tool switch (keepTool NO), adds no handles and does nothing on cancel, process or
// cleanup; reset puts every value and object slot of the set back to its default.
//
// A feature is a separate object holding its set, not a layer node: it never enters the layer
// tree or the processing graph, so its changes never post the tree's notifications.
//
// Features that edit the document's own settings answer the image's property set from
// properties(): what they build is added there (and replaces what an earlier start added, at
// the defaults again). Their own set still exists, unused.

#include "engine/features/TavImageHelperDelegate.h"
#include "engine/image/TavImageFeature.h"
#include "engine/properties/TavPropertiesDelegate.h"

#include <memory>

class TavPresetTool;
class TavProperties;

class TavFeaturable : public TavImageFeature,
                      public TavPropertiesDelegate,
                      public TavImageHelperDelegate,
                      public std::enable_shared_from_this<TavFeaturable> {
public:
    static inline const QString kClassName = QStringLiteral("TavFeaturable");
    static inline const QString kIosKeyboardUnitKey = QStringLiteral("iosKeyboardUnit");
    static std::shared_ptr<TavFeaturable> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    // Every feature names its dialog; the base throws "controllerName: in <class>".
    QString controllerName() const override;
    // The undo title of the features that commit document settings; kNoFeatureName for others.
    static inline const QString kNoFeatureName = QStringLiteral("???");
    virtual QString featureName() const { return kNoFeatureName; }
    // The name followed by " Featurable".
    QString description() const { return name() + QStringLiteral(" Featurable"); }
    virtual bool usesBigDock() const { return false; }
    bool hasEffects() const { return false; }

    // The set the dialog binds to: the feature's own unless a feature answers the image's.
    virtual std::shared_ptr<TavProperties> properties() const { return m_properties; }
    // Resets every value and object slot of properties() to its default, with notifications.
    void reset() override;
    // A feature's changes reach nobody but its dialog.
    void propertyChanged(const QString& key) override { (void)key; }

    std::shared_ptr<TavImage3> image() const { return m_image.lock(); }

    // On-canvas handles: the active tool (the feature tool while a feature runs) hosts them and
    // the feature hears their drags. None when the tool hosts no handles.
    std::shared_ptr<TavPresetTool> tool() const;
    std::shared_ptr<TavImageHelper> addMovableDotHelper();
    std::shared_ptr<TavImageHelper> addMovablePivotHelper();
    void beginHelper(const std::shared_ptr<TavImageHelper>& helper) override { (void)helper; }
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override { (void)helper; }
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override { (void)helper; }

protected:
    TavFeaturable() = default;
    // Takes the image, makes the feature's own set (the feature its delegate) and builds.
    void initWithImage(const std::shared_ptr<TavImage3>& image);
    // Adds "iosKeyboardUnit" to properties(); kinds call it first, then add their own.
    virtual void buildProperties();
    // "width" and "height" (1 up to the largest image, the document's size, lengths stored in
    // pixels and typed in any unit) and "units", for the resize features.
    void addImageSizeProperties();

private:
    std::weak_ptr<TavImage3> m_image;
    std::shared_ptr<TavProperties> m_properties;
};
