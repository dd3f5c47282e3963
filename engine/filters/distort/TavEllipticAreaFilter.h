#pragma once
// What the twirl, pinch and circle waves filters share: an elliptic area about "centerX" and
// "centerY" (document pixels), sized by the reference box, the bounding box of the selected pixels
// or else the canvas, times "scale"; "proportional" keeps the box's aspect, else the area is a
// circle on its shorter side. A pivot handle on the canvas shows the centre and receives every
// press, so a press anywhere takes the centre there and a drag moves it; a centre typed in the
// window, or put back by a reset, moves the handle. The centre always starts in the middle of the
// current reference box, whatever the property set remembered.

#include "engine/filters/TavFilterable.h"

class TavEllipticAreaFilter : public TavFilterable {
public:
    static inline const QString kCenterX = QStringLiteral("centerX");
    static inline const QString kCenterY = QStringLiteral("centerY");

    int applyPopup() const override { return 2; }
    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void propertyChanged(const QString& key) override;
    void updateOperationsParameters() override;
    void cleanup() override;

    // Stores the point as the centre through the property set, which keeps it on the canvas.
    void moveCenterToLocation(TavPoint location);
    TavPoint center() const;
    // The selection's bounding box when something is selected, else the canvas.
    TavRect referenceBox() const;

protected:
    // prefix names the kernel's centre, width and height parameters ("<prefix>Center" …).
    explicit TavEllipticAreaFilter(const char* prefix) : m_prefix(prefix) {}
    // The centre, after the member's rows.
    void addPropertiesAfterRows() override;

private:
    TavSize canvasSize() const;

    QLatin1StringView m_prefix;
    std::shared_ptr<TavHandle> m_centerHandle;
};
