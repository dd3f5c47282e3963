// The format choices of the export dialogs (idle and busy, what reaches the dialog, the two
// backgrounds), the option model of the document export, and the size texts of exported files.

#include "tests/support/TemporarySettings.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TLExportButtonViewDelegate.h"
#include "ui/dialogs/TLSpinningProgressIndicator.h"
#include "ui/dialogs/TavExportImage.h"
#include "ui/dialogs/TavExportLayersImage.h"

#include <QLocale>
#include <span>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the export dialog and keeps each button the view reports, in order and with
// repeats. A test can therefore check both how many clicks came through and which button they
// named.
class ClickRecorder : public TLExportButtonViewDelegate {
public:
    void buttonClicked(QPushButton* button) override { clicked.append(button); }
    QList<QPushButton*> clicked;
};

// The background's grey level where neither the button nor the indicator covers it.
int backgroundLevel(TLExportButtonView& view)
{
    // Renders the view into an image. The sample is taken half way across and one pixel below the
    // top edge. For a pure grey pixel qGray returns the grey level itself, so the result compares
    // directly with 0 to 255.
    const QImage shot = view.grab().toImage();
    return qGray(shot.pixel(shot.width() / 2, 1));
}

TEST(ExportButtonViewTest, ClicksReachTheDelegateOnlyWhileIdle)
{
    TLExportButtonView view(QStringLiteral("PNG"), 100);
    ClickRecorder dialog;
    view.button()->click();  // no delegate yet: nothing to tell
    view.setDelegate(&dialog);
    EXPECT_EQ(TLExportButtonView::tagOf(*view.button()), 100);

    view.showProgressIndicator();
    view.button()->click();
    EXPECT_TRUE(dialog.clicked.isEmpty()) << "a busy choice ignores clicks";

    view.hideProgressIndicator();
    view.button()->click();
    // Exactly one entry: the click made before there was a delegate and the one made while busy
    // are dropped, not delivered later.
    EXPECT_EQ(dialog.clicked, QList<QPushButton*>{view.button()});
}

TEST(ExportButtonViewTest, BusyShowsTheSpinningIndicatorOverTheLightBackground)
{
    TLExportButtonView view(QStringLiteral("JPEG"), 101);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // 0.35 × 255 is 89.25. The tolerance of 1 covers rounding.
    EXPECT_NEAR(backgroundLevel(view), 89, 1) << "idle: white 0.35";
    EXPECT_FALSE(view.selected());

    view.showProgressIndicator();
    EXPECT_TRUE(view.selected() && view.isProgress());
    EXPECT_TRUE(view.button()->isHidden());
    EXPECT_TRUE(view.progressIndicator()->isVisible());
    // 0.8 × 255 is 204, far enough from 89 to tell the two backgrounds apart.
    EXPECT_NEAR(backgroundLevel(view), 204, 1) << "busy: white 0.8";
    // The indicator turns while the event loop runs.
    const int spoke = view.progressIndicator()->leadingSpoke();
    // Waits with the event loop running until the spoke differs from the one read before, so no
    // particular speed or direction is assumed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.progressIndicator()->leadingSpoke() != spoke; }));

    view.hideProgressIndicator();
    EXPECT_FALSE(view.selected() || view.isProgress());
    EXPECT_TRUE(view.button()->isVisible());
    // Being hidden is not enough: the animation has to stop as well.
    EXPECT_FALSE(view.progressIndicator()->isVisible() || view.progressIndicator()->isAnimating());
    EXPECT_NEAR(backgroundLevel(view), 89, 1);
}

TEST(ExportButtonViewTest, TheSelectedLookIsKeptOnTheButton)
{
    QPushButton button;
    // The state is read from a plain button that no view has touched, and one without a stored
    // state counts as not selected.
    EXPECT_FALSE(TLExportButtonView::isButtonSelected(button));
    TLExportButtonView::setButtonSelected(button, true);
    EXPECT_TRUE(TLExportButtonView::isButtonSelected(button));
    TLExportButtonView::setButtonSelected(button, false);
    EXPECT_FALSE(TLExportButtonView::isButtonSelected(button));
}

