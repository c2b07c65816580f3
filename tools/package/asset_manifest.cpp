// Writes the list of asset files an installed game needs, one path a line
// relative to the assets folder; the install step copies exactly these.
//
//   tidy-asset-manifest ASSETS_DIR OUT_FILE

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/Game.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_FILE\n", argv[0]);
        return 2;
    }
    if (!std::filesystem::is_regular_file(std::filesystem::path(argv[1]) / "project.json")) {
        std::fprintf(stderr, "%s holds no project.json: not an assets folder\n", argv[1]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    for (const auto& file : tidy::AssetsToInstall(argv[1])) out << file << "\n";
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
