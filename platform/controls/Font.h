#pragma once
// A font as plain data: the name, the height in pixels, the character set, colour, pitch and
// style. The size in points is derived from the height at the design resolution of 96 pixels
// per inch. Whoever holds the font is told of every change.

#include "platform/core/Types.h"

#include <functional>
#include <string>

class QFont;
class QColor;

class TFont {
public:
    static constexpr int DesignPixelsPerInch = 96;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& value);
    // Negative: the character height without internal leading; positive: the cell height.
    int Height() const { return height_; }
    void SetHeight(int value);
    int Size() const;
    void SetSize(int points);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);

    // Takes every value of the other font; tells of a change once.
    void Assign(const TFont& other);
    bool operator==(const TFont& other) const;

    std::function<void()> OnChange;

    QFont ToQFont() const;

private:
    void Changed();
    QFont MakeQFont() const;

    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    TFontStyles style_ = 0;
};

QColor ToQColor(TColor color);
