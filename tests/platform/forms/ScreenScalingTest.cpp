/*
 * Checks the two halves of screen scaling separately. A real form with two buttons is resized by
 * the ratio of measured to designed text height, while the choice of a scale that fits is pure
 * arithmetic on a window size, a requested scale and a screen size, so it needs no form.
 */
#include "platform/controls/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenScaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(FormScaling, ADesignWhoseZeroMeasuresOtherwiseIsScaledByTheRatioButPicturesKeepTheirPixels)
{
    TForm form(nullptr);
    form.SetClientWidth(600);
    form.SetClientHeight(400);
    // Measured on this machine, so the ratio is exactly one half whatever font is installed.
    const int measured = MeasureTextHeight(form.Font());
    // A design made where a "0" measured twice this screen's height shrinks to half.
    form.SetTextHeight(2 * measured);
    auto* button = new TButton(&form);
    button->SetBounds(100, 50, 80, 30);
    button->SetParent(&form);
    button->Font().SetHeight(-22);
    auto* follower = new TButton(&form);
    follower->SetParent(&form);
    ScaleFormToScreen(form);
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ((std::vector<int>{button->Left(), button->Top(), button->Width(), button->Height()}),
        (std::vector<int>{50, 25, 40, 15}));
    EXPECT_EQ(button->Font().Height(), -11);
    // A button that never set its own font must still follow the form's afterwards.
    EXPECT_TRUE(follower->ParentFont());

    // Measured as designed: nothing changes.
    ScaleFormToScreen(form);
    // Halving again would give 150, so the first call must leave the form counting as fitted.
    EXPECT_EQ(form.ClientWidth(), 300);
}

} // namespace

namespace {

// The designed window, 658 x 394, on screens given in device pixels.
TEST(FormScaling, AScaleBeyondTheScreenGivesWayToTheLargestQuarterAtWhichTheWindowFits)
{
    const QSize window(658, 394);
    // A request stands while the window stays within twice the screen: 3 * 658 = 1974 of 2048.
    // Beyond that it drops to the largest quarter that fits once, 1024 / 658 = 1.55, so 1.5, but
    // not below 1.
    struct Case {
        const char* what;
        double asked;
        QSize screen;
        double wanted;
    } cases[] = {
        {"at 1", 1, {1024, 768}, 1},
        {"at 2 on a screen twice the size", 2, {2048, 1536}, 2},
        {"at 3 on a screen it fills twice over, not more", 3, {1024, 768}, 3},
        {"at 52 (Xft.dpi 5000)", 5000.0 / 96, {1024, 768}, 1.5},
        {"at a million", 1e6, {1024, 768}, 1.5},
        {"at 4 on a screen smaller than the window at 1", 4, {640, 480}, 1},
        {"at 60 on a screen of 40000 pixels: no wider than X's largest window", 60, {40000, 40000}, 49.75},
        {"not a number", std::nan(""), {1024, 768}, 1},
        {"infinite", HUGE_VAL, {1024, 768}, 1},
        {"negative", -1, {1024, 768}, 1},
        {"zero", 0, {1024, 768}, 1},
        {"without a screen size, within X's largest window", 40, {}, 40},
        {"without a screen size, beyond it", 1e6, {}, 49.75},
    };
    // Quarters are exact in binary, so comparing doubles for equality is sound here.
    for (const Case& c : cases)
        EXPECT_EQ(ScaleThatFits(window, c.asked, c.screen), c.wanted) << c.what;
}

TEST(FormScaling, AWindowLargerThanTheLargestWindowAtOneFitsAtNoScale)
{
    // Zero means no scale works, unlike the fallback to 1 for a small screen.
    EXPECT_EQ(ScaleThatFits(QSize(40000, 300), 2, QSize(1024, 768)), 0);
}

} // namespace
