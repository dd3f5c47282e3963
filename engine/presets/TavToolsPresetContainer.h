#pragma once
// The least of the tools library that the preset groups need: the tools it holds, the one active
// tool of the application (held weakly) and the tool of a type. Changing the active tool posts
// "TavActiveToolDidChange" (no object) on the default notification centre.

#include "engine/presets/TavPresetContainer.h"

#include <QList>

#include <memory>

class TavPresetTool;

inline const QString TavActiveToolDidChange = QStringLiteral("TavActiveToolDidChange");

class TavToolsPresetContainer : public TavPresetContainer {
public:
    static std::shared_ptr<TavToolsPresetContainer> create();

    const QList<std::shared_ptr<TavPresetTool>>& tools() const { return m_tools; }
    void setTools(const QList<std::shared_ptr<TavPresetTool>>& tools) { m_tools = tools; }
    // The first tool of the type, or null.
    std::shared_ptr<TavPresetTool> toolByType(qint64 type) const;
    std::shared_ptr<TavPresetTool> activeTool() const { return m_activeTool.lock(); }
    // Makes the tool active and posts the notification when it differs from the active one.
    void setActiveTool(const std::shared_ptr<TavPresetTool>& tool);

private:
    TavToolsPresetContainer();

    QList<std::shared_ptr<TavPresetTool>> m_tools;
    std::weak_ptr<TavPresetTool> m_activeTool;
};
