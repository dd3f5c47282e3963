#pragma once
// The guide layout sheet: the kind selector shows the fields of one kind (columns, rows or
// margins), all enabled only while a new layout is made. Every edited layout value goes into the
// document's guides model at once, which keeps them for the next sheet; the drag-from-rulers switch
// goes into the settings at once. Cancel commits a field being typed into, then puts the guides
// model's settings back as they were at the start. Main thread only.

#include "app/shell/TLFeatureController.h"

#include <array>

class TavNotification;
class TavProperties;
class TavProperty;
class TLButton;
class TLCheckBoxWideBox;
class TLControlBox;
class TLSegmentBox;
class TLTextFieldStepperBox;

class TLGuidelinesController : public TLFeatureController {
public:
    static inline const QString kControllerName = QStringLiteral("TLGuidelinesController");

    explicit TLGuidelinesController(QWidget* parent = nullptr);
    ~TLGuidelinesController() override;

    // Columns: number and gutter; rows: number and gutter; margins: top, left, bottom, right.
    TLTextFieldStepperBox* columnNumberTextField() const { return m_fields[0]; }
    TLTextFieldStepperBox* columnGutterFieldTextField() const { return m_fields[1]; }
    TLTextFieldStepperBox* rowNumberTextField() const { return m_fields[2]; }
    TLTextFieldStepperBox* rowGutterFieldTextField() const { return m_fields[3]; }
    TLTextFieldStepperBox* topMarginNumberTextField() const { return m_fields[4]; }
    TLTextFieldStepperBox* leftMarginNumberTextField() const { return m_fields[5]; }
    TLTextFieldStepperBox* bottomMarginNumberTextField() const { return m_fields[6]; }
    TLTextFieldStepperBox* rightMarginNumberTextField() const { return m_fields[7]; }
    TLCheckBoxWideBox* clearExistingGuidesCheckbox() const { return m_clearExistingGuides; }
    TLSegmentBox* guideManagerTypeSegmentBox() const { return m_managerType; }
    TLButton* removeAllGuidesButton() const { return m_removeAllGuides; }

    // Shows the fields of the kind; every layout control enabled only with "newLayout" on.
    void updateTextFieldsVisibilityForManagerType(int kind);
    void removeAllGuidesButtonDidTap();
    void applyClicked() override;
    void cancelClicked() override;

protected:
    QString doneButtonTitle() const override;
    void windowDidLoad() override;

private:
    void propertyValueChanged(const TavNotification& notification);
    std::shared_ptr<TavProperties> documentProperties() const;

    std::array<TLTextFieldStepperBox*, 8> m_fields{};
    TLCheckBoxWideBox* m_clearExistingGuides = nullptr;
    TLSegmentBox* m_managerType = nullptr;
    TLButton* m_removeAllGuides = nullptr;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
