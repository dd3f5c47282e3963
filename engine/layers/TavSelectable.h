#pragma once
// The selection mask of a document (type "selection"): a raster content layer of one 8-bit
// channel over the canvas, kept outside the layer tree. Its view mode says how the canvas shows
// the selection; this build shows it through no view node of its own.

#include "engine/layers/TavLoadContentMerger.h"

class TavSelectable : public TavLoadContentMerger {
public:
    // A new uninitialised selection mask; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("selection"); }
    bool hasEffects() const override { return false; }
    bool isSelectableType() const override { return true; }
    bool canBeTrimmed() const override { return true; }
    Ptr makeEmpty() const override { return newEmpty(); }
    void cleanup() override;

    std::shared_ptr<TavNode3> contentNode() const override { return m_contentNode; }
    int viewMode() const { return m_viewMode; }
    void setViewModeQuiet(int mode) { m_viewMode = mode; }

protected:
    TavSelectable() = default;
    void initWithImage(const ImagePtr& image) override;

private:
    std::shared_ptr<TavNode3> m_contentNode;
    int m_viewMode = 0;
};
