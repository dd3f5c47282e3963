#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "util/TavExifDictionary.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct ResolutionDocuments : TavDocumentControllerInterface {
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
};

} // namespace

TEST(TavActiveImageResolution, ExportMetadataCarriesTheActiveDocumentsResolution)
{
    // The -1 below depends on no controller being installed, so one left over from another test
    // stops this test here.
    ASSERT_EQ(TavDocumentControllerInterface::sharedDocumentController(), nullptr);
    EXPECT_EQ(exif::imageDPIForActiveImage(), -1);

    auto documents = std::make_shared<ResolutionDocuments>();
    documents->image = TavImage3::createWithSize({10, 10});
    TavDocumentControllerInterface::setSharedDocumentController(documents);
    EXPECT_EQ(exif::imageDPIForActiveImage(), 72);  // a new document's resolution

    documents->image->properties()->setFloatForKey(300, "resolution");
    EXPECT_EQ(exif::imageDPIForActiveImage(), 300);
    EXPECT_EQ(exif::validateDictionaryWithExifData({}).value("DPIWidth"), 300);

    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    // Pending events run while the local variable still keeps the image alive.
    QCoreApplication::processEvents();
}
