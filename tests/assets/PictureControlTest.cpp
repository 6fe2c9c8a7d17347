// The picture control with a JPEG picture: decoded when it is first needed, and a picture that
// cannot be decoded fails where it is asked for, never while it is loaded or drawn.
#include "assets/Assets.h"
#include "platform/application/Application.h"
#include "platform/controls/Image.h"
#include "platform/controls/Jpeg.h"
#include "platform/core/Exceptions.h"
#include "platform/forms/Form.h"
#include "support/ShownForm.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr TColor kRed = 0x0000FF;

class PictureControl : public ShownFormTest {
protected:
    void SetUp() override
    {
        MakeForm(640, 400);
        form->SetColor(kRed);
        picture = AddPicture({20, 30, 600, 320});
    }

    // What the shown window has painted.
    QImage Painted()
    {
        EXPECT_TRUE(ShowForm());
        return form->Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    TImage* picture = nullptr;
};

TEST_F(PictureControl, ADamagedJpegFailsWhenAskedForEveryTimeAndNotWhenLoaded)
{
    const QByteArray damaged = assets::BoardPicture().left(assets::BoardPicture().size() / 2);
    EXPECT_NO_THROW(picture->LoadJpeg(damaged));
    EXPECT_THROW(picture->Picture(), EInvalidGraphic);
    EXPECT_THROW(picture->Picture(), EInvalidGraphic);
    EXPECT_THROW(form->WaitForPictures(), EInvalidGraphic);
    // A picture set afterwards replaces the failure.
    picture->SetPicture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_NO_THROW(form->WaitForPictures());
    EXPECT_EQ(picture->Picture().size(), QSize(4, 4));
}

TEST_F(PictureControl, ADamagedJpegDrawsNothingAndTheFormsColourShows)
{
    picture->LoadJpeg(assets::BoardPicture().left(1000));
    const QImage painted = Painted();
    EXPECT_EQ(painted.pixel(300, 200), qRgb(255, 0, 0));
    EXPECT_THROW(form->WaitForPictures(), EInvalidGraphic);
}

// Shown first, waited for after: the window's first paint and the wait both get the picture
// that the decoder makes, at its natural size from the control's corner.
TEST_F(PictureControl, AJpegLoadedBeforeTheFormIsShownIsDrawnAsDecoded)
{
    const QImage board = DecodeJpeg(assets::BoardPicture());
    picture->LoadJpeg(assets::BoardPicture());
    EXPECT_FALSE(picture->UndecodedJpeg().isNull());
    const QImage painted = Painted();
    EXPECT_NO_THROW(form->WaitForPictures());
    EXPECT_TRUE(picture->UndecodedJpeg().isNull());
    EXPECT_EQ(picture->Picture(), board);
    for (const QPoint at : {QPoint(0, 0), QPoint(297, 160), QPoint(594, 318)})
        EXPECT_EQ(painted.pixel(at + QPoint(20, 30)), board.pixel(at)) << at.x() << "," << at.y();
    // Cut off at the control's edge, the form's colour beyond.
    EXPECT_EQ(painted.pixel(630, 200), qRgb(255, 0, 0));
}

} // namespace