TEST(ExportImageTest, QualityStartsAtTheSettingAndIsWrittenBackOnRelease)
{
    TemporarySettings settings;
    TLSettings::registerDefaults();
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingExportCompressionQualityKey), 0.9f) << "registered default";
    // Differs from the registered 0.9, so a model that starts at 0.6 must have read the setting.
    TLSettings::setFloatForKey(0.6f, TLSettingExportCompressionQualityKey);
    {
        // The inner scope holds the only reference the test has to the model. Leaving it releases
        // the model, and that is when the quality is written back.
        const auto model = TavExportImage::create();
        const auto quality = model->properties()->propertyForKey(TavExportImage::kCompressionQualityKey);
        ASSERT_TRUE(quality);
        EXPECT_FLOAT_EQ(quality->value(), 0.6f);
        EXPECT_EQ(quality->title(), "Jpeg Quality");
        EXPECT_FLOAT_EQ(quality->conversionFactor(), 100);
        EXPECT_EQ(quality->displayUnit(), TavUnitPercent);
        const auto tiff = model->properties()->propertyForKey(TavExportImage::kTiffQualityKey);
        ASSERT_TRUE(tiff);
        EXPECT_EQ(tiff->title(), "Quality");
        EXPECT_TRUE(model->isTiffCompressed());
        // The new value lives in the model's properties only, so the setting must still read 0.6
        // on the next line.
        model->properties()->setFloatForKey(0.35f, TavExportImage::kCompressionQualityKey);
        EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingExportCompressionQualityKey), 0.6f) << "only on release";
    }
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingExportCompressionQualityKey), 0.35f);
}

// Both export models' property tables: what the export dialogs show and step through.
TEST(ExportImageTest, TheModelsHoldTheirPropertyTables)
{
    TemporarySettings settings;
    TLSettings::registerDefaults();
    // Set apart from the JPEG quality's 0.9, so the PDF row can only match if the model reads the
    // PDF setting.
    TLSettings::setFloatForKey(0.7f, TLSettingPDFExportCompressionQualityKey);
    struct Row {
        const char* key;
        const char* title;
        float minimum, maximum, factor, value, increment;
        bool percent;
    };
    // For the first row, a stored 0.9 with a factor of 100 is shown as 90 percent, and a step of
    // 0.01 is one percent. The titles are compared letter for letter.
    const Row documentRows[] = {
        {"exportCompressionQuality", "Jpeg Quality", 0, 1, 100, 0.9f, 0.01f, true},
        {"TiffQuality", "Quality", 0, 1, 1, 1, 1, false},
    };
    const Row layerRows[] = {
        {"JPGExportCompressionQuality", "Jpeg Quality", 0, 1, 100, 0.9f, 0.01f, true},
        {"PDFExportCompressionQuality", "PDF Quality", 0, 1, 100, 0.7f, 0.01f, true},
        {"framesPerSecond", "Fames Per Second", 1, 60, 1, 15, 1, false},
        {"webResolution", "Web Resolution", 0, 1, 1, 0, TavProperty::property()->incrementStep(), false},
    };
    const auto documentModel = TavExportImage::create();
    const auto layersModel = TavExportLayersImage::create();
    // The spans only refer to the two row arrays, which stay alive for the whole test.
    const std::pair<std::shared_ptr<TavProperties>, std::span<const Row>> tables[] = {{documentModel->properties(), documentRows},
                                                                                        {layersModel->properties(), layerRows}};
    for (const auto& [properties, rows] : tables) {
        // Together with the lookup of each row's key, the equal count shows that the model has no
        // further properties.
        EXPECT_EQ(properties->allKeys().size(), qsizetype(rows.size()));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.key);
            const auto property = properties->propertyForKey(QString::fromLatin1(row.key));
            ASSERT_TRUE(property);
            EXPECT_EQ(property->title(), QString::fromLatin1(row.title));
            EXPECT_FLOAT_EQ(property->minimumValue(), row.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), row.maximum);
            EXPECT_FLOAT_EQ(property->conversionFactor(), row.factor);
            EXPECT_FLOAT_EQ(property->value(), row.value);
            EXPECT_FLOAT_EQ(property->incrementStep(), row.increment);
            // A percent row needs both units to be percent. For the other rows it is enough that
            // one of them is not.
            EXPECT_EQ(property->displayUnit() == TavUnitPercent && property->defaultUnit() == TavUnitPercent, row.percent);
            ASSERT_TRUE(property->unitProcessor());
            EXPECT_EQ(property->unitProcessor()->type(), 0);
        }
    }
}

TEST(ByteCountTest, SizesAreDecimalWithOneDecimal)
{
    // A default-constructed QLocale takes on the current default, which is kept here to be put
    // back at the end.
    const QLocale previous;
    // Fixes the decimal separator to a point, whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(byte_count::fileSizeText(999), "999 bytes");
    // Units step by 1000: 345678 bytes are 345.678 kB, rounded to 345.7. Below 1000 the plain
    // number of bytes is shown, without a decimal.
    EXPECT_EQ(byte_count::fileSizeText(345678), "345.7 kB");
    EXPECT_EQ(byte_count::fileSizeText(1234567), "1.2 MB");
    // The default locale applies to the whole process. The checks above are EXPECTs, so a failed
    // one still gets here.
    QLocale::setDefault(previous);
}

}  // namespace
