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
    Decode();
    if (!failure_.empty())
        throw EInvalidGraphic(failure_);
    return picture_;
}

void TImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    undecoded_ = QByteArray();
    failure_.clear();
    Changed(Change::Bounds);
}

void TImage::LoadJpeg(const QByteArray& bytes)
{
    SetPicture(QImage());
    // Null stands for nothing to decode; empty bytes are a picture that fails.
    undecoded_ = bytes.isNull() ? QByteArray("") : bytes;
}

void TImage::Decode() const
{
    if (undecoded_.isNull())
        return;
    const QByteArray bytes = std::exchange(undecoded_, QByteArray());
    try {
        picture_ = DecodeJpeg(bytes);
    } catch (const EInvalidGraphic& failure) {
        failure_ = failure.Message();
    }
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
    Decode();
    if (picture_.isNull())
        return;
    painter.save();
    painter.setClipRect(Left(), Top(), Width(), Height());
    painter.drawImage(Left(), Top(), picture_);
    painter.restore();
}

void TImage::Changed(Change)
{
    if (Parent() && Parent()->Peer())
        Parent()->Peer()->update();
}
