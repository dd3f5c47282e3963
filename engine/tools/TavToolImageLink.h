#pragma once
// The active tool as the document sees it: while a tool is active, its link is the image's
// active tool, answering the drawable the tool paints into and getting the tool ready for it.
// The link holds the tool weakly; the tool holds the link for as long as it is active.

#include "engine/image/TavImageActiveTool.h"

#include <memory>

class TavTool;

class TavToolImageLink : public TavImageActiveTool {
public:
    explicit TavToolImageLink(std::weak_ptr<TavTool> tool) : m_tool(std::move(tool)) {}

    int drawableMode() const override;
    QString drawableClass() const override;
    void prepare() override;

private:
    std::weak_ptr<TavTool> m_tool;
};
