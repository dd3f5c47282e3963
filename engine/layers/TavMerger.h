#pragma once
// A node of a document's layer stack, and of every temporary node the document splices into its
// processing graph (drawables, filter and transform previews, features, the display). A node
// carries its identity, its name, its parameters (a property set whose delegate it is), its layer
// effect stack when it has one, the guide and grid settings a user attached to it, and the flags
// that the document and the panels read. It writes and reads its layer dictionary and maps a
// parsed Photoshop layer onto its parameters.
//
// A node belongs to one document (kept weakly, through the interface the layer floor owns) and
// to one parent group (weakly; the parent owns its children). Nodes are made through the create
// functions below; copying is clone(image). Main thread only.

#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TavEffects;
class TavGroupMerger;
class TavMipmapBuffer;
class TavNode3;
class TavOperation2;
class TavProperties;
class TavProperty;

class TavMerger : public TavPropertiesDelegate, public std::enable_shared_from_this<TavMerger> {
public:
    using Ptr = std::shared_ptr<TavMerger>;
    using List = QList<Ptr>;
    using ImagePtr = std::shared_ptr<TavLayerImage>;

    // Notification names (default centre, no object).
    static inline const QString TavLayerTreeDidChange = QStringLiteral("TavLayerTreeDidChange");
    static inline const QString TavSelectedLayerDidChange = QStringLiteral("TavSelectedLayerDidChange");

    // The animation properties of a layer: its visibility in the shown frame (not saved), how
    // many playback ticks it stays as a frame, and whether it shows in every frame.
    static inline const QString kAnimationOpacityKey = QStringLiteral("animationOpacity");
    static inline const QString kAnimationFrameDurationKey = QStringLiteral("animationFrameDuration");
    static inline const QString kAnimationAlwaysVisibleKey = QStringLiteral("animationAlwaysVisible");

