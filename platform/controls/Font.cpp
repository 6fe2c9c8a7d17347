#include "platform/controls/Font.h"

#include "platform/controls/PeerLimits.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const std::string& value)
{
    if (value != name_) {
        name_ = value;
        Changed();
    }
}

void TFont::SetHeight(int value)
{
    if (value != height_) {
        height_ = value;
        Changed();
    }
}

int TFont::Size() const
{
    return -static_cast<int>(std::lround(height_ * 72.0 / DesignPixelsPerInch));
}

void TFont::SetSize(int points)
{
    // Sizes whose height would not fit are held at the largest height there is.
    const double height = -std::round(points * static_cast<double>(DesignPixelsPerInch) / 72.0);
    SetHeight(static_cast<int>(std::clamp(height, -2147483647.0, 2147483647.0)));
}

void TFont::SetCharset(TFontCharset value)
{
    if (value != charset_) {
        charset_ = value;
        Changed();
    }
}

void TFont::SetColor(TColor value)
{
    if (value != color_) {
        color_ = value;
        Changed();
    }
}

void TFont::SetPitch(TFontPitch value)
{
    if (value != pitch_) {
        pitch_ = value;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles value)
{
    if (value != style_) {
        style_ = value;
        Changed();
    }
}

void TFont::Assign(const TFont& other)
{
    if (*this == other)
        return;
    name_ = other.name_;
    height_ = other.height_;
    charset_ = other.charset_;
    color_ = other.color_;
    pitch_ = other.pitch_;
    style_ = other.style_;
    Changed();
}

bool TFont::operator==(const TFont& other) const
{
    return name_ == other.name_ && height_ == other.height_ && charset_ == other.charset_
        && color_ == other.color_ && pitch_ == other.pitch_ && style_ == other.style_;
}

namespace {

// The last font made, and the font it was made from. Every tile of a deal or a load asks for
// the same font, so it is made once and shared, as Qt shares a font between widgets.
struct LastFontMade {
    TFont from;
    QFont made;
};

} // namespace

QFont TFont::ToQFont() const
{
    // Made once and never destroyed, so that no font outlives Qt's font cache.
    static std::optional<LastFontMade>& last = *new std::optional<LastFontMade>;
    if (last && last->from == *this)
        return last->made;
    last.emplace(LastFontMade{*this, MakeQFont()});
    last->from.OnChange = nullptr;
    return last->made;
}

QFont TFont::MakeQFont() const
{
    QFont font(QString::fromLatin1(name_.c_str()));
    // A negative height is the em size; a positive one the cell, of which the em is about 85%.
    // Done wide: the height is any int a file held, and its negation may not fit one.
    const std::int64_t pixels = height_ < 0 ? -static_cast<std::int64_t>(height_) : std::llround(height_ * 0.85);
    font.setPixelSize(PeerFontPixels(pixels));
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    if (pitch_ == TFontPitch::fpFixed)
        font.setFixedPitch(true);
    return font;
}

QColor ToQColor(TColor color)
{
    if (color & clSystemColor) {
        switch (color & 0xFF) {
        case 4: // menu
        case 15: // button face
            return QColor(240, 240, 240);
        case 8: // window text
            return QColor(0, 0, 0);
        default:
            return QColor(0, 0, 0);
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
