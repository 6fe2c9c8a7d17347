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

FcConfig* prepared = nullptr;

bool Bind(FcConfig* config)
{
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kBindings), FcTrue) == FcTrue;
}

} // namespace

bool BindDesignFonts()
{
    // Named, not null: fontconfig 2.14 crashes when asked to take rules into "the current one".
    return Bind(FcConfigGetCurrent());
}

void PrepareDesignFonts()
{
    prepared = FcInitLoadConfigAndFonts();
    if (prepared)
        Bind(prepared);
}

void UseDesignFonts()
{
    // The program keeps its own reference: the configuration lives as long as the process.
    // Relies on Qt: its font database matches through fontconfig's current configuration, asked at
    // each match, so that one made current once the application exists serves it; checked on 6.4,
    // 6.8, 6.11. Pinned by Startup.TheDesignsFontsAreBoundAlsoAfterQtGaveUpAPlatform.
    if (prepared)
        FcConfigSetCurrent(prepared);
}
