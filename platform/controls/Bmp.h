#pragma once
// Reading a BMP file, as the program icon is kept.

#include <QByteArray>
#include <QImage>

// Reads a BMP file. The plain kind (uncompressed, up to 8 bits through a palette, or 24 or 32
// bits) is read here; any other goes to Qt's own BMP reader. Any use of Qt's image reader makes
// it load the list of every image plugin first, which costs start-up more than the icon itself.
QImage DecodeBmp(const QByteArray& bytes);
