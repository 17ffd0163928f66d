#include "platform/storage.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string g_dir = ".";
bool g_fail_before_rename = false;
long g_replace_count = 0;
bool g_writable = true;
long g_write_failures = 0;

// Temporaries are ".NAME.XXXXXX", the six characters chosen by mkstemp.
constexpr size_t kTmpSuffix = 6;

void report_failure(const std::string& name, int err) {
    ++g_write_failures;
    std::fprintf(stderr, "cannot save %s in the storage folder %s: %s\n", name.c_str(), g_dir.c_str(),
                 std::strerror(err != 0 ? err : EIO));
}

// Opens a file of the folder for reading, refusing symbolic links and anything but a regular file.
// -1 with errno set on failure.
int open_regular(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Reads up to `limit` bytes, stopping once `max_lines` line breaks have been read (0: no such stop).
bool read_fd(int fd, std::string& out, size_t limit, size_t max_lines = 0) {
    char chunk[8192];
    size_t lines = 0;
    while (out.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<size_t>(n));
        if (max_lines > 0) {
            lines += static_cast<size_t>(std::count(chunk, chunk + n, '\n'));
            if (lines >= max_lines) break;
        }
    }
    return true;
}

// Makes and removes a temporary file: whether the folder takes new files at all.
bool probe_writable() {
    std::string tmpl = storage_path(".probe.XXXXXX");
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) return false;
    const bool ok = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(buf.data());
    return ok;
}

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
    g_writable = probe_writable();
    if (!g_writable)
        std::fprintf(stderr, "the storage folder %s cannot be written: settings and results will not be saved\n",
                     g_dir.c_str());
    return true;
}

const std::string& storage_dir() { return g_dir; }
bool storage_writable() { return g_writable; }
long write_failure_count() { return g_write_failures; }

int remove_stale_temporaries() {
    DIR* d = ::opendir(g_dir.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d))
        if (is_temporary_name(e->d_name)) stale.emplace_back(e->d_name);
    ::closedir(d);
    int removed = 0;
    for (const auto& n : stale) removed += ::unlink(storage_path(n).c_str()) == 0 ? 1 : 0;
    return removed;
}

bool is_temporary_name(const std::string& name) {
    if (name.size() < 1 + 1 + 1 + kTmpSuffix || name[0] != '.' || name[name.size() - kTmpSuffix - 1] != '.')
        return false;
    for (size_t i = name.size() - kTmpSuffix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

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
    // A rename replaces a symbolic link at the target's name itself: nothing is written through it.
    std::string tmpl = storage_path("." + name + ".XXXXXX");
    if (tmpl.empty()) return false;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        report_failure(name, errno);
        return false;
    }
    const std::string tmp(buf.data());
    ::fchmod(fd, 0644);

    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && g_fail_before_rename) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        report_failure(name, err);
        return false;
    }
    sync_dir(g_dir);
    ++g_replace_count;
    return true;
}

bool file_append(const std::string& name, const std::string& text) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    std::string whole;
    const int fd = open_regular(path);
    if (fd >= 0) {
        const bool ok = read_fd(fd, whole, std::string::npos);
        ::close(fd);
        if (!ok) {
            report_failure(name, errno);
            return false;
        }
    } else if (errno != ENOENT && errno != ELOOP && errno != EINVAL) {
        // An existing file that cannot be read is not replaced by the new text alone.
        report_failure(name, errno);
        return false;
    }
    whole += text;
    return file_write(name, whole);
}

std::optional<std::string> file_read(const std::string& name) {
    return file_read_at_most(name, std::string::npos);
}

std::optional<std::string> file_read_at_most(const std::string& name, size_t max_bytes) {
    const std::string path = storage_path(name);
    if (path.empty()) return std::nullopt;
    const int fd = open_regular(path);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<unsigned long long>(st.st_size) > max_bytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // One byte more than allowed tells a file that grew since the size was taken.
    const size_t limit = max_bytes == std::string::npos ? max_bytes : max_bytes + 1;
    const bool ok = read_fd(fd, out, limit);
    ::close(fd);
    if (!ok || out.size() > max_bytes) return std::nullopt;
    return out;
}

std::optional<std::string> file_read_head(const std::string& name, size_t max_lines, size_t max_bytes) {
    const std::string path = storage_path(name);
    if (path.empty()) return std::nullopt;
    const int fd = open_regular(path);
    if (fd < 0) return std::nullopt;
    std::string out;
    const bool ok = read_fd(fd, out, max_bytes, max_lines);
    ::close(fd);
    if (!ok) return std::nullopt;
    // Cut after the last wanted line: the chunk that held it may have brought more.
    size_t pos = 0;
    for (size_t i = 0; i < max_lines; ++i) {
        const size_t nl = out.find('\n', pos);
        if (nl == std::string::npos) return out;
        pos = nl + 1;
    }
    out.resize(pos);
    return out;
}

std::optional<std::string> file_read_first_line(const std::string& name, size_t max_bytes) {
    auto out = file_read_head(name, 1, max_bytes);
    if (!out) return out;
    if (!out->empty() && out->back() == '\n') out->pop_back();
    if (!out->empty() && out->back() == '\r') out->pop_back();
    return out;
}

bool file_delete(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    // A regular file, or a link planted at the name (the link goes, never what it points to).
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return false;
    return ::unlink(path.c_str()) == 0;
}

bool file_exists(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> file_list() {
    std::vector<std::string> out;
    DIR* d = ::opendir(g_dir.c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (!valid_file_name(n) || is_temporary_name(n)) continue;
        if (e->d_type == DT_REG || (e->d_type == DT_UNKNOWN && file_exists(n))) out.push_back(n);
    }
    ::closedir(d);
    return out;
}

void set_fail_before_rename_for_tests(bool on) { g_fail_before_rename = on; }
long replace_count_for_tests() { return g_replace_count; }

}  // namespace plat
