#pragma once
// The Image Size and Canvas Size sheets. Image Size keeps its unit in the settings whenever it
// changes and, with proportional scaling on, keeps the picture's own proportions: the other side
// follows from the starting size, never from the values being edited. Canvas Size remembers its
// unit when applied, and its extension colour is editable only while it is used. Main thread only.

#include "app/shell/TLSizeFeatureController.h"

class TLColorButtonBox;
class TLPopUpButtonWideBox2;

class TLResizeImageController : public TLSizeFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLResizeImageController");

    explicit TLResizeImageController(QWidget* parent = nullptr);

    TLPopUpButtonWideBox2* unitsPopup() const { return m_unitsPopup; }
    void resetClicked() override;
    void applyClicked() override;

protected:
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;
    void windowDidLoad() override;
    void propertyValueChanged(const std::shared_ptr<TavProperty>& property) override;

private:
    // Sets one side from the other at the starting proportions.
    void followSide(const QString& changed, const QString& other);

    TLPopUpButtonWideBox2* m_unitsPopup = nullptr;
    bool m_updatingWidthOrHeight = false;
};

class TLResizeCanvasController : public TLSizeFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLResizeCanvasController");

    explicit TLResizeCanvasController(QWidget* parent = nullptr);

    TLColorButtonBox* extensionColorBox() const { return m_extensionColorBox; }
    void updateExtensionColorBox();
    void resetClicked() override;
    void applyClicked() override;

protected:
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;
    void windowDidLoad() override;
    void propertyValueChanged(const std::shared_ptr<TavProperty>& property) override;

private:
    TLColorButtonBox* m_extensionColorBox = nullptr;
};
