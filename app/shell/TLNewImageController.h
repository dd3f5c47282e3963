#pragma once
// The new-document sheet: a size preset, the width and height in any unit, the resolution, the
// background and the colour profile of the document to be made, bound to the new-image model.
// A preset fills the sizes and their unit; typing a size or a resolution afterwards makes the
// preset custom. The current-document and clipboard presets are offered only when there is such a
// picture. Create makes the document and, when that worked, remembers its size, resolution and
// background for the next sheet; the unit is remembered either way. Main thread only.

#include "app/shell/TLSizeFeatureController.h"

class TavNewImage;
class TLPopUpButtonWideBox2;

class TLNewImageController : public TLSizeFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLNewImageController");

    explicit TLNewImageController(QWidget* parent = nullptr);

    const std::shared_ptr<TavNewImage>& newImage() const { return m_newImage; }
    TLPopUpButtonWideBox2* presetsBox() const { return m_presetsBox; }

    void validatePresets();
    void resetClicked() override;
    void applyClicked() override;

protected:
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;
    void windowDidLoad() override;
    std::shared_ptr<TavProperties> editedProperties() const override;
    void propertyValueChanged(const std::shared_ptr<TavProperty>& property) override;

private:
    void configureFromProperties();
    void createNewImage();
    void setPresetCustom();

    std::shared_ptr<TavNewImage> m_newImage;
    TLPopUpButtonWideBox2* m_presetsBox = nullptr;
    bool m_updatingFromPreset = false;
};
