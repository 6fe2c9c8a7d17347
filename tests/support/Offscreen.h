#pragma once
// Test and benchmark programs run their windows on Qt's offscreen platform unless told
// otherwise, with the design's fonts bound as the program binds them at start-up.

#include "platform/application/DesignFonts.h"

#include <QByteArray>
#include <QtGlobal>

inline void UseOffscreenPlatform()
{
    BindDesignFonts();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
