#pragma once
// What the document's editing sessions ask of the tools library and of the tools that keep the
// last filter. The tools live on higher floors: the tools floor installs its library here when
// its code is loaded. Without one (programs without tools) no tool changes and there is no last
// filter. Main thread only.

#include <QString>
#include <QVariantMap>

#include <memory>

// The filter tool (type 13): it hosts filter sessions and keeps the last filter for the run of
// the application.
class TavImageFilterTool {
public:
    virtual ~TavImageFilterTool() = default;

    // The class name of the last filter applied through a session, or the elastify tool's after
    // an elastify; empty before.
    virtual QString lastFilterClass() const = 0;
    virtual void setLastFilterClass(const QString& className) = 0;
    // The last filter's title as the menu key: "ApplyLastFilter" localized without one.
    virtual QString lastFilterName() const = 0;
    virtual bool canApplyLastFilter() const = 0;
    // The running filter's parameters are remembered for the next filter of its class.
    virtual void rememberFilterSettings() = 0;
    virtual bool applyingLast() const = 0;
    virtual void setApplyingLast(bool applyingLast) = 0;
    // The running filter's parameters go back to their defaults, with change notifications.
    virtual void resetFilterSettings() = 0;
};

// The elastify tool (type 35) as far as its commit and the last filter need it: its stored
// vector field, whether it shows the untransformed picture, and its repeat flag.
class TavImageElastifyTool {
public:
    virtual ~TavImageElastifyTool() = default;

    virtual QString className() const = 0;
    virtual void storeVectors() = 0;
    virtual void restoreVectors() = 0;
    virtual void clearStoredVectors() = 0;
    // A stored field of the current grid size exists.
    virtual bool canRestoreVectors() const = 0;
    // A commit is ignored while the tool shows the picture untransformed.
    virtual bool isOriginalShown() const = 0;
    virtual void setApplyingLast(bool applyingLast) = 0;
};

// The free transform tool (type 12) as far as the transform commit and the layer transform
// commands need it.
class TavImageFreeTransformTool {
public:
    virtual ~TavImageFreeTransformTool() = default;

    virtual QString className() const = 0;
    // A commit is ignored while the tool shows the picture untransformed.
    virtual bool isOriginalShown() const = 0;
    // What the commands that start the tool set before making it active: the matrix and bounds of
    // a layer edited through its own transform ("transform", "bounds"; empty otherwise), whether
    // perspective modes are offered, and whether only the selection mask is transformed.
    virtual void setActivateData(const QVariantMap& data) = 0;
    virtual void setPerspectiveTransformAllowed(bool allowed) = 0;
    virtual void setTransformSelectionOnly(bool selectionOnly) = 0;
    // The open frame turned (radians, clockwise on the screen) or mirrored about its pivot.
    virtual void rotate(double radians) = 0;
    virtual void flipHorizontal() = 0;
    virtual void flipVertical() = 0;
    // The "interpolation" option (1 nearest … 5), changed without notifications or undo.
    virtual int interpolation() const = 0;
    virtual void setInterpolationQuiet(int interpolation) = 0;
};

class TavImageSessionTools {
public:
    virtual ~TavImageSessionTools() = default;

    // Nothing when the active tool is of the class; otherwise the library's tool of that class
    // becomes active (the previous one is deactivated, which closes its session).
    virtual void setActiveToolWithClass(const QString& className) = 0;
    virtual void setActiveToolToPrevious() = 0;
    // The active tool's class name; empty without one.
    virtual QString activeToolClassName() const = 0;
    // The library's tools of type 13, 35 and 12; null when it holds none.
    virtual std::shared_ptr<TavImageFilterTool> filterTool() const = 0;
    virtual std::shared_ptr<TavImageElastifyTool> elastifyTool() const = 0;
    virtual std::shared_ptr<TavImageFreeTransformTool> freeTransformTool() const = 0;

    // The installed library's free transform tool when it is the active tool; null otherwise.
    static std::shared_ptr<TavImageFreeTransformTool> activeFreeTransformTool()
    {
        const auto tool = s_shared ? s_shared->freeTransformTool() : nullptr;
        return tool && s_shared->activeToolClassName() == tool->className() ? tool : nullptr;
    }

    // The installed library, or null.
    static const std::shared_ptr<TavImageSessionTools>& shared() { return s_shared; }
    static void setShared(std::shared_ptr<TavImageSessionTools> tools) { s_shared = std::move(tools); }

private:
    static inline std::shared_ptr<TavImageSessionTools> s_shared;
};
