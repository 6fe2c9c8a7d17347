#include "platform/controls/Image.h"

#include "platform/controls/Jpeg.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Exceptions.h"

#include <QPainter>
#include <QWidget>

#include <utility>

TImage::TImage(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
}

const QImage& TImage::Picture() const
{
    return single_.Decoded();
}

const QImage& TImage::PictureFor(qreal devicePixelRatio) const
{
    return SizeFor(devicePixelRatio).Decoded();
}

const QByteArray& TImage::UndecodedJpeg(qreal devicePixelRatio) const
{
    return SizeFor(devicePixelRatio).undecoded;
}

TImage::Decodable& TImage::SizeFor(qreal devicePixelRatio) const
{
    const bool hasDouble = !double_.undecoded.isNull() || !double_.picture.isNull() || !double_.failure.empty();
    return devicePixelRatio > 1 && hasDouble ? double_ : single_;
}

void TImage::SetPicture(const QImage& picture)
{
    single_ = {picture, QByteArray(), {}};
    double_ = {};
    Changed(Change::Bounds);
}

void TImage::LoadJpeg(const QByteArray& bytes, const QByteArray& doubleSize)
{
    SetPicture(QImage());
    // Null stands for nothing to decode; empty bytes are a picture that fails.
    single_.undecoded = bytes.isNull() ? QByteArray("") : bytes;
    double_.undecoded = doubleSize;
}

const QImage& TImage::Decodable::Decoded()
{
    if (!undecoded.isNull()) {
        const QByteArray bytes = std::exchange(undecoded, QByteArray());
        try {
            picture = DecodeJpeg(bytes);
        } catch (const EInvalidGraphic& fault) {
            failure = fault.Message();
        }
    }
    if (!failure.empty())
        throw EInvalidGraphic(failure);
    return picture;
}

void TImage::SetAlign(TAlign value)
{
    align_ = value;
    ParentResized();
}

void TImage::SetParent(TWinControl* value)
{
    TControl::SetParent(value);
    ParentResized();
}

void TImage::ParentResized()
{
    if (align_ != TAlign::alClient || !Parent())
        return;
    SetBounds(0, 0, Parent()->ClientWidth(), Parent()->ClientHeight());
}

void TImage::Paint(QPainter& painter) const
{
    if (!Visible())
        return;
    // The painter's own scale, not its widget's: a widget rendered into an image paints at the
    // image's ratio.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    Decodable& size = SizeFor(ratio);
    QImage picture;
    try {
        picture = size.Decoded();
    } catch (const EInvalidGraphic&) {
        return;
    }
    if (picture.isNull())
        return;
    painter.save();
    if (ratio == 1.0) {
        painter.setClipRect(Left(), Top(), Width(), Height());
        painter.drawImage(Left(), Top(), picture);
    } else {
        // Each edge at the device pixel nearest to it, so that controls that meet in logical
        // pixels meet in device pixels too, and the window's edge is a picture's edge.
        const auto inDevicePixels = [&toDevice](int left, int top, int width, int height) {
            const QRectF exact = toDevice.mapRect(QRectF(left, top, width, height));
            return QRect(QPoint(qRound(exact.left()), qRound(exact.top())),
                QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
        };
        const int scale = &size == &double_ ? 2 : 1;
        const QRect clip = inDevicePixels(Left(), Top(), Width(), Height());
        const QRect target = inDevicePixels(Left(), Top(), picture.width() / scale, picture.height() / scale);
        painter.resetTransform();
        painter.setWorldTransform(painter.deviceTransform().inverted());
        painter.setClipRect(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    painter.restore();
}

void TImage::Changed(Change)
{
    if (Parent() && Parent()->Peer())
        Parent()->Peer()->update();
}
