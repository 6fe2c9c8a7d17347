/*
 * Cuts the path that Qt reports down to what follows its last slash.
 */
#include "platform/core/ProgramFile.h"

#include <QCoreApplication>
#include <QString>

std::string ProgramFileName()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::applicationFilePath().section('/', -1).toStdString();
}
