// Draws the program icon for the desktop's icon theme into a folder, one file a size:
//   lettrino_make_icons <folder> <name>
// makes <folder>/<n>x<n>/apps/<name>.png for each size and <folder>/scalable/apps/<name>.svg.

#include "PngEncoder.h"
#include "ProgramIconDesign.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Returns true only if all bytes reached the file and it closed without error. The buffer is read
// during the call and not kept.
bool Write(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::error_code error;
    // The error code is not tested: if the folder could not be made, opening the file below fails
    // and reports the path.
    std::filesystem::create_directories(path.parent_path(), error);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "lettrino_make_icons: cannot create %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    // Closing flushes buffered bytes, so a full disk may show only here. It runs even after a
    // short write, so the handle is released on both paths.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        std::fprintf(stderr, "lettrino_make_icons: cannot write %s\n", path.c_str());
    return written && closed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lettrino_make_icons <folder> <name>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string name = argv[2];
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const Bytes png = EncodePng(DrawProgramIcon(size));
        // The first failure ends the run with 1, leaving files already written; wrong arguments
        // give 2.
        if (!Write(folder / dir / "apps" / (name + ".png"), png.data(), png.size()))
            return 1;
    }
    const std::string svg = ProgramIconSvg();
    return Write(folder / "scalable" / "apps" / (name + ".svg"), svg.data(), svg.size()) ? 0 : 1;
}
