#pragma once
// What the document's effect commands ask of the layer-effects library: its private clipboard of
// effect stacks and the default stack that the effect editor starts a fresh layer with. The
// library lives on the presets floor and installs itself here; without one nothing is copied and
// nothing can be pasted. Main thread only.

#include <memory>

class TavEffects;

class TavImageEffectsLibrary {
public:
    virtual ~TavImageEffectsLibrary() = default;

    // The clipboard keeps its own copy of the stack, replacing what it held.
    virtual void copyEffectsToClipboard(const TavEffects& effects) = 0;
    virtual bool clipboardContainsItems() const = 0;
    // The first stack on the clipboard; null when it is empty. The clipboard keeps it: callers copy.
    virtual std::shared_ptr<TavEffects> firstClipboardEffects() const = 0;
    // A copy of the stack becomes the library's default.
    virtual void useEffectsAsDefault(const TavEffects& effects) = 0;

    // The installed library, or null.
    static const std::shared_ptr<TavImageEffectsLibrary>& shared() { return s_shared; }
    static void setShared(std::shared_ptr<TavImageEffectsLibrary> library) { s_shared = std::move(library); }

private:
    static inline std::shared_ptr<TavImageEffectsLibrary> s_shared;
};
