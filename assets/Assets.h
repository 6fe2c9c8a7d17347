#pragma once
// The program's pictures and icon, built into the binary. Each returns the file's bytes
// without copying them: the three pictures as JPEG, the icon as a 16-colour BMP.

#include <QByteArray>

namespace assets {

QByteArray BackgroundPicture(); // 666 × 428
QByteArray TitleBanner();       // 606 × 64
QByteArray BoardPicture();      // 595 × 319
QByteArray ProgramIcon();       // 32 × 32

} // namespace assets

// The window's code may name them with or without the namespace.
using assets::BackgroundPicture;
using assets::BoardPicture;
using assets::ProgramIcon;
using assets::TitleBanner;
