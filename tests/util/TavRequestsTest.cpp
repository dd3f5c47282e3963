// Requests to the interface: names, dictionaries carried as the object, empty user info.

#include "util/TavRequests.h"

#include "platform/TavNotificationCenter.h"

#include "tests/support/RequestRecorder.h"

#include <gtest/gtest.h>

namespace {

}  // namespace

TEST(TavRequests, AlertWithUnknownTextsKeepsThem)
{
    // The recorder is set up before the call so that the request is there to be caught; the later
    // tests keep the same order.
    RequestRecorder alerts(TavShowAlertRequest);
    TavShowAlert(QStringLiteral("Not in any table"), QStringLiteral("Also not there."));
    // ASSERT ends the test on a wrong count, because front() on an empty container is undefined.
    ASSERT_EQ(alerts.received.size(), 1u);
    const TavNotification& n = alerts.received.front();
    EXPECT_TRUE(n.objectIsDictionary());
    EXPECT_EQ(n.objectDictionary(), (QVariantMap{{QStringLiteral("title"), QStringLiteral("Not in any table")},
                                                 {QStringLiteral("description"), QStringLiteral("Also not there.")}}));
    EXPECT_TRUE(n.userInfo().isEmpty());
}

TEST(TavRequests, ProgressCarriesItsWork)
{
    RequestRecorder show(TavShowProgressRequest);
    RequestRecorder hide(TavHideProgressRequest);
    int ran = 0;
    // The work captures ran by reference and is run further down in this test, while ran is still
    // alive.
    TavShowProgress(QStringLiteral("Processing..."), QString(), 1, false, [&ran] {
        ++ran;
        TavHideProgress();
    });
    ASSERT_EQ(show.received.size(), 1u);
    const QVariantMap request = show.received.front().objectDictionary();
    EXPECT_EQ(request.value(QStringLiteral("title")), QVariant(QStringLiteral("Processing...")));
    EXPECT_EQ(request.value(QStringLiteral("progressType")).toLongLong(), 1);
    EXPECT_FALSE(request.value(QStringLiteral("animated")).toBool());
    // value() gives an empty function when the entry is absent or of another type, so the next
    // check covers both before the call.
    const auto work = request.value(QStringLiteral("completion")).value<TavProgressCompletion>();
    ASSERT_TRUE(work);
    work();
    // Exactly 1 also shows that showing the progress did not run the work itself; otherwise the
    // count would be 2 here.
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(hide.received.size(), 1u);
    EXPECT_FALSE(hide.received.front().hasObject());
}

TEST(TavRequests, InfoBarShowAndHide)
{
    RequestRecorder bar(TavInfoBarRequest);
    TavShowInfoBar(QStringLiteral("Size: 12 px\nAngle: 3"), true);
    // Showing and hiding arrive at the same recorder, in call order. What tells them apart is the
    // object: a dictionary for show, none for hide.
    TavHideInfoBar();
    ASSERT_EQ(bar.received.size(), 2u);
    EXPECT_EQ(bar.received[0].objectDictionary(),
              (QVariantMap{{QStringLiteral("text"), QStringLiteral("Size: 12 px\nAngle: 3")}, {QStringLiteral("autohide"), true}}));
    EXPECT_FALSE(bar.received[1].hasObject());
}

TEST(TavRequests, BrushPreviewKeepsTheCallersAutohide)
{
    RequestRecorder previews(TavShowBrushPreviewRequest);
    // The dictionary says false and the argument says true; the dictionary wins. The second call
    // has no such entry, so there the argument fills it in.
    TavShowBrushPreview({{QStringLiteral("autohide"), false}, {QStringLiteral("text"), QStringLiteral("Size: 5 px")}}, true);
    TavShowBrushPreview({{QStringLiteral("scale"), 2}}, true);
    ASSERT_EQ(previews.received.size(), 2u);
    EXPECT_EQ(previews.received[0].objectDictionary().value(QStringLiteral("autohide")), QVariant(false));
    EXPECT_EQ(previews.received[0].objectDictionary().value(QStringLiteral("text")), QVariant(QStringLiteral("Size: 5 px")));
    EXPECT_EQ(previews.received[1].objectDictionary().value(QStringLiteral("autohide")), QVariant(true));
}
