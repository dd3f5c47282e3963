#include "engine/tools/TavToolImageLink.h"

#include "engine/tools/TavTool.h"

namespace {
constexpr int kNoDrawable = 1;
}  // namespace

int TavToolImageLink::drawableMode() const
{
    const auto tool = m_tool.lock();
    return tool ? tool->drawableMode() : kNoDrawable;
}

QString TavToolImageLink::drawableClass() const
{
    const auto tool = m_tool.lock();
    return tool ? tool->drawableClass() : QString();
}

void TavToolImageLink::prepare()
{
    if (const auto tool = m_tool.lock()) tool->prepare();
}
