#pragma once
// What the selection commands ask of the tools, which live on higher floors: the free transform
// tool that transforms the selection and the shape-selection tools' editing helpers kept in undo
// steps. The tools floor installs its library when its code is loaded; without one the commands
// that need a tool do nothing.
// Main thread only.

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavImageSelectTools {
public:
    virtual ~TavImageSelectTools() = default;

    // The free transform tool set to transform the selection only (with perspective when
    // asked; otherwise its perspective switch stays as it is), then made the active tool.
    virtual void activateFreeTransformToolForSelection(bool allowPerspective) = 0;
    // Whether the active tool is the free transform tool.
    virtual bool isFreeTransformToolActive() const = 0;
    // One-shot operations on the free transform tool's matrix.
    virtual void rotate(double radians) = 0;
    virtual void flipHorizontal() = 0;
    virtual void flipVertical() = 0;
    // The tool active before the current one becomes active again.
    virtual void setActiveToolToPrevious() = 0;

    // A shape-selection tool's editing helpers before and after its last change; nothing while
    // another tool is active or it has none.
    virtual std::optional<QVariantMap> oldEditingHelpersDictionary() const { return std::nullopt; }
    virtual std::optional<QVariantMap> editingHelpersDictionary() const { return std::nullopt; }
    virtual void setEditingHelpersFromDictionary(const QVariantMap&) {}
    virtual void removeEditingHelpersIfExist() {}

    static std::shared_ptr<TavImageSelectTools> installed() { return s_installed.lock(); }
    static void install(const std::shared_ptr<TavImageSelectTools>& tools) { s_installed = tools; }

private:
    static inline std::weak_ptr<TavImageSelectTools> s_installed;
};