    // A new empty node of the image with a new identifier (and a default effect
    // stack when the kind has effects).
    template<class T>
    static std::shared_ptr<T> createWithImage(const ImagePtr& image)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        static_cast<TavMerger&>(*node).initWithImage(image);
        return node;
    }
    // A node from a Photoshop layer entry.
    template<class T>
    static std::shared_ptr<T> createWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
    {
        auto node = std::static_pointer_cast<T>(T::newEmpty());
        static_cast<TavMerger&>(*node).initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
        return node;
    }
    // The same for the kind a type string names; null for an unknown type or an entry the kind
    // refuses.
    static Ptr createWithTypePSDDictionarySrcFormatImage(const QString& type, const QVariantMap& dictionary, int srcFormat,
                                                         const ImagePtr& image);
    // A node read from a layer dictionary, of the class that the entry's "type" names (classFromType); null
    // when the type names no layer kind.
    static Ptr createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image);
    // The class a type string names, as a factory of uninitialised nodes; null for any other
    // string ("root" included).
    using Factory = std::function<Ptr()>;
    static Factory classFromType(const QString& type);
    // Kinds register their type strings from their own files, at static-initialisation time.
    static bool registerType(const QString& type, Factory factory);

    ~TavMerger() override;
    TavMerger(const TavMerger&) = delete;
    TavMerger& operator=(const TavMerger&) = delete;

    // A copy: a node of the same kind in the image, with a new identifier,
    // the parameter values, name, effects (a copy pointing to the copy) and attached settings.
    Ptr clone(const ImagePtr& image) const;
    Ptr clone() const { return clone(image()); }

    // Identity.
    const QString& identifier() const { return m_identifier; }
    const QString& name() const { return m_name; }
    // Posts "TavLayerTreeDidChange" for nodes with effects.
    void setName(const QString& name);
    // Kinds whose graph nodes carry the layer's name rename them here.
    virtual void setNameQuiet(const QString& name) { m_name = name; }
    // An undo step "Rename Layer" and the new name; nothing when the name does not change.
    void renameTo(const QString& name);
    // The type string of the kind; empty for kinds without one.
    virtual QString type() const { return {}; }
    virtual QString description() const;

    ImagePtr image() const { return m_image.lock(); }
    virtual void setImage(const ImagePtr& image);
    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    const std::shared_ptr<TavEffects>& effects() const { return m_effects; }
    void setEffects(const std::shared_ptr<TavEffects>& effects);
    TavGroupMerger* groupMerger() const;
    std::shared_ptr<TavGroupMerger> groupMergerPtr() const;
    void setGroupMerger(const std::shared_ptr<TavGroupMerger>& group);

    // Kind answers.
    virtual bool hasEffects() const;
    virtual bool hasMergeNode() const { return true; }
    virtual bool movable() const { return false; }
    virtual bool rasterizable() const { return false; }
    virtual int transformMethod() const { return 1; }
    virtual bool usePropertiesUndo() const { return false; }
    virtual bool useNormalBlendingInsteadOfPassthrough() const { return false; }
    virtual bool passthroughAdjustmentProcessing() const { return false; }
    // A node kept only to be written back unchanged: it takes no part in the graph.
    virtual bool isPlaceholder() const { return false; }

    // Life cycle and documents.
    virtual void cleanup();
    virtual QVariantMap dictionaryValue();

    // Geometry hooks: the base only marks the node changed.
    virtual void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution);
    virtual void resizeWithScaleInterpolation(TavPoint scale, int interpolation);
    // An image resize of a layer that renders itself at the document's resolution (text): the
    // scale per axis and the resolution the image will have.
    virtual void resizeWithScaleResolution(TavPoint, int) {}
    virtual void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation);
    virtual void offsetBy(TavPoint offset);
    virtual void cropToRect(const TavRect& rect);
    virtual void addFullUndo() {}
    // The layer thumbnail of the layers panel; none for kinds without one.
    virtual QImage thumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background);
    // The animation timeline's picture of a top-level node: the document's render of it, showing
    // the part of the canvas around its content at the thumbnail's aspect. Kept until the node
    // changes for the animation; none while the document renders nothing for it.
    QImage animationThumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background);
    virtual TavRect contentBoundsInDocumentSpace() const { return TavRect::null(); }

    // Layer rectangles.
    std::shared_ptr<TavMipmapBuffer> createContentMipmapBufferWithRectOffsetFormat(const TavRect& rect, TavPoint offset, int format) const;
    static TavRect resizedRectForRectNewSize(const TavRect& rect, TavSize size);
    static TavRect resizedRectForScale(const TavRect& rect, TavPoint scale);
    static TavRect transformedRectForTransform(const TavRect& rect, const TavPerspectiveTransform& transform);
    // The part of the rect a layer buffer may keep on this node's canvas.
    TavRect clampedRectForRect(const TavRect& rect) const;
    static TavRect clampedRectForRectCanvasSizeMaxImageSize(const TavRect& rect, TavSize canvas, double maxImageSize);

    // Change tracking.
    virtual void changed();
    void invalidateParameters() { m_parametersAreInvalid = true; }
    bool parametersAreInvalid() const { return m_parametersAreInvalid; }
    bool changedSinceLastWrite() const { return m_changedSinceLastWrite; }
    void setChangedSinceLastWrite(bool flag) { m_changedSinceLastWrite = flag; }
    bool thumbnailIsInvalid() const { return m_thumbnailIsInvalid; }
    void setThumbnailIsInvalid(bool flag) { m_thumbnailIsInvalid = flag; }
    bool animationThumbnailIsInvalid() const { return m_animationThumbnailIsInvalid; }
    void setAnimationThumbnailIsInvalid(bool flag) { m_animationThumbnailIsInvalid = flag; }
    bool dirtyAllAfterReconnect() const { return m_dirtyAllAfterReconnect; }
    void setDirtyAllAfterReconnect(bool flag) { m_dirtyAllAfterReconnect = flag; }
    bool ignoreFadeAnimation() const { return m_ignoreFadeAnimation; }
    void setIgnoreFadeAnimation(bool flag) { m_ignoreFadeAnimation = flag; }
    float fadeAnimationInvMultiplier() const { return m_fadeAnimationInvMultiplier; }
    void setFadeAnimationInvMultiplier(float value) { m_fadeAnimationInvMultiplier = value; }
    void changedForAnimation();
    // The settings a render of a few layers alone changes, saved before it and put back after it;
    // meaningful only between the two, within one call.
    bool enabledBak() const { return m_enabledBak; }
    void setEnabledBak(bool v) { m_enabledBak = v; }
    bool effectsEnabledBak() const { return m_effectsEnabledBak; }
    void setEffectsEnabledBak(bool v) { m_effectsEnabledBak = v; }
    int64_t blendingBak() const { return m_blendingBak; }
    void setBlendingBak(int64_t v) { m_blendingBak = v; }
    bool pigmentModeBak() const { return m_pigmentModeBak; }
    void setPigmentModeBak(bool v) { m_pigmentModeBak = v; }
    float opacityBak() const { return m_opacityBak; }
    void setOpacityBak(float v) { m_opacityBak = v; }
    float animationOpacityBak() const { return m_animationOpacityBak; }
    void setAnimationOpacityBak(float v) { m_animationOpacityBak = v; }
    int64_t maskingBak() const { return m_maskingBak; }
    void setMaskingBak(int64_t v) { m_maskingBak = v; }
    // Effects drawn from the layer's bounds follow a change of them; none of the effects drawn so
    // far depends on the bounds.
    void invalidateBoundsDependantEffects() {}

    // TavPropertiesDelegate.
    void propertyChanged(const QString& key) override;

    // Selection and visibility (visibility throws for nodes without effects).
    bool isSelected() const;
    void select();
    void deselect();
    bool isEnabled() const;
    bool isReallyVisible() const;
    bool isGroupMergerReallyVisible() const;
    bool isBaseLayerReallyVisible() const;
    bool isConnected() const;

    // Locks.
    void lockTransparency() { setLockForKey(true, kLockTransparency); }
    void lockPosition() { setLockForKey(true, kLockPosition); }
    void lockPixels() { setLockForKey(true, kLockPixels); }
    void unlockTransparency() { setLockForKey(false, kLockTransparency); }
    void unlockPosition() { setLockForKey(false, kLockPosition); }
    void unlockPixels() { setLockForKey(false, kLockPixels); }
    bool canLockTransparency() const { return hasParameter(kLockTransparency); }
    bool canLockPosition() const { return hasParameter(kLockPosition); }
    bool canLockPixels() const { return hasParameter(kLockPixels); }
    bool isTransparencyLocked() const { return isParameterOn(kLockTransparency); }
    bool isPositionLocked() const { return isParameterOn(kLockPosition); }
    bool isPixelsLocked() const { return isParameterOn(kLockPixels); }
    bool isTransparencyLockedInSelfOrParent() const { return isLockedInSelfOrParent(kLockTransparency); }
    bool isPositionLockedInSelfOrParent() const { return isLockedInSelfOrParent(kLockPosition); }
    bool isPixelsLockedInSelfOrParent() const { return isLockedInSelfOrParent(kLockPixels); }

    // Attached guides and grids.
    void enableAttachGuides() { setLockForKey(true, kAttachGuides); }
    void enableAttachGrid() { setLockForKey(true, kAttachGrid); }
    void enableAttachPerspectiveGrid() { setLockForKey(true, kAttachPerspectiveGrid); }
    void disableAttachGuides() { setLockForKey(false, kAttachGuides); }
    void disableAttachGrid() { setLockForKey(false, kAttachGrid); }
    void disableAttachPerspectiveGrid() { setLockForKey(false, kAttachPerspectiveGrid); }
    bool canEnableAttachGuides() const { return hasParameter(kAttachGuides); }
    bool canEnableAttachGrid() const { return hasParameter(kAttachGrid); }
    bool canEnableAttachPerspectiveGrid() const { return hasParameter(kAttachPerspectiveGrid); }
    bool isAttachGuidesEnabled() const { return isParameterOn(kAttachGuides); }
    bool isAttachGridEnabled() const { return isParameterOn(kAttachGrid); }
    bool isAttachPerspectiveGridEnabled() const { return isParameterOn(kAttachPerspectiveGrid); }
    const std::optional<QVariantMap>& autosetGuidesDict() const { return m_autosetGuidesDict; }
    const std::optional<QVariantMap>& autosetGridDict() const { return m_autosetGridDict; }
    const std::optional<QVariantMap>& autosetPerspectiveGridDict() const { return m_autosetPerspectiveGridDict; }
    void setAutosetGuidesDict(std::optional<QVariantMap> d) { m_autosetGuidesDict = std::move(d); }
    void setAutosetGridDict(std::optional<QVariantMap> d) { m_autosetGridDict = std::move(d); }
    void setAutosetPerspectiveGridDict(std::optional<QVariantMap> d) { m_autosetPerspectiveGridDict = std::move(d); }

    // Effects.
    bool hasAnyEffectEnabled() const;
    bool areEffectsEnabled() const;
    void enableEffects();
    void disableEffects();
    void enableEffectsQuiet();
    void disableEffectsQuiet();
    bool isPigmentMode() const;

    // Quiet setters: neither the delegate nor any observer hears of them.
    void setBlendingQuiet(int blending);
    void setPigmentModeQuiet(bool pigmentMode);
    void setOpacityQuiet(float opacity);
    void setAnimationOpacityQuiet(float opacity);

    // Masks.
    bool isMask() const;
    bool isClippingMask() const;
    bool isMaskOrClippingMask() const { return isMask() || isClippingMask(); }
    bool isMaskOverClippingMask() const;
    bool isMaskOverMask() const;
    // Clear painted on this layer lays black instead of erasing: a mask not over another mask.
    bool clearLaysBlack() const { return isMask() && !isMaskOverMask(); }
    bool hasMask() const;
    bool isReference() const;

    // Kind tests (kind-of: subclasses included).
    bool isGroupMergerType() const;
    bool isLayersGroupType() const;
    bool isRootLayersType() const;
    bool isLayerType() const;
    bool isContentType() const;
    bool isLoadContentType() const;
    virtual bool isTextType() const { return false; }
    virtual bool isDrawableContentType() const { return false; }
    virtual bool isDrawableOrAuxDrawableContentType() const { return false; }
    virtual bool isSelectableType() const { return false; }
    virtual bool isAdjustmentType() const { return false; }
    virtual bool isFilterType() const { return false; }

    // Tree.
    int indexInGroup() const;
    // Ancestor groups, nearest first, without the root.
    QList<std::shared_ptr<TavGroupMerger>> allAscendants() const;
    std::shared_ptr<TavGroupMerger> topGroupMerger() const;
    Ptr rootMerger();
    int childLevel() const;
    void expandAllParentGroups();

    // Animation.
    float animationOpacity() const;
    bool supportsAlwaysVisibleFlag() const;

    // Undo.
    void addEffectsValuesFullUndo();
    void updateEffectsPropertiesWith(const QVariantMap& values);
    static const QStringList& propertiesIgnoredUndoKeys();
    static const QStringList& propertiesForMultiLayerChange();

    // ---- Merge wiring ------------------------------------------------------------------------
    // The merge node mixes what lies below the layer (input 1) with the layer as its effect stack
    // prepares it (input 2); inside a true pass-through group the group merge node builds the
    // group's own content the same way without what lies below the group. Masks and clipping
    // masks form side chains that feed their base layer's effect stack.
    using OperationFactory = std::shared_ptr<TavOperation2> (*)();

    // The merge node with the operation its inputs call for; null when the layer needs none.
    // Throws "This merger does not have mergeNode: " for kinds without merge nodes.
    std::shared_ptr<TavNode3> mergeNode();
    // The group merge node, made whenever asked.
    std::shared_ptr<TavNode3> groupMergeNode();
    // The operation class each of the two nodes must have, as the factory of that class.
    virtual OperationFactory mergeNodeOperation();
    virtual OperationFactory groupMergeNodeOperation();
    // Inputs. The lower ones are cached from their first request until the next disconnectNodes.
    virtual std::shared_ptr<TavNode3> mergeInputNode1();
    virtual std::shared_ptr<TavNode3> mergeInputNode2();
    std::shared_ptr<TavNode3> groupMergeInputNode1();
    virtual std::shared_ptr<TavNode3> groupMergeInputNode2();
    // The layer's own content without effects.
    virtual std::shared_ptr<TavNode3> realContentNode();
    virtual bool needsMergeNode() const;
    virtual bool needsGroupMergeNode() const;

    // Wiring and unwiring the layer's part of the graph; connectNodes runs once per rebuild.
    virtual void connectNodes();
    virtual void disconnectNodes();
    bool nodesConnected() const { return m_nodesConnected; }
    bool hasConnectedMask() const;
    bool hasConnectedClippingMask() const;
    std::shared_ptr<TavNode3> lastConnectedMaskMergeNode() const;

    // What the effect stack wires the layer from: what lies below the layer, what lies below it
    // inside its pass-through group, its content (merged with its clipping masks) and the end of
    // its mask chain; whether it prepares the output of each merge node.
    virtual std::shared_ptr<TavNode3> effectsBackgroundNode() { return mergeInputNode1(); }
    virtual std::shared_ptr<TavNode3> effectsGroupBackgroundNode() { return groupMergeInputNode1(); }
    virtual std::shared_ptr<TavNode3> effectsContentNode();
    virtual std::shared_ptr<TavNode3> effectsMaskNode();
    bool effectsMustPrepareOutputNode() const { return needsMergeNode(); }
    bool effectsMustPrepareGroupOutputNode() const { return needsGroupMergeNode(); }

    // Pushes the operation parameters when a change invalidated them.
    virtual void updateParametersIfNecessary();
    virtual void updateOperationsParameters();
    // The opacity the layer merges with, faded during its activation flash.
    virtual float mergeNodeOpacity() const;
    // Marks the layer's merge nodes and its content wholly dirty.
    void dirtyNodes();

    // The application reports whether its animation window is open: while it is, every layer
    // merges with its animation opacity as well.
    static void setAnimationWindowOpen(bool open);
    static bool isAnimationWindowOpen();

    // Layers panel: blend mode (or "Pigment") and opacity when they are not the plain ones.
    QString infoString() const;

    // A new uninitialised node of the kind of this object (for clone).
    virtual Ptr makeEmpty() const = 0;

