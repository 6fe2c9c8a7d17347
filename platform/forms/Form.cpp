#include "platform/forms/Form.h"

#include "platform/controls/Image.h"
#include "platform/controls/Jpeg.h"
#include "platform/core/Text.h"
#include "platform/forms/FormWidget.h"
#include "platform/forms/FrameHints.h"
#include "platform/forms/ScreenPlacement.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // The window is made at once, but shown only by Show.
    CreatePeer();
}

TForm::~TForm()
{
    // The owned controls detach from the form while it is still whole.
    DestroyComponents();
    while (ControlCount() > 0)
        Controls(ControlCount() - 1)->SetParent(nullptr);
    // The window goes while the routers it hands input to are still there.
    DestroyPeer();
}

QWidget* TForm::CreatePeerWidget(QWidget*)
{
    return new TFormWidget(*this);
}

void TForm::SetClientWidth(int value)
{
    clientWidth_ = value;
    ApplyClientSize();
}

void TForm::SetClientHeight(int value)
{
    clientHeight_ = value;
    ApplyClientSize();
}

void TForm::ApplyClientSize()
{
    if (Peer())
        Peer()->setFixedSize(clientWidth_, clientHeight_);
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->ParentResized();
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle_ = value;
    if (!Peer())
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (value == TFormBorderStyle::bsToolWindow || value == TFormBorderStyle::bsSizeToolWin
        || value == TFormBorderStyle::bsDialog) {
        // A small title bar whose one button closes the window. A real tool-window hint would
        // take the program off the taskbar, so the frame hints stay those of a plain window.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    } else if (value == TFormBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    }
    Peer()->setWindowFlags(flags);
    if (Peer()->testAttribute(Qt::WA_WState_Created))
        ApplyFrameHints(Peer(), value);
    ApplyClientSize();
}

void TForm::SetColor(TColor value)
{
    color_ = value;
    if (Peer())
        Peer()->update();
}

void TForm::SetIcon(const QIcon& icon)
{
    icon_ = icon;
    if (Peer())
        Peer()->setWindowIcon(icon);
}

void TForm::UpdatePeer(Change what)
{
    switch (what) {
    case Change::Bounds:
        Peer()->move(Left(), Top());
        break;
    case Change::Caption:
        Peer()->setWindowTitle(FromWindows1252(Caption()));
        break;
    case Change::Visible:
        break;
    default:
        TWinControl::UpdatePeer(what);
    }
}

void TForm::Show()
{
    if (shown_)
        return;
    shown_ = true;
    SetVisible(true);
    // The pictures decode while the window is made and mapped: those of the screen it is to
    // appear on and, should it come up on a screen of another scale, those of that one.
    DecodePicturesAhead(RatioOfScreenAt(QPoint(Left(), Top())));
    CreatePeer();
    ApplyFrameHints(Peer(), borderStyle_);
    // Placed by its client size now; by its whole frame once the window manager has framed it.
    FitOnScreen(*Peer(), QPoint(Left(), Top()));
    Peer()->show();
    DecodePicturesAhead(DevicePixelRatio());
    Peer()->activateWindow();
    Peer()->setFocus(Qt::ActiveWindowFocusReason);
    if (!ActiveControl())
        SelectNext(true);
}

std::vector<const TImage*> TForm::Pictures() const
{
    std::vector<const TImage*> pictures;
    for (int i = 0; i < ControlCount(); ++i)
        if (const auto* image = dynamic_cast<const TImage*>(Controls(i)))
            pictures.push_back(image);
    return pictures;
}

qreal TForm::DevicePixelRatio() const
{
    return Peer() ? Peer()->devicePixelRatioF() : 1.0;
}

void TForm::DecodePicturesAhead(qreal ratio) const
{
    // Only the pictures of that scale: the other size decodes if the window moves to a screen
    // of another scale.
    std::vector<QByteArray> undecoded;
    for (const TImage* image : Pictures())
        if (!image->UndecodedJpeg(ratio).isNull())
            undecoded.push_back(image->UndecodedJpeg(ratio));
    if (!undecoded.empty())
        PrefetchJpegs(std::move(undecoded));
}

void TForm::WaitForPictures() const
{
    const qreal ratio = DevicePixelRatio();
    for (const TImage* image : Pictures())
        (void)image->PictureFor(ratio);
}

void TForm::Close()
{
    if (CloseHandler) {
        CloseHandler();
        return;
    }
    shown_ = false;
    if (Peer())
        Peer()->hide();
}

void TForm::CancelMode()
{
    mouse_.CancelCapture();
    keys_.CancelSpace();
}

void TForm::DescendantLeaving(TWinControl* control)
{
    focus_.Forget(*control);
    mouse_.Forget(*control);
    keys_.Forget(*control);
    TWinControl::DescendantLeaving(control);
}

namespace {

// Narrows the painter's clip to a region of device pixels, whatever its transform.
void ClipToDevicePixels(QPainter& painter, const QRegion& region)
{
    const QTransform world = painter.worldTransform();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setClipRegion(region, Qt::IntersectClip);
    painter.setWorldTransform(world);
}

} // namespace

void TForm::PaintSurface(QPainter& painter) const
{
    // Nothing is drawn where a control above draws opaque: on a scaled screen a whole surface
    // is several million pixels, and the background picture lies under the others.
    const QTransform toDevice = painter.deviceTransform();
    const int count = ControlCount();
    std::vector<QRegion> coveredAbove(static_cast<std::size_t>(count));
    QRegion covered;
    for (int i = count - 1; i >= 0; --i) {
        coveredAbove[static_cast<std::size_t>(i)] = covered;
        const QRect opaque = Controls(i)->OpaqueArea(toDevice);
        if (!opaque.isEmpty())
            covered += opaque;
    }
    const QRect surface = toDevice.mapRect(QRectF(0, 0, clientWidth_, clientHeight_)).toAlignedRect();
    const auto paintOutside = [&](const QRegion& hidden, const auto& paint) {
        if (hidden.isEmpty()) {
            paint();
            return;
        }
        const QRegion shown = QRegion(surface).subtracted(hidden);
        if (shown.isEmpty())
            return;
        painter.save();
        ClipToDevicePixels(painter, shown);
        paint();
        painter.restore();
    };
    paintOutside(covered, [&] { painter.fillRect(0, 0, clientWidth_, clientHeight_, ToQColor(color_)); });
    for (int i = 0; i < count; ++i)
        paintOutside(coveredAbove[static_cast<std::size_t>(i)], [&] { Controls(i)->Paint(painter); });
}
