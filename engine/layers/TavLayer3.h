#pragma once
// The raster layer (type "layer"): a content layer with effects whose transparency and pixels
// can be locked.

#include "engine/layers/TavLoadContentMerger.h"

class TavLayer3 : public TavLoadContentMerger {
public:
    // A new uninitialised raster layer; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("layer"); }
    bool hasEffects() const override { return true; }
    Ptr makeEmpty() const override { return newEmpty(); }
    // "<name> Layer rect: {{x, y}, {w, h}} oper:<class of the content operation>".
    QString description() const override;
    // A rename is no parameter change of the layer; becoming selected sets the mark below.
    void propertyChanged(const QString& key) override;

    // Set whenever the layer becomes selected: its buffer may have grown while it was being
    // edited, so the image trims it once another layer becomes active, and clears the mark.
    bool wasSelectedButNotTrimmed() const { return m_wasSelectedButNotTrimmed; }
    void setWasSelectedButNotTrimmed(bool mark) { m_wasSelectedButNotTrimmed = mark; }

protected:
    TavLayer3() = default;
    void buildProperties() override;

private:
    bool m_wasSelectedButNotTrimmed = false;
};
