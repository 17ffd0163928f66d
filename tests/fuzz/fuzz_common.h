// Shared pieces of the fuzz targets: a private storage folder for the process, raw file writes into
// it (bytes as given, NULs included), and a check that stops the run with a message the fuzzer
// reports as a crash.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage.h"

namespace fuzz {

// Makes (once) and selects an empty folder of this process; removed when the process ends.
inline const std::string& storage() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/baccarat-fuzz-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) std::abort();
        std::string d(buf.data());
        static struct Cleanup {
            std::string d;
            ~Cleanup() {
                std::error_code ec;
                std::filesystem::remove_all(d, ec);
            }
        } cleanup{d};
        return d;
    }();
    if (plat::storage_dir() != dir && !plat::set_storage_dir(dir)) std::abort();
    return dir;
}

// Empties the folder.
inline void clear_storage() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(storage(), ec)) std::filesystem::remove_all(e.path(), ec);
}

inline void put_file(const std::string& name, std::string_view bytes) {
    std::ofstream f(storage() + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits an input into parts at each "\n@@@\n" (the seeds show the layout).
inline std::vector<std::string_view> parts(std::string_view in, size_t max_parts) {
    std::vector<std::string_view> out;
    constexpr std::string_view mark = "\n@@@\n";
    while (out.size() + 1 < max_parts) {
        const size_t at = in.find(mark);
        if (at == std::string_view::npos) break;
        out.push_back(in.substr(0, at));
        in.remove_prefix(at + mark.size());
    }
    out.push_back(in);
    return out;
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
inline void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}

}  // namespace fuzz
