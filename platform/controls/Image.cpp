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
    scaled_ = QImage();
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

std::optional<TImage::Drawn> TImage::DrawnThrough(const QTransform& toDevice) const
{
    if (!Visible())
        return std::nullopt;
    // The painter's own scale, not its widget's: a widget rendered into an image paints at the
    // image's ratio.
    const qreal ratio = toDevice.m11();
    Decodable& size = SizeFor(ratio);
    Drawn drawn;
    try {
        drawn.picture = size.Decoded();
    } catch (const EInvalidGraphic&) {
        return std::nullopt;
    }
    if (drawn.picture.isNull())
        return std::nullopt;
    drawn.atNaturalSize = ratio == 1.0;
    if (drawn.atNaturalSize) {
        drawn.clip = toDevice.mapRect(QRect(Left(), Top(), Width(), Height()));
        drawn.target = toDevice.mapRect(QRect(QPoint(Left(), Top()), drawn.picture.size()));
        return drawn;
    }
    // Each edge at the device pixel nearest to it, so that controls that meet in logical
    // pixels meet in device pixels too, and the window's edge is a picture's edge.
    const auto inDevicePixels = [&toDevice](int left, int top, int width, int height) {
        const QRectF exact = toDevice.mapRect(QRectF(left, top, width, height));
        return QRect(QPoint(qRound(exact.left()), qRound(exact.top())),
            QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
    };
    const int scale = &size == &double_ ? 2 : 1;
    drawn.clip = inDevicePixels(Left(), Top(), Width(), Height());
    drawn.target = inDevicePixels(Left(), Top(), drawn.picture.width() / scale, drawn.picture.height() / scale);
    return drawn;
}

void TImage::Paint(QPainter& painter) const
{
    const std::optional<Drawn> drawn = DrawnThrough(painter.deviceTransform());
    if (!drawn)
        return;
    painter.save();
    if (drawn->atNaturalSize) {
        painter.setClipRect(Left(), Top(), Width(), Height(), Qt::IntersectClip);
        painter.drawImage(Left(), Top(), drawn->picture);
    } else {
        painter.resetTransform();
        painter.setWorldTransform(painter.deviceTransform().inverted());
        painter.setClipRect(drawn->clip, Qt::IntersectClip);
        painter.drawImage(drawn->target.topLeft(), ScaledTo(drawn->picture, drawn->target.size()));
    }
    painter.restore();
}

const QImage& TImage::ScaledTo(const QImage& picture, QSize size) const
{
    if (picture.size() == size)
        return picture;
    // Scaled smoothly once for each size of screen pixels, then copied: each part of the
    // picture that a repaint draws is then the same pixels, however the repaint is cut.
    if (scaled_.size() != size || scaledFrom_ != picture.cacheKey()) {
        scaled_ = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledFrom_ = picture.cacheKey();
    }
    return scaled_;
}

QRect TImage::OpaqueArea(const QTransform& toDevice) const
{
    const std::optional<Drawn> drawn = DrawnThrough(toDevice);
    if (!drawn || drawn->picture.hasAlphaChannel())
        return {};
    return drawn->clip & drawn->target;
}

void TImage::Changed(Change)
{
    if (Parent() && Parent()->Peer())
        Parent()->Peer()->update();
}
