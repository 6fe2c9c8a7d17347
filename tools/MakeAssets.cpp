// Draws the window's pictures and the program icon and writes them into a folder:
//   lettrino_make_assets <folder>
// The same bytes on every run: fixed seeds, no clock, no fonts of the machine.

#include "Encoders.h"
#include "Pictures.h"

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
    const bool ok = Write(folder + "/board.jpg", EncodeJpeg(MakeBoardPicture(), 100)) &&
                    Write(folder + "/title_banner.jpg", EncodeJpeg(MakeTitleBanner(), 100)) &&
                    Write(folder + "/background.jpg", EncodeJpeg(MakeBackgroundPicture(), 92)) &&
                    Write(folder + "/program_icon.bmp", EncodeBmp4(MakeProgramIcon()));
    return ok ? 0 : 1;
}
