/*
 * Puts a tool's image helper behind the handle interface. Position and visibility calls go down to
 * the helper, and the helper's begin, move and end callbacks come back up to the owner's delegate
 * with this handle as argument. The tool and the delegate are held weakly and locked at each use,
 * so once either is gone the calls that need it do nothing.
 */
#include "engine/tools/TavToolHandle.h"

#include "engine/canvas/TavImageHelper.h"
#include "engine/tools/TavTool.h"

std::shared_ptr<TavHandle> TavToolHandle::addToTool(TavTool& tool, TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate)
{
    auto helper = shape == TavHandleShape::Pivot ? tool.addMovablePivotHelper() : tool.addMovableDotHelper();
    // The constructor is private, so std::make_shared cannot reach it. The handle needs a shared
    // owner before callbacks arrive, because they call shared_from_this().
    std::shared_ptr<TavToolHandle> handle(new TavToolHandle(tool, helper, delegate));
    // The helper holds its delegate weakly: the owner's reference keeps the handle.
    helper->setDelegate(std::weak_ptr<TavImageHelperDelegate>(handle));
    return handle;
}

// The tool must already be owned by a shared_ptr: shared_from_this() throws inside a tool's own
// constructor.
TavToolHandle::TavToolHandle(TavTool& tool, std::shared_ptr<TavImageHelper> helper, std::weak_ptr<TavHandleDelegate> delegate)
    : m_tool(std::static_pointer_cast<TavTool>(tool.shared_from_this())), m_helper(std::move(helper)), m_delegate(std::move(delegate))
{
}

TavPoint TavToolHandle::location() const { return m_helper->locationInDocumentSpace(); }

void TavToolHandle::setLocation(TavPoint location) { m_helper->setLocationInDocumentSpace(location); }

void TavToolHandle::setReceivesAllEvents(bool receives) { m_helper->setReceiveAllEvents(receives); }

void TavToolHandle::setHidden(bool hidden)
{
    if (hidden == m_helper->hidden()) return;
    m_helper->setHidden(hidden);
    if (hidden) m_helper->hide();
    else m_helper->show();
}

void TavToolHandle::remove()
{
    // A drag that is running goes on reporting to the owner, which may replace the handle as
    // the drag begins.
    if (const auto tool = m_tool.lock()) tool->removeHelper(m_helper);
}

void TavToolHandle::beginHelper(const std::shared_ptr<TavImageHelper>&)
{
    if (const auto delegate = m_delegate.lock()) delegate->beginHandle(shared_from_this());
}

void TavToolHandle::moveHelper(const std::shared_ptr<TavImageHelper>&)
{
    if (const auto delegate = m_delegate.lock()) delegate->moveHandle(shared_from_this());
}

void TavToolHandle::endHelper(const std::shared_ptr<TavImageHelper>&)
{
    if (const auto delegate = m_delegate.lock()) delegate->endHandle(shared_from_this());
}
