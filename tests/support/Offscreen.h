#pragma once
// Test and benchmark programs run their windows on Qt's offscreen platform unless told
// otherwise.

#include <QByteArray>
#include <QtGlobal>

inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
