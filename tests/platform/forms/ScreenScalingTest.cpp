#include "platform/controls/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenScaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FormScaling, ADesignWhoseZeroMeasuresOtherwiseIsScaledByTheRatioButPicturesKeepTheirPixels)
{
    TForm form(nullptr);
    form.SetClientWidth(600);
    form.SetClientHeight(400);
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
    EXPECT_TRUE(follower->ParentFont());

    // Measured as designed: nothing changes.
    ScaleFormToScreen(form);
    EXPECT_EQ(form.ClientWidth(), 300);
}

} // namespace
