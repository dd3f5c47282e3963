#pragma once
// The base of every filter: a temporary node over the layer being filtered, holding the filter's
// parameters, with no effects. Filters name themselves (description, also the undo title of an
// apply), apply to a tiled buffer, and answer the document's filter session: a filter with a
// window (controllerName) previews live; applying renders it into the layer as one undo step.

#include "engine/layers/TavFilterOverlay.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavMerger.h"

#include <QList>
#include <QVariantMap>

class TavTiledBuffer;

class TavFilterable : public TavMerger, public TavTiledBufferFilter, public TavFilterOverlay {
public:
    // A filter of the layer.
    template<class T>
    static std::shared_ptr<T> createWithImageMerger(const ImagePtr& image, const Ptr& merger)
    {
        auto node = createWithImage<T>(image);
        static_cast<TavFilterable&>(*node).m_merger = merger;
        return node;
    }

    bool hasEffects() const override { return false; }
    bool isFilterType() const override { return true; }
    Ptr merger() const { return m_merger.lock(); }

    // What the preview shows until the filters build their own graphs: the layer's own
    // full-resolution content, unfiltered.
    std::shared_ptr<TavNode3> mergeInputNode1() override { return nullptr; }
    std::shared_ptr<TavNode3> mergeInputNode2() override;

    // The window's class; none for a filter without a window.
    virtual QString controllerName() const { return {}; }

    // TavFilterOverlay.
    QString filterClassName() const override { return QString::fromStdString(className()); }
    bool hasPreview() const final { return !controllerName().isEmpty(); }
    int applyPopup() const override { return 0; }
    bool useAsLastFilter() const override { return true; }
    bool applying() const final { return m_applying; }
    void addHelpers() override {}
    void applyFilter() override;
    void applyFilterWithCompletionHandler(std::function<void()> handler) override;
    void didResetFilter() override {}

    // The filter table: one row per filter offered in the menus, with "uniqId" (the class name)
    // and "title". Filters add their rows from their own files.
    static bool addDict(const QVariantMap& row);
    static const QList<QVariantMap>& getAllDicts() { return table(); }

protected:
    TavFilterable() = default;

private:
    // Renders the filter over the layer's full-resolution pixels, with a whole-buffer undo copy,
    // as one step titled with the description.
    void applyToLayer();
    static QList<QVariantMap>& table();

    std::weak_ptr<TavMerger> m_merger;
    bool m_applying = false;
};
