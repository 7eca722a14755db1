/*
 * Mostly table-driven checks of the static helpers in ViewControllerUtilities: rounding and
 * printing amounts, styling and finding parts of a text, building a label and an activity
 * indicator, choosing a top offset by screen, and delaying work. The helpers that build a view
 * return it unattached, leaving it to the caller to add it. Tests that depend on shared state,
 * namely the main screen or the clock behind the main queue, first create the driver or virtual
 * time that controls it.
 */
#include "checkout/kit/ViewControllerUtilities.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using platform::Json;
using Utilities = ViewControllerUtilities;

namespace {

TEST(RoundOff, TwoDecimalsHalvesAwayFromZeroInDoubleArithmetic)
{
    struct Case {
        double x;
        double expected;
    };
    // The odd ones out come from binary doubles. 2.675 * 100 comes to 267.5 and rounds up to 2.68,
    // while 1.005 * 100 comes to just under 100.5 and rounds down to 1.0. From 131072 on, a 32-bit
    // float moves in steps of 1/64, so 131072.37 would turn into 131072.375 and round to .38.
    const Case cases[] = {
        { 0.125, 0.13 }, { -0.125, -0.13 }, { 2.675, 2.68 }, { 1.005, 1.0 }, { 12.345, 12.35 }, { 99.995, 100.0 },
        { 0.005, 0.01 }, { 150000.505, 150000.51 }, // large amounts keep their cents (no 32-bit float)
        { 131072.37, 131072.37 }, { 0, 0 },
    };
    for (const auto& item : cases)
        EXPECT_DOUBLE_EQ(Utilities::roundOff(item.x), item.expected) << item.x;
}

TEST(ConvertInToString, TextAsItIsWholeNumbersWithoutFractionOthersEmpty)
{
    struct Case {
        Json value;
        const char* expected;
    };
    // Text passes through untouched, so "12.50" keeps its trailing zero, while numbers get no
    // padding: 99.5 stays "99.5". Null, missing, containers and booleans give an empty string,
    // which callers cannot tell from empty text.
    const Case cases[] = {
        { Json(100.0), "100" }, { Json(950), "950" }, { Json(99.5), "99.5" }, { Json(950.5), "950.5" },
        { Json(-12.0), "-12" }, { Json(0.1), "0.1" }, { Json("12.50"), "12.50" }, { Json(""), "" },
        { Json(nullptr), "" }, { Json::missing(), "" }, { Json::emptyArray(), "" }, { Json::emptyObject(), "" },
        { Json(true), "" },
    };
    for (const auto& item : cases)
        EXPECT_EQ(Utilities::convertInToString(item.value), item.expected) << item.value.compact();
}

class AttributedTextTest : public ::testing::Test {
protected:
    using Attributes = platform::AttributedString::Attributes;
    // The two styles differ in both colour and font, so a run that mixed them would match neither.
    platform::Color red = platform::Color::red();
    platform::Color blue = platform::Color::blue();
    platform::Font bold = platform::Font::boldSystemFont(15);
    platform::Font small = platform::Font::systemFont(12);

