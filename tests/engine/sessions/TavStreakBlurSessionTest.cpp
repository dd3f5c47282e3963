// The centre handle of a radial blur started on the document: the filter tool shows it as one of
// its helpers, typed centres move it, and it goes with the session.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/canvas/TavImageHelper.h"
#include "engine/filters/blur/TavRadialBlurFilter.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperties.h"

class StreakBlurSessionTest : public SessionTest {};

TEST_F(StreakBlurSessionTest, TheFilterToolShowsTheRadialCentreAsAHelperReceivingEveryPress)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavRadialBlurFilter::kClassName, true);
    ASSERT_EQ(activeTool(), filterTool);
    ASSERT_EQ(filterTool->helpersArr().size(), 1);
    const auto helper = filterTool->helpersArr().first();
    EXPECT_EQ(helper->locationInDocumentSpace(), TavPoint(32, 32));
    EXPECT_TRUE(helper->receiveAllEvents());
    filterTool->properties()->setFloatForKey(12, QStringLiteral("centerX"));
    EXPECT_EQ(helper->locationInDocumentSpace(), TavPoint(12, 32));
    image->sessions().cancelFilter();
    EXPECT_TRUE(filterTool->helpersArr().isEmpty());
}
