/*
 * Runs the two profile sheets on a shared base that keeps two names: the profile the document had
 * when the window loaded, and the one now chosen. A choice in the pop-up goes through the virtual
 * profileDidChange(), which turns the selected item's tag back into a profile name; the assign
 * sheet extends it to preview that name at once. Assign and Match both compare the chosen name
 * with the starting one and call their feature only when the two differ. The base class's own
 * button handling runs in either case.
 */
#include "app/shell/TLColorProfileControllers.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavColorProfileFeature.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/storage/ColorProfileUtils.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"

#include <optional>

namespace {
[[maybe_unused]] const bool assignColorProfileControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLAssignColorProfileViewController::kControllerName, [](QWidget* parent) { return std::make_unique<TLAssignColorProfileViewController>(parent); });
[[maybe_unused]] const bool matchColorProfileControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLMatchColorProfileViewController::kControllerName, [](QWidget* parent) { return std::make_unique<TLMatchColorProfileViewController>(parent); });

// Empty both when no image is active and when the image has no profile name.
QString activeProfile()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->colorProfile() : QString();
}

// The pop-up titles are the catalogue's short keys ("sRGB"), the documents hold the profiles'
// names ("sRGB built-in"): items are found by the catalogue number of the name.
std::optional<int> numberOfProfile(const QString& name)
{
    // The comparison is exact and the first match wins. The optional keeps "not in the catalogue"
    // apart from any real number, 0 included.
    for (const QVariant& entry : ColorProfileUtils::supportedColorProfiles()) {
        const QVariantMap profile = entry.toMap();
        if (profile.value(QStringLiteral("name")).toString() == name) return profile.value(QStringLiteral("number")).toInt();
    }
    return std::nullopt;
}

QString nameOfProfile(int number)
{
    for (const QVariant& entry : ColorProfileUtils::supportedColorProfiles()) {
        const QVariantMap profile = entry.toMap();
        if (profile.value(QStringLiteral("number")).toInt() == number) return profile.value(QStringLiteral("name")).toString();
    }
    return {};
}
}  // namespace

TLColorProfileSelectionController::TLColorProfileSelectionController(QWidget* parent) : TLFeatureController(parent)
{
    m_profilePopupButton =
        addRow<TLPopUpButtonWideBox2>(TavColorProfileFeature::kColorProfileKey, menuText("Profile:"));
}

void TLColorProfileSelectionController::windowDidLoad()
{
    // Taken once, before any preview can change the picture; Cancel and the comparisons on
    // applying depend on this name staying the document's own.
    m_initialProfile = activeProfile();
    // The pop-up still writes the chosen number before the sheet hears of the choice.
    TLPopUpButton2* popup = m_profilePopupButton->popupButton();
    // Setting an action replaces the pop-up's own, hence the explicit buttonAction() call.
    // profileDidChange() is virtual, so in the assign sheet this same path also updates the
    // preview.
    popup->setAction([this, popup] {
        popup->buttonAction();
        profileDidChange();
    });
    selectProfileWithName(activeProfile());
}

void TLColorProfileSelectionController::selectProfileWithName(const QString& name)
{
    TLPopUpButton2* popup = m_profilePopupButton->popupButton();
    // Both steps can fail: the name may be missing from the catalogue, or the pop-up may have no
    // item with that number. Either way the first item is shown while the stored name stays as it
    // was.
    if (const std::optional<int> number = numberOfProfile(name); number && popup->selectItemWithTag(*number)) {
        m_selectedPofile = name;
        return;
    }
    popup->selectItemAtIndex(0);
}

void TLColorProfileSelectionController::profileDidChange()
{
    const QAction* item = m_profilePopupButton->popupButton()->selectedItem();
    // With no item selected, or with a tag the catalogue lacks, the chosen name becomes empty.
    m_selectedPofile = item ? nameOfProfile(TLPlatformPopUpButton::tagOfItem(item)) : QString();
}

void TLColorProfileSelectionController::resetClicked()
{
    selectProfileWithName(ColorProfileUtils::srgbProfileName());
    TLFeatureController::resetClicked();
}

// ---- Assign -------------------------------------------------------------------------------------

QString TLAssignColorProfileViewController::doneButtonTitle() const { return menuText("Assign"); }

void TLAssignColorProfileViewController::preview(const QString& name) const
{
    // Does nothing when no feature is set or when it is of another kind.
    if (const auto feature = std::dynamic_pointer_cast<TavAssignColorProfileFeature>(featurable())) feature->previewWithColorProfileWithName(name);
}

void TLAssignColorProfileViewController::profileDidChange()
{
    TLColorProfileSelectionController::profileDidChange();
    preview(selectedPofile());
}

void TLAssignColorProfileViewController::resetClicked()
{
    // The base selects sRGB first, so the preview below reads the updated name.
    TLColorProfileSelectionController::resetClicked();
    preview(selectedPofile());
}

void TLAssignColorProfileViewController::cancelClicked()
{
    // Copied before the base class handles Cancel, so the name to restore doesn't depend on what
    // that handling does to the sheet.
    const QString starting = initialProfile();
    TLColorProfileSelectionController::cancelClicked();
    preview(starting);
}

void TLAssignColorProfileViewController::applyClicked()
{
    const QString chosen = selectedPofile();
    const QString starting = initialProfile();
    // Starting from "sRGB built-in" with an empty choice, the names differ and one is not empty,
    // so the empty name is applied. With both empty, or both "sRGB built-in", nothing is applied.
    if ((!chosen.isEmpty() || !starting.isEmpty()) && chosen != starting) {
        if (const auto feature = std::dynamic_pointer_cast<TavAssignColorProfileFeature>(featurable())) {
            // The starting look goes back first, so the change is applied from the document's own
            // profile and not from the one being previewed.
            feature->previewWithColorProfileWithName(starting);
            feature->applyColorProfileWithName(chosen);
        }
    }
    TLColorProfileSelectionController::applyClicked();
}

QString TLAssignColorProfileViewController::windowTitleForFeature() const { return menuText("Assign Profile"); }

// ---- Match --------------------------------------------------------------------------------------

QString TLMatchColorProfileViewController::doneButtonTitle() const { return menuText("Match"); }

// The base leaves the chosen name empty when it can't find the document's profile, though the
// pop-up shows its first item. Reading the selection back brings the two into line; otherwise
// pressing Match straight away would convert nothing.
void TLMatchColorProfileViewController::windowDidLoad()
{
    TLColorProfileSelectionController::windowDidLoad();
    // A document profile the list lacks opens at the first profile offered: Match converts into
    // what the pop-up shows.
    profileDidChange();
}

void TLMatchColorProfileViewController::applyClicked()
{
    // The pop-up offers no "None" here: there is always a profile to convert into.
    const QString chosen = selectedPofile();
    // Matching to the profile the document started with leaves the pixels alone.
    if (!chosen.isEmpty() && chosen != initialProfile()) {
        if (const auto feature = std::dynamic_pointer_cast<TavMatchColorProfileFeature>(featurable())) feature->matchColorProfileWithName(chosen);
    }
    TLColorProfileSelectionController::applyClicked();
}

QString TLMatchColorProfileViewController::windowTitleForFeature() const { return menuText("Convert to Profile"); }
