#pragma once
// Captions, names and hints are bytes in Windows-1252, one a character, as saved files hold
// them. They become a QString only where they are shown.

#include <QString>

#include <string>
#include <string_view>

QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(const QString& text);
