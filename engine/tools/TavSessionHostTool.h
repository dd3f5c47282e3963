#pragma once
// What the tools that host an editing session of the active image share: they paint nothing and
// need no brush, colour or drawable; they start their session's side when they activate (the
// transform tools) and close the session in their own way when another tool takes over, before
// the base's deactivation.

#include "engine/layers/TavHandleHost.h"
#include "engine/tools/TavPreviewableToolProtocol.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavEditableAdjustment;
class TavImage3;
class TavMerger;

class TavSessionHostTool : public TavToolKind<TavSessionHostTool, TavTool> {
public:
    static constexpr TavToolAnswers kAnswers{.toolpack = 1, .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = false};

    void activate() final;
    void deactivate() final;
    // Kinds name themselves after the running edit; the library's name of the tool is what its
    // file and its copies keep.
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;

protected:
    TavSessionHostTool() = default;

    // The active document's image; null without one.
    static std::shared_ptr<TavImage3> activeImage();
    // The parameters of an edited object, or none: what the kinds that forward theirs answer.
    static const std::shared_ptr<TavProperties>& propertiesOf(const std::shared_ptr<TavMerger>& edited);

private:
    virtual void openSession(TavImage3&) {}
    // Only while the kind's session still runs.
    virtual void closeSession(TavImage3& image) = 0;
};

// What the adjustment and quick-adjustment tools share: the adjustment whose edit runs names the
// tool and its window, takes the pointer's events, shows its handles and switches its preview.
// Outside an edit the tool is "???" without window, and events and switches do nothing.
class TavAdjustmentHostTool : public TavSessionHostTool, public TavPreviewableToolProtocol, public TavHandleHost {
public:
    QString name() const override;
    QString controllerName() const override;
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    // While the window's preview button is held the effect is hidden; both redraw at once.
    void hidePreview() override;
    void showPreview() override;
    // The edited adjustment's parameters; none outside an edit.
    const std::shared_ptr<TavProperties>& properties() const override;
    // One of the tool's movable helpers.
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate) override;

protected:
    TavAdjustmentHostTool() = default;
    // The adjustment whose parameters the tool answers; null outside an edit.
    virtual std::shared_ptr<TavMerger> propertiesOwner() const = 0;
    // The adjustment whose edit runs; null outside one.
    virtual std::shared_ptr<TavEditableAdjustment> editedAdjustment() const = 0;
};
