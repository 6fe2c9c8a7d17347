#pragma once
// The program's pictures and icon, built into the binary. Each returns the file's bytes
// without copying them: the three pictures as JPEG, each also at twice its size for scaled
// screens, the icon as a 16-colour BMP.

#include <QByteArray>

namespace assets {

QByteArray BackgroundPicture(); // 666 × 428
QByteArray TitleBanner();       // 606 × 64
QByteArray BoardPicture();      // 595 × 319
QByteArray ProgramIcon();       // 32 × 32

QByteArray BackgroundPicture2x(); // 1332 × 856
QByteArray TitleBanner2x();       // 1212 × 128
QByteArray BoardPicture2x();      // 1190 × 638
QByteArray ProgramIcon1_5x();     // 48 × 48, 24 bits
QByteArray ProgramIcon2x();       // 64 × 64, 24 bits

} // namespace assets

// The window's code may name them with or without the namespace.
using assets::BackgroundPicture;
using assets::BackgroundPicture2x;
using assets::BoardPicture;
using assets::BoardPicture2x;
using assets::ProgramIcon;
using assets::ProgramIcon1_5x;
using assets::ProgramIcon2x;
using assets::TitleBanner;
using assets::TitleBanner2x;
