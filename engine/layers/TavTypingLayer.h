#pragma once
// What the document's typing session asks of a text layer: its text, committing what was typed,
// folding the typing offset into its transform and redrawing from its typing state. The text
// layers live on a higher floor and answer this; the one that can be typed into also installs
// the maker the document adds new text layers with. Main thread only.

#include "engine/layers/TavMerger.h"
#include "platform/TavGeometry.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class TavTypingLayer {
public:
    virtual ~TavTypingLayer() = default;

    // The plain characters of the layer's text.
    virtual QString string() const = 0;
    // Stores the typed text into the layer with its own undo registration (nested in the
    // caller's step); a text that is empty after trimming white space is not stored.
    virtual void applyTypingWithUndoTitle(const QString& title) = 0;
    // Adds the typing offset to the layer's transform and clears it.
    virtual void updateTransformFromTypingOffset() = 0;
    // Redraws the layer from its typing state and updates the canvas.
    virtual void updateTyping() = 0;

    // Makes a text layer holding the styled text, given in the JSON form text layers save (so
    // that the text's style reaches the layer through this floor), placed at the point; not yet
    // in any tree.
    using Maker = std::function<TavMerger::Ptr(const TavMerger::ImagePtr& image, const QVariantMap& textJSON, TavPoint origin)>;
    static void setMaker(Maker maker) { s_maker = std::move(maker); }
    // Null when no text layer kind is installed.
    static TavMerger::Ptr makeWithImageTextOrigin(const TavMerger::ImagePtr& image, const QVariantMap& textJSON, TavPoint origin)
    {
        return s_maker ? s_maker(image, textJSON, origin) : nullptr;
    }

private:
    static inline Maker s_maker;
};
