// Draws the window's pictures and the program icon and writes them into a folder:
//   lettrino_make_assets <folder>
// The same bytes on every run: fixed seeds, no clock, no fonts of the machine.

#include "Encoders.h"
#include "Pictures.h"
#include "ProgramIconDesign.h"

#include <cstdio>
#include <string>

namespace {

bool Write(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "lettrino_make_assets: cannot create %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "lettrino_make_assets: cannot write %s\n", path.c_str());
    return written && closed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lettrino_make_assets <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The board and the banner are measured to the pixel, so they are kept at full quality.
    // Each at 1x and, for screens scaled by more than 1, at 2x.
    bool ok = true;
    for (const int scale : {1, 2}) {
        const std::string suffix = scale == 1 ? ".jpg" : "@2x.jpg";
        ok = ok && Write(folder + "/board" + suffix, EncodeJpeg(MakeBoardPicture(scale), 100)) &&
             Write(folder + "/title_banner" + suffix, EncodeJpeg(MakeTitleBanner(scale), 100)) &&
             Write(folder + "/background" + suffix, EncodeJpeg(MakeBackgroundPicture(scale), 92));
    }
    // The icon as the window shows it, and at the sizes a window manager asks for at 1.5x and 2x.
    ok = ok && Write(folder + "/program_icon.bmp", EncodeBmp4(MakeProgramIcon())) &&
         Write(folder + "/program_icon@1.5x.bmp", EncodeBmp24(DrawProgramIcon(48))) &&
         Write(folder + "/program_icon@2x.bmp", EncodeBmp24(DrawProgramIcon(64)));
    return ok ? 0 : 1;
}
