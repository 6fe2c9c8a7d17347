#include "platform/application/DesignFonts.h"

#include <fontconfig/fontconfig.h>

namespace {

// A strong binding puts the design's font before every font the machine's own rules prefer
// for the name, as fontconfig's metric-compatible aliases do.
constexpr char kBindings[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" compare="eq" ignore-blanks="true"><string>MS Sans Serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" compare="eq"><string>Verdana</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

} // namespace

bool BindDesignFonts()
{
    // Named, not null: fontconfig 2.14 crashes when asked to take rules into "the current one".
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kBindings), FcTrue)
        == FcTrue;
}