protected:
    static inline const QString kLockTransparency = QStringLiteral("lockTransparency");
    static inline const QString kLockPosition = QStringLiteral("lockPosition");
    static inline const QString kLockPixels = QStringLiteral("lockPixels");
    static inline const QString kAttachGuides = QStringLiteral("attachGuides");
    static inline const QString kAttachGrid = QStringLiteral("attachGrid");
    static inline const QString kAttachPerspectiveGrid = QStringLiteral("attachPerspectiveGrid");

    TavMerger() = default;

    // The initialisers, run once on a node made by newEmpty.
    virtual void initWithImage(const ImagePtr& image);
    virtual void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image);
    virtual void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image);
    // Whether the Photoshop initialiser found its entry unusable, so that no node is made of it.
    virtual bool refusedPSDEntry() const { return false; }
    // Copies what clone keeps from the source (the node was made with initWithImage).
    virtual void copyFrom(const TavMerger& source, const ImagePtr& image);
    virtual void buildProperties();

    // Adds a parameter to the set: title from the table "Layers", conversion factor, the rest as
    // a new property has it.
    std::shared_ptr<TavProperty> addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                                    float conversionFactor);
    bool hasParameter(const QString& key) const;
    bool isParameterOn(const QString& key) const;
    void setLockForKey(bool on, const QString& key);
    void withQuietProperties(const std::function<void()>& fn);
    static QString newIdentifier();
    // This node as a mutable shared pointer (the tree's lookups take one).
    Ptr self() const { return std::const_pointer_cast<TavMerger>(shared_from_this()); }
    // The class name, for the texts of programming errors.
    std::string className() const;
    // Makes the node in slot when missing (named after the layer) and gives it an operation of
    // the class when it has another one.
    std::shared_ptr<TavNode3> preparedNode(std::shared_ptr<TavNode3>& slot, const QString& suffix, OperationFactory operation);

