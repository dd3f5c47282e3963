#pragma once
// Filters that erase pixels of a layer with the document's selection as the weight: the clear
// filter removes the selected part (everything when nothing is selected), the cut filter is the
// clear filter under the name "Cut", and the inverted filter removes everything outside the
// selection. They have no window and no parameters of their own and are applied at once.

#include "engine/filters/TavFilterable.h"

class TavStorage2;

class TavClearFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavClearFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    // The undo title.
    virtual QString name() const;
    QString description() const override { return name(); }
    bool useAsLastFilter() const override { return false; }
    bool ignoreLockedAlpha() const { return true; }
    virtual bool invertSelection() const { return false; }
    // Weights every pixel of the buffer by the selection (or its inverse); without a selection
    // the buffer is cleared whole and its tiles hold no pixels.
    void applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer) override;

protected:
    TavClearFilter() = default;

private:
    // Scales every 8-bit channel of the pixels by the mask value, or by its complement.
    void weightPixelsByMask(TavStorage2& pixels, const TavStorage2& mask) const;
};

class TavCutFilter : public TavClearFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavCutFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString name() const override;

protected:
    TavCutFilter() = default;
};

class TavClearInvertedFilter : public TavClearFilter {
public:
    static inline const QString kClassName = QStringLiteral("TavClearInvertedFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString name() const override;
    bool invertSelection() const override { return true; }

protected:
    TavClearInvertedFilter() = default;
};
