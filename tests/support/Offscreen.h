#pragma once
// Test and benchmark programs run their windows on Qt's offscreen platform unless told
// otherwise, laid out in screen pixels as the program lays them out.

#include <QByteArray>
#include <QtGlobal>

inline void UseOffscreenPlatform()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
