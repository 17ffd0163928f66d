#include "platform/storage.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string g_dir = ".";
bool g_fail_before_rename = false;
long g_replace_count = 0;

// Writes the whole buffer, riding out short writes and interrupted calls.
bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a completed rename durable: the directory entry itself must reach the disk.
void sync_dir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool set_storage_dir(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path, ec)) return false;
    g_dir = path;
    // Keep one form: no trailing separator (except for the root itself).
    while (g_dir.size() > 1 && g_dir.back() == '/') g_dir.pop_back();
    return true;
}

const std::string& storage_dir() { return g_dir; }

bool valid_file_name(const std::string& name) {
    if (name.empty() || name.size() > 240) return false;
    if (name == ".") return false;
    if (name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

std::string storage_path(const std::string& name) {
    if (!valid_file_name(name)) return "";
    return g_dir == "/" ? "/" + name : g_dir + "/" + name;
}

bool file_write(const std::string& name, const std::string& text) {
    const std::string target = storage_path(name);
    if (target.empty()) return false;

    // The temporary file sits in the same folder, so the rename never crosses file systems.
    std::string tmpl = storage_path("." + name + ".XXXXXX");
    if (tmpl.empty()) return false;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return false;
    const std::string tmp(buf.data());
    ::fchmod(fd, 0644);

    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && g_fail_before_rename) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    sync_dir(g_dir);
    ++g_replace_count;
    return true;
}

bool file_append(const std::string& name, const std::string& text) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

std::optional<std::string> file_read(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool file_delete(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty() || !file_exists(name)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool file_exists(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void set_fail_before_rename_for_tests(bool on) { g_fail_before_rename = on; }
long replace_count_for_tests() { return g_replace_count; }

}  // namespace plat
