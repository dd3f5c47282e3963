#pragma once
// Filters that erase pixels of a layer through the ordinary filter machinery, so that erasing
// gets the selection masking, the undo step and the layer handling of every filter: the clear
// filter empties the selected part (the whole layer when nothing is selected), the cut filter is
// the clear filter under the name "Cut", and the inverted filter empties everything outside the
// selection. They have no window and no parameters of their own, are applied at once and are
// never the filter that the apply-last-filter command repeats.

#include "engine/filters/TavFilterable.h"

class TavClearFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavClearFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return {}; }
    bool useAsLastFilter() const override { return false; }
    // Emptied pixels lose their alpha whatever the layer's locks say.
    bool ignoreLockedAlpha() const override { return true; }
    // Without a selection the layer is empty now: its tiles keep no pixels.
    void finishApply() override;
    const NodePtr& filterNode() const { return m_filterNode; }

protected:
    TavClearFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;

private:
    NodePtr m_filterNode;
};

class TavCutFilter : public TavClearFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavCutFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Cut"); }

protected:
    TavCutFilter() = default;
};

class TavClearInvertedFilter : public TavClearFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavClearInvertedFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Clear Inverted"); }
    bool invertSelection() const override { return true; }

protected:
    TavClearInvertedFilter() = default;
};
