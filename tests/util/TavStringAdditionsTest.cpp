#include "util/TavStringAdditions.h"

#include <gtest/gtest.h>

TEST(TavStringAdditions, RemovesTextBetweenPairedTags)
{
    struct Case {
        const char* text;
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"xTyTzTw", "T", "xz"},             // pieces x, y, z, w: the even ones stay
        {"aTbTc", "T", "ac"},
        {"aTb", "T", "a"},                  // an unpaired last tag removes the rest
        {"TaT", "T", ""},
        {"aTTb", "T", "ab"},                // adjacent tags remove nothing else
        {"keep<!-- drop -->this", "<!--", "keep"},
        {"one[x]two[x]three", "[x]", "onethree"},
        {"no tags here", "T", "no tags here"},
        {"", "T", ""},
        {"untouched", "", "untouched"},     // an empty tag splits nothing
        {"CaSe", "s", "CaSe"},              // tags match case-sensitively
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace::stringByRemovingStringBetweenTags(QString::fromUtf8(c.text), QString::fromUtf8(c.tag)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.tag;
    }
}
