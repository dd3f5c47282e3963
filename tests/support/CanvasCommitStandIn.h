#pragma once
// What the canvas does with a requested commit ("TavStrokeDidDraw" with "blit"): it keeps it
// until its next display, or until the image asks for it before letting the drawable go, then
// brings the graph up to date and runs the active drawable's blit. Installed on an image and a
// document centre for the life of the object.

#include "engine/image/TavImage3.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "platform/TavNotificationCenter.h"

#include <memory>
#include <utility>

class CanvasCommitStandIn : public TavImagePendingStrokeDelegate {
public:
    static std::shared_ptr<CanvasCommitStandIn> install(const std::shared_ptr<TavImage3>& image,
                                                        const std::shared_ptr<TavNotificationCenter>& center)
    {
        auto made = std::shared_ptr<CanvasCommitStandIn>(new CanvasCommitStandIn(image, center));
        image->setPendingStrokeDelegate(made);
        center->addObserverSelectorNameObject(
            TavObjectRef(made->m_token), [raw = made.get()](const TavNotification& n) { raw->pending |= n.objectDictionary().value("blit").toBool(); },
            QStringLiteral("TavStrokeDidDraw"));
        return made;
    }
    ~CanvasCommitStandIn() override { m_center->removeObserver(TavObjectRef(m_token)); }

    void commitPendingStroke() override
    {
        if (!std::exchange(pending, false)) return;
        m_image->updateGraphIfNecessary();
        TavToolStrokeHost::create()->activeDrawableDoBlit();
    }
    bool pending = false;

private:
    CanvasCommitStandIn(std::shared_ptr<TavImage3> image, std::shared_ptr<TavNotificationCenter> center)
        : m_image(std::move(image)), m_center(std::move(center))
    {
    }
    std::shared_ptr<TavImage3> m_image;
    std::shared_ptr<TavNotificationCenter> m_center;
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
