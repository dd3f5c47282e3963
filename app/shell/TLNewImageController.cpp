#include "app/shell/TLNewImageController.h"

#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TavNewImage.h"
#include "app/shell/TLDialogButtons.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <QFormLayout>
#include <QSpinBox>

namespace newimagewindow {
namespace {
[[maybe_unused]] const bool tlNewImageControllerRegistered = TLWindowControllerRegistry::registerControllerName(
    TLNewImageController::kControllerName, [](QWidget* parent) { return std::make_unique<TLNewImageController>(parent); });

const QString kWidthKey = QStringLiteral("width");
const QString kHeightKey = QStringLiteral("height");
constexpr int kLargestSide = 30000;
}  // namespace
}  // namespace newimagewindow

TLNewImageController::TLNewImageController(QWidget* parent) : QDialog(parent), m_newImage(TavNewImage::create())
{
    using namespace newimagewindow;
    setWindowTitle(TavLocalization::tr("Menu", "New Image"));
    auto* form = new QFormLayout(this);
    const auto sideField = [this, form](const QString& key, const char* title) {
        auto* field = new QSpinBox(this);
        field->setRange(1, kLargestSide);
        field->setValue(m_newImage->properties()->integerForKey(key));
        connect(field, &QSpinBox::valueChanged, this, [this, key](int value) { m_newImage->properties()->setFloatForKey(float(value), key); });
        form->addRow(TavLocalization::tr("Menu", title), field);
        return field;
    };
    m_width = sideField(kWidthKey, "Width");
    m_height = sideField(kHeightKey, "Height");
    form->addRow(dialog_buttons::makeCancelAndConfirm(*this, TavLocalization::tr("Menu", "Create"), [this] { reject(); },
                                                      [this] { createClicked(); }));
}

TLNewImageController::~TLNewImageController() = default;

void TLNewImageController::createClicked()
{
    TLDocumentController::sharedDocumentController()->openUntitledDocumentAndDisplayError(m_newImage->dictFromPropertiesSizeInPixels(true), true);
    accept();
}