private:
    void commonInit();
    bool isLockedInSelfOrParent(const QString& key) const;
    // Steps 7 and 8 of a parameter change: dirtying, rebuilding and the redraw.
    void reactToChangeOfKey(const QString& key, bool applyingMultiLayerChange);
    // The canvas redraw a parameter change asks for.
    void redrawAfterChangeOfKey(const QString& key, bool applyingMultiLayerChange);
    void assignIdentifierFromDictionary(const QVariantMap& dictionary, const ImagePtr& image);
    // The parent composites as a true pass-through group (its children also build its content
    // through their group merge nodes).
    bool parentIsTruePassThrough() const;
    // The fill's blend mode; 0 without effects.
    int fillBlending() const;
    std::shared_ptr<TavNode3> computeMergeInputNode1() const;
    std::shared_ptr<TavNode3> computeGroupMergeInputNode1() const;
    // The lower input of a clipping mask: the nearest clipping mask below it in its run (its
    // merge node, or group merge node), else its base's own content.
    std::shared_ptr<TavNode3> clippingMaskInput1(bool group) const;
    void throwWithoutMergeNode() const;

    bool m_parametersAreInvalid = true;
    bool m_dirtyAllAfterReconnect = false;
    bool m_ignoreFadeAnimation = false;
    bool m_changedSinceLastWrite = false;
    bool m_thumbnailIsInvalid = false;
    bool m_animationThumbnailIsInvalid = true;
    QImage m_animationThumbnail;
    float m_fadeAnimationInvMultiplier = 0;
    bool m_enabledBak = true;
    bool m_effectsEnabledBak = true;
    int64_t m_blendingBak = 1;
    bool m_pigmentModeBak = false;
    float m_opacityBak = 1;
    float m_animationOpacityBak = 1;
    int64_t m_maskingBak = 1;
    std::weak_ptr<TavLayerImage> m_image;
    QString m_name;
    QString m_identifier;
    std::shared_ptr<TavProperties> m_properties;
    std::shared_ptr<TavEffects> m_effects;
    std::optional<QVariantMap> m_autosetGridDict;
    std::optional<QVariantMap> m_autosetGuidesDict;
    std::optional<QVariantMap> m_autosetPerspectiveGridDict;
    std::weak_ptr<TavGroupMerger> m_groupMerger;

    // Merge wiring.
    std::shared_ptr<TavNode3> m_mergeNode;
    std::shared_ptr<TavNode3> m_groupMergeNode;
    std::optional<std::shared_ptr<TavNode3>> m_cachedMergeInputNode1;
    std::optional<std::shared_ptr<TavNode3>> m_cachedGroupMergeInputNode1;
    bool m_nodesConnected = false;
};
