#pragma once
// The colour-profile sheets: a pop-up of the profile names (item 0 no profile) that starts at the
// document's own profile. The assign sheet shows the picture under the profile chosen, puts the
// document's own look back on Cancel, and on Assign gives the document the chosen name as one undo
// step when it differs from the starting one. The match sheet converts the pixels into the chosen
// profile on Match, as one undo step; until then the picture keeps its look, which is what a match
// keeps. Main thread only.

#include "app/shell/TLFeatureController.h"

class TLPopUpButtonWideBox2;

class TLColorProfileSelectionController : public TLFeatureController {
public:
    explicit TLColorProfileSelectionController(QWidget* parent = nullptr);

    TLPopUpButtonWideBox2* profilePopupButton() const { return m_profilePopupButton; }
    const QString& initialProfile() const { return m_initialProfile; }
    const QString& selectedPofile() const { return m_selectedPofile; }
    void setSelectedPofile(const QString& name) { m_selectedPofile = name; }

    // Selects the first item titled exactly so, and takes the name; else the none item, keeping
    // the name chosen before.
    void selectProfileWithName(const QString& name);
    virtual void profileDidChange();
    void resetClicked() override;

protected:
    void windowDidLoad() override;

private:
    TLPopUpButtonWideBox2* m_profilePopupButton = nullptr;
    QString m_initialProfile;
    QString m_selectedPofile;
};

class TLAssignColorProfileViewController : public TLColorProfileSelectionController {
public:
    static inline const QString kControllerName = QStringLiteral("TLAssignColorProfileViewController");

    explicit TLAssignColorProfileViewController(QWidget* parent = nullptr) : TLColorProfileSelectionController(parent) {}

    void profileDidChange() override;
    void resetClicked() override;
    void cancelClicked() override;
    void applyClicked() override;

protected:
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;

private:
    void preview(const QString& name) const;
};

class TLMatchColorProfileViewController : public TLColorProfileSelectionController {
public:
    static inline const QString kControllerName = QStringLiteral("TLMatchColorProfileViewController");

    explicit TLMatchColorProfileViewController(QWidget* parent = nullptr) : TLColorProfileSelectionController(parent) {}

    void applyClicked() override;

protected:
    void windowDidLoad() override;
    QString windowTitleForFeature() const override;
    QString doneButtonTitle() const override;
};
