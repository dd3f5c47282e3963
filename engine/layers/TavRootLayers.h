#pragma once
// The root of a document's layer tree (type "root", written but never read by type): a group
// without effects and without a merge node of its own. It records which format and application
// versions a document was written with, owns the display node at the end of the processing
// graph, rebuilds the whole graph from the tree on request, and extends geometry changes and
// full undo capture to the display.

#include "engine/layers/TavGroupMerger.h"
#include "util/TLVersion.h"

class TavDisplay;
class TavSelectable;

class TavRootLayers : public TavGroupMerger {
public:
    // A new uninitialised root; use the create functions of TavMerger.
    static Ptr newEmpty();
    // A root read from the root dictionary of a document.
    static std::shared_ptr<TavRootLayers> createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image);

    QString type() const override { return QStringLiteral("root"); }
    bool hasEffects() const override { return false; }
    bool hasMergeNode() const override { return false; }
    Ptr makeEmpty() const override { return newEmpty(); }

    const TLVersion& documentFormatVersion() const { return m_documentFormatVersion; }
    const TLVersion& applicationVersion() const { return m_applicationVersion; }
    const std::shared_ptr<TavDisplay>& display() const { return m_display; }

    // Writes the running application's versions (and takes them as the root's own).
    QVariantMap dictionaryValue() override;

    // Rebuilds the processing graph from the tree: disconnectNodes, then connectNodes.
    void reconnectNodes();
    void disconnectNodes() override;
    void connectNodes() override;
    // Empties the connected list of every group in the tree, then recomputes them from the root.
    void updateConnectedMergers() const;
    // Layers marked when they were attached are wholly dirtied.
    void dirtyAfterReconnect();
    void updateParametersIfNecessary() override;

    // Geometry: the display first, then the layers.
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution) override;
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void offsetBy(TavPoint offset) override;
    void cropToRect(const TavRect& rect) override;
    void addFullUndo() override;
    void cleanup() override;

protected:
    TavRootLayers() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image) override;

private:
    void makeDisplay(const ImagePtr& image);
    std::shared_ptr<TavSelectable> selectable() const;
    void takeRunningVersions();

    TLVersion m_documentFormatVersion;
    TLVersion m_applicationVersion;
    std::shared_ptr<TavDisplay> m_display;
};