    platform::AttributedString make(const char* first, const char* second, const char* normal) const
    {
        return Utilities::setAttributedStringWithColor(first, second, normal, red, blue, bold, small);
    }
};

TEST_F(AttributedTextTest, StylesTheFirstOccurrenceOfEachPartSecondWinning)
{
    const Attributes plain;
    const Attributes firstStyle { red, bold };
    const Attributes secondStyle { blue, small };
    struct Case {
        const char* first;
        const char* second;
        const char* normal;
        std::vector<platform::AttributedString::Run> runs;
    };
    // Runs are location and length, and together they cover the whole text. In "Save 10" the part
    // "Save 1" covers 0 to 6 and "e 10" covers 3 to 7; the second style takes the overlap, leaving
    // the first with 0 to 3. In the first row the later "10" stays plain, as only the first
    // occurrence is styled.
    const Case cases[] = {
        { "Save", "10", "Save 10 now 10", { { { 0, 4 }, firstStyle }, { { 4, 1 }, plain }, { { 5, 2 }, secondStyle }, { { 7, 7 }, plain } } },
        { "10", "10", "Save 10", { { { 0, 5 }, plain }, { { 5, 2 }, secondStyle } } },
        { "absent", "10", "Save 10", { { { 0, 5 }, plain }, { { 5, 2 }, secondStyle } } },
        { "", "Save", "Save 10", { { { 0, 4 }, secondStyle }, { { 4, 3 }, plain } } },
        { "Save 1", "e 10", "Save 10", { { { 0, 3 }, firstStyle }, { { 3, 4 }, secondStyle } } },
        { "save", "x", "Save 10", { { { 0, 7 }, plain } } }, // case-sensitive
        // The rupee sign is one UTF-16 unit (three bytes): ranges count units.
        { "\u20B9100", "off", "Get \u20B9100 off", { { { 0, 4 }, plain }, { { 4, 4 }, firstStyle }, { { 8, 1 }, plain }, { { 9, 3 }, secondStyle } } },
    };
    for (const auto& item : cases) {
        const auto text = make(item.first, item.second, item.normal);
        EXPECT_EQ(text.string(), item.normal);
        EXPECT_EQ(text.runs(), item.runs) << item.first << " / " << item.second;
    }
}

TEST(GetRangeOfSubString, CountsUtf16UnitsAndFindsNothingForEmptyOrAbsent)
{
    EXPECT_EQ(Utilities::getRangeOfSubString("10", "\u20B9 10"), (platform::TextRange { 2, 2 }));
    // The emoji lies outside the basic plane and takes two UTF-16 units, so b starts at 2.
    // Counting code points would give 1, counting UTF-8 bytes 4.
    EXPECT_EQ(Utilities::getRangeOfSubString("b", "\U0001F600b"), (platform::TextRange { 2, 1 }));
    // An empty search text gives no range, not an empty range at 0.
    EXPECT_FALSE(Utilities::getRangeOfSubString("", "abc"));
    EXPECT_FALSE(Utilities::getRangeOfSubString("d", "abc"));
}

TEST(NoRecordsLabel, CentredOnTheViewNotAdded)
{
    // The 64-point offset tells frame from bounds. The centre is taken from the frame: y is 64 +
    // 300 - 20 = 344, where the bounds would give 280; x is 187.5 - 150 = 37.5.
    auto view = std::make_shared<platform::View>(platform::Rect(0, 64, 375, 600));
    const auto label = Utilities::noRecordsLabel("No cards are available", *view);
    EXPECT_EQ(label->frame(), platform::Rect(37.5, 344, 300, 40));
    EXPECT_EQ(label->text(), "No cards are available");
    EXPECT_EQ(label->textAlignment(), platform::TextAlignment::center);
    EXPECT_EQ(label->textColor(), platform::Color::black());
    EXPECT_EQ(label->font(), platform::Font::systemFont(18));
    EXPECT_EQ(label->superview(), nullptr);
}

TEST(GetYPointByDeviceType, FollowsTheNativeScreenHeightOnPhones)
{
    platform::testing::ScreenDriver driver; // restores the main screen afterwards
    struct Case {
        platform::Size size;
        double scale;
        platform::UserInterfaceIdiom idiom;
        double expected;
    };
    using platform::UserInterfaceIdiom;
    // The key is height in points times scale, so equal point sizes can differ: 896 * 2 = 1792
    // gives 30, but 896 * 3 = 2688 gives 20. The last row has the same pixels as the first, yet a
    // pad gets the default of 20.
    const Case cases[] = {
        { { 375, 812 }, 3, UserInterfaceIdiom::phone, 44 }, // 2436 pixels
        { { 414, 896 }, 2, UserInterfaceIdiom::phone, 30 }, // 1792
        { { 414, 896 }, 3, UserInterfaceIdiom::phone, 20 }, // 2688: 20, not 44
        { { 375, 667 }, 2, UserInterfaceIdiom::phone, 20 }, // 1334
        { { 320, 568 }, 2, UserInterfaceIdiom::phone, 20 }, // 1136
        { { 390, 844 }, 3, UserInterfaceIdiom::phone, 20 }, // 2532: not in the table
        { { 375, 812 }, 3, UserInterfaceIdiom::pad, 20 },
    };
    for (const auto& item : cases) {
        platform::Screen::main().setSize(item.size, item.scale);
        platform::Screen::main().setUserInterfaceIdiom(item.idiom);
        EXPECT_EQ(Utilities::getYPointByDeviceType(), item.expected) << item.size.height * item.scale;
    }
}

TEST(DelayWithSeconds, RunsOnceOnTheMainQueueAfterTheDelayNeverInline)
{
    platform::testing::VirtualTime time;
    // Zero is tested as well because even then the work must be queued, not run inside the call.
    for (const double seconds : { 1.5, 0.0 }) {
        int runs = 0;
        Utilities::delayWithSeconds(seconds, [&] { ++runs; });
        EXPECT_EQ(runs, 0) << seconds;
        if (seconds > 0) {
            // Stops just short of the deadline, at 1.49 of 1.5 seconds, to catch work that runs
            // early; the next step covers the rest.
            time->advance(seconds - 0.01);
            EXPECT_EQ(runs, 0);
            time->advance(0.01);
        } else {
            // With no delay there is no time to pass, so draining the queue is enough.
            time->runUntilIdle();
        }
        EXPECT_EQ(runs, 1) << seconds;
        // Ten more seconds would expose a repeating timer.
        time->advance(10);
        EXPECT_EQ(runs, 1) << seconds;
    }
}

} // namespace

namespace {

TEST(ShowActivityIndicatory, AGrey40PointIndicatorCentredOnTheViewNeitherAddedNorStarted)
{
    auto view = std::make_shared<platform::View>(platform::Rect(0, 64, 375, 600));
    const auto indicator = Utilities::showActivityIndicatory(*view);
    // Centred on the view's frame, offset included: x is 187.5 - 20 = 167.5 and y is 364 - 20 =
    // 344.
    EXPECT_EQ(indicator->frame(), platform::Rect(167.5, 344, 40, 40));
    EXPECT_EQ(indicator->style(), platform::ActivityIndicatorStyle::gray);
    // Since it hides while stopped, a caller who adds the indicator but does not start it will see
    // nothing.
    EXPECT_TRUE(indicator->hidesWhenStopped());
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_EQ(indicator->superview(), nullptr);
}

} // namespace
