#pragma once
// The grid and perspective grid settings sheets: rows bound by key to the document's values and
// colours, which their features edit. The grid commits a field being typed into before Apply and
// Cancel; the perspective grid's handles are on the canvas. Main thread only.

#include "app/shell/TLFeatureController.h"

class TLGridController : public TLFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLGridController");

    explicit TLGridController(QWidget* parent = nullptr);

    void applyClicked() override;
    void cancelClicked() override;

protected:
    QString doneButtonTitle() const override;
};

class TLPerspectiveGridController : public TLFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLPerspectiveGridController");

    explicit TLPerspectiveGridController(QWidget* parent = nullptr);

protected:
    QString doneButtonTitle() const override;
};
