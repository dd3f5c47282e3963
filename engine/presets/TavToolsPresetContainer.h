#pragma once
// The least of the tools library: the tools it holds (installed by the tool framework, else
// loaded from the current application group), the one active tool of the application and the
// previous one (held weakly), the tool of a type, and the switches between them. Changing the
// active tool deactivates the old one, activates the new one and posts "TavActiveToolDidChange"
// (no object) on the default notification centre.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QList>

#include <memory>

class TavPresetTool;

inline const QString TavActiveToolDidChange = QStringLiteral("TavActiveToolDidChange");

class TavToolsPresetContainer : public TavLibraryPresetContainer {
public:
    static std::shared_ptr<TavToolsPresetContainer> create();

    const QList<std::shared_ptr<TavPresetTool>>& tools() const { return m_tools; }
    void setTools(const QList<std::shared_ptr<TavPresetTool>>& tools) { m_tools = tools; }
    // The first tool of the type, or null.
    std::shared_ptr<TavPresetTool> toolByType(qint64 type) const;
    std::shared_ptr<TavPresetTool> activeTool() const { return m_activeTool.lock(); }
    std::shared_ptr<TavPresetTool> previousTool() const { return m_previousTool.lock(); }
    // When the tool differs from the active one: deactivates that one, which becomes the previous
    // tool, activates the new one and posts the notification.
    void setActiveTool(const std::shared_ptr<TavPresetTool>& tool);
    // Nothing when the active tool is of the class; otherwise the library's tool of the class (the
    // first tool when none is of it) becomes active when it can be activated.
    void setActiveToolWithClass(const QString& className);
    // Parks the application on the null tool, remembering the active tool's class in
    // "defaultToolClassName"; nothing when the null tool or a tool without icon is active.
    void deactivateAnyTool();
    // Back to the previous tool when it has an icon and is not active; otherwise the paint tool,
    // or the move tool when the paint tool was the previous one.
    void setActiveToolToPrevious();
    // Activates the tool whose class name "defaultToolClassName" holds; a missing name,
    // "TavPencilTool" or a tool without an icon gives the paint tool. Loads the tools first.
    void setDefaultActiveTool();
    // Gives every tool the colour of the current tool: the active tool's when it has one, else the
    // paint tool's. Nothing when neither has a colour.
    void fixColorInAllTools();
    std::shared_ptr<TavPresetTool> eyedropperTool() const { return toolByType(kEyedropperType); }
    std::shared_ptr<TavPresetTool> panTool() const { return toolByType(kPanType); }
    std::shared_ptr<TavPresetTool> zoomTool() const { return toolByType(kZoomType); }

    static constexpr qint64 kMoveType = 1;
    static constexpr qint64 kPaintType = 2;
    static constexpr qint64 kZoomType = 9;
    static constexpr qint64 kPanType = 10;
    static constexpr qint64 kEyedropperType = 18;
    static constexpr qint64 kNullType = 1002;

private:
    TavToolsPresetContainer();
    // The tools of the current application group, unless tools are installed already.
    void loadToolsIfNecessary();
    std::shared_ptr<TavPresetTool> toolWithClassName(const QString& className) const;

    QList<std::shared_ptr<TavPresetTool>> m_tools;
    std::weak_ptr<TavPresetTool> m_activeTool;
    std::weak_ptr<TavPresetTool> m_previousTool;
};
