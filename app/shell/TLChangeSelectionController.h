#pragma once
// The dialogs of the selection modify commands (expand, contract, smooth, border, feather): the
// radius, and in the second form also "Keep Smoothness". The feature chooses the form by its
// controller name; the confirm button carries the feature's name ("Expand", "Feather"…).
// Main thread only.

#include "app/shell/TLFeatureController.h"

class TLChangeSelectionController : public TLFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLChangeSelectionController");

    explicit TLChangeSelectionController(QWidget* parent = nullptr);

protected:
    QString doneButtonTitle() const override;
};

class TLChangeSelectionController2 : public TLChangeSelectionController {
public:
    static inline const QString kControllerName = QStringLiteral("TLChangeSelectionController2");

    explicit TLChangeSelectionController2(QWidget* parent = nullptr);
};
