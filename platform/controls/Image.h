#pragma once
// A picture control. It has no window of its own: its parent draws it on its own surface,
// opaque, at the picture's natural size from the control's top-left corner, cut off at the
// control's edges. Windowed controls always lie above it. A JPEG picture may come with a copy
// at twice its size, drawn in its place on surfaces of more device pixels than logical ones;
// where that copy does not fit the surface's pixels exactly, it is scaled to them once and kept.

#include "platform/controls/Control.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>
#include <string>

class QPainter;

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);

    std::string ClassName() const override { return "TImage"; }

    // The picture. One loaded as JPEG is decoded by the time it is returned; if it cannot be
    // decoded, asking for it fails with EInvalidGraphic, every time.
    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // Takes a JPEG picture, and optionally the same picture at twice the size, each decoded at
    // full size when it is first needed: asked for, drawn, or waited for by its form
    // (TForm::Show starts the decoding before the window is made). Drawn before that, a picture
    // that cannot be decoded shows nothing.
    void LoadJpeg(const QByteArray& bytes, const QByteArray& doubleSize = QByteArray());
    // The picture drawn on a surface of this many device pixels to a logical one: the copy at
    // twice the size above 1, where there is one; else as Picture.
    const QImage& PictureFor(qreal devicePixelRatio) const;
    // The JPEG bytes still to be decoded for a surface of that ratio; null once there are none.
    const QByteArray& UndecodedJpeg(qreal devicePixelRatio = 1) const;

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    TAlign Align() const { return align_; }
    // alClient keeps the control filling its parent's client area.
    void SetAlign(TAlign value);
    void SetParent(TWinControl* value) override;

    void Paint(QPainter& painter) const override;
    // Where the picture, decoded and without an alpha channel, is drawn inside the control.
    QRect OpaqueArea(const QTransform& toDevice) const override;

    // The parent's client area changed size.
    void ParentResized() override;

protected:
    void Changed(Change what) override;

private:
    // One size of the picture, decoded when first needed.
    struct Decodable {
        QImage picture;
        QByteArray undecoded;
        // Why the JPEG picture could not be decoded; empty if it could.
        std::string failure;

        const QImage& Decoded();
    };

    Decodable& SizeFor(qreal devicePixelRatio) const;

    // The picture as a painter of that device transform draws it: cut off at clip and drawn
    // into target, both in device pixels; at its natural size where the painter does not
    // scale. None while hidden, or without a picture that decodes.
    struct Drawn {
        QImage picture;
        QRect clip;
        QRect target;
        bool atNaturalSize = false;
    };
    std::optional<Drawn> DrawnThrough(const QTransform& toDevice) const;
    // The picture at that size in device pixels.
    const QImage& ScaledTo(const QImage& picture, QSize size) const;

    mutable Decodable single_;
    mutable Decodable double_;
    mutable QImage scaled_;
    mutable qint64 scaledFrom_ = 0;
    bool transparent_ = false;
    TAlign align_ = TAlign::alNone;
};
