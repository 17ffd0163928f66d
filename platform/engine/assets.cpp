/*
 * Finds the asset folder on first use and answers every later query from that one result, a path
 * prefix and a sorted set of listed names. Existence checks and prefix searches look at the set
 * alone; the disk is touched again just to read a file.
 */
#include "platform/engine/assets.h"

#include <SDL.h>

#include <cstdio>
#include <set>
#include <sstream>

namespace plat {
namespace {

// A failed open leaves out as it was; an empty file succeeds with out empty.
bool read_path(const std::string& path, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    out.clear();
    char buf[16384];
    size_t n = 0;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out.append(buf, n);
    SDL_RWclose(rw);
    return true;
}

struct Folder {
    std::string dir;
    std::set<std::string> files;
};

const Folder& folder() {
    static const Folder f = [] {
        Folder out;
        // Beside the binary (an installed folder), one folder up (the build tree), else relative
        // paths: a phone's package.
        std::vector<std::string> dirs;
        // SDL may return null here, which leaves the relative path as the sole candidate; the
        // string it returns must be freed with SDL_free.
        if (char* base = SDL_GetBasePath()) {
            dirs.push_back(std::string(base) + "assets/");
            dirs.push_back(std::string(base) + "../assets/");
            SDL_free(base);
        }
        dirs.emplace_back("");
        std::string listing;
        for (const auto& d : dirs)
            if (read_path(d + "files.txt", listing)) {
                out.dir = d;
                std::istringstream in(listing);
                for (std::string line; std::getline(in, line);)
                    if (!line.empty()) out.files.insert(line);
                return out;
            }
        // Both the prefix and the set stay empty, so asset_exists is false for every name.
        std::fprintf(stderr, "baccarat: no asset folder beside the app (assets/files.txt): no pictures or text\n");
        return out;
    }();
    return f;
}

}  // namespace

const std::string& assets_dir() { return folder().dir; }

std::string asset_path(const std::string& name) { return folder().dir + name; }

bool asset_exists(const std::string& name) { return folder().files.count(name) != 0; }

std::vector<std::string> asset_names(const std::string& prefix) {
    std::vector<std::string> out;
    // Names sharing a prefix are adjacent in the sorted set, so the walk starts at the first
    // candidate and stops at the first mismatch.
    for (auto it = folder().files.lower_bound(prefix); it != folder().files.end() && it->rfind(prefix, 0) == 0; ++it)
        out.push_back(*it);
    return out;
}

bool asset_read(const std::string& name, std::string& out) {
    return asset_exists(name) && read_path(asset_path(name), out);
}

}  // namespace plat
