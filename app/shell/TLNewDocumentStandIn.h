#pragma once
// The one document the application shows until the document layer opens and creates documents:
// a new picture with a white background layer, its own notification centre and canvas model,
// installed as the active document. This is the one place the document layer replaces.

#include "engine/gpu/TavDocumentControllerInterface.h"

class TavImage3;
class TavNotificationCenter;
class TavCanvas;

class TLNewDocumentStandIn : public TavDocumentControllerInterface {
public:
    // A document of the size, white, installed as the active one.
    static std::shared_ptr<TLNewDocumentStandIn> createWithSize(const TavSize& size);

    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return m_center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return m_canvas; }
    // What the canvas shows of the picture.
    TavRect activeDocumentVisibleRect() const override;

private:
    TLNewDocumentStandIn() = default;

    std::shared_ptr<TavImage3> m_image;
    std::shared_ptr<TavNotificationCenter> m_center;
    std::shared_ptr<TavCanvas> m_canvas;
};
