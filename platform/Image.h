#pragma once
// A picture control. It has no window of its own: its parent draws it on its own surface,
// opaque, at the picture's natural size from the control's top-left corner, cut off at the
// control's edges. Windowed controls always lie above it.

#include "platform/Control.h"

#include <QImage>

class QByteArray;
class QPainter;

// Reads a BMP file with Qt's own reader. Qt would otherwise load every image plugin it has to
// ask whether one of them reads it, which costs start-up more than reading the picture.
QImage DecodeBmp(const QByteArray& bytes);

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);

    std::string ClassName() const override { return "TImage"; }

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // Decodes a JPEG picture at full size; a picture that cannot be decoded fails.
    void LoadJpeg(const QByteArray& bytes);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    TAlign Align() const { return align_; }
    // alClient keeps the control filling its parent's client area.
    void SetAlign(TAlign value);
    void SetParent(TWinControl* value) override;

    void Paint(QPainter& painter) const override;

    // The parent's client area changed size.
    void ParentResized() override;

protected:
    void Changed(Change what) override;

private:
    QImage picture_;
    bool transparent_ = false;
    TAlign align_ = TAlign::alNone;
};
