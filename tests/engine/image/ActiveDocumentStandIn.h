#pragma once
// The document controller's answers for tests: one image with its own notification centre.

#include "engine/image/TavImage3.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavNotificationCenter.h"

#include <memory>

struct ActiveDocumentStandIn : TavDocumentControllerInterface {
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};
