// The storage folder: where it is and whether it takes files, the names that may live in it, the
// lock of the running copy, the plain reads and writes of its files, and the versions by which a
// reader knows a file changed.
#include "platform/storage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage_internal.h"

namespace plat {
namespace {

std::string g_dir = ".";

bool g_writable = true;

std::atomic<long> g_write_failures{0};

std::atomic<int> g_trouble{static_cast<int>(WriteTrouble::none)};

void note_trouble(int err, const std::string& dir) {
    std::error_code ec;
    g_trouble = static_cast<int>(write_trouble_of(err, std::filesystem::is_directory(dir, ec)));
}

// Temporaries are ".NAME.XXXXXX", the six characters chosen by mkstemp.
constexpr size_t kTmpSuffix = 6;

int g_lock_fd = -1;

// Makes and removes a temporary file: whether the folder takes new files at all (the cause of a
// refusal is noted).
bool probe_writable() {
    std::string tmpl = storage_path(".probe.XXXXXX");
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        note_trouble(errno, g_dir);
        return false;
    }
    const bool ok = ::write(fd, "x", 1) == 1;
    if (!ok) note_trouble(errno, g_dir);
    ::close(fd);
    ::unlink(buf.data());
    return ok;
}

// The versions of files (see file_version), by path. A file's version is given anew when a write of
// it is asked for, when a write fails, when it is deleted, and when the folder's file is found to
// differ from the one last seen; while writes of it are queued its version is that of the newest.
struct FileKey {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FileKey&) const = default;
};

FileKey key_of(const std::string& path) {
    FileKey k;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return k;
    k.exists = true;
    k.dev = st.st_dev;
    k.ino = st.st_ino;
    k.size = st.st_size;
    k.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    k.ctime_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return k;
}

struct Seen {
    uint64_t version = 0;
    int writing = 0;     // writes asked for and not yet done
    bool known = false;  // `key` is the file the version stands for
    FileKey key;
};

std::mutex g_seen_m;

std::map<std::string, Seen> g_seen;

uint64_t g_last_version = 0;

}  // namespace

namespace storage_internal {

void report_failure(const std::string& name, const std::string& dir, int err) {
    note_trouble(err, dir);
    ++g_write_failures;
    std::fprintf(stderr, "cannot save %s in the storage folder %s: %s\n", name.c_str(), dir.c_str(),
                 std::strerror(err != 0 ? err : EIO));
}

void report_failure(const std::string& name, int err) { report_failure(name, g_dir, err); }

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
bool read_fd(int fd, std::string& out, size_t limit, size_t max_lines) {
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

uint64_t note_write_asked(const std::string& target) {
    std::lock_guard<std::mutex> l(g_seen_m);
    Seen& s = g_seen[target];
    s.version = ++g_last_version;
    ++s.writing;
    return s.version;
}

void note_write_done(const std::string& target, bool ok) {
    std::lock_guard<std::mutex> l(g_seen_m);
    Seen& s = g_seen[target];
    s.writing = std::max(0, s.writing - 1);
    if (!ok) {
        // The folder keeps the text from before: whoever kept the new one must read again.
        s.version = ++g_last_version;
        s.known = false;
    } else if (s.writing == 0) {
        s.key = key_of(target);
        s.known = true;
    }
}

void note_deleted(const std::string& target) {
    std::lock_guard<std::mutex> l(g_seen_m);
    Seen& s = g_seen[target];
    s.version = ++g_last_version;
    s.known = false;
}

}  // namespace storage_internal

using namespace storage_internal;

bool set_storage_dir(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    // Queued writes go to the folder they were asked in, before anything else happens.
    drain_writes();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!std::filesystem::is_directory(path, ec)) return false;
    g_dir = path;
    // Keep one form: no trailing separator (except for the root itself).
    while (g_dir.size() > 1 && g_dir.back() == '/') g_dir.pop_back();
    g_trouble = static_cast<int>(WriteTrouble::none);
    g_writable = probe_writable();
    if (!g_writable)
        std::fprintf(stderr, "the storage folder %s cannot be written: settings and results will not be saved\n",
                     g_dir.c_str());
    return true;
}

const std::string& storage_dir() { return g_dir; }

bool storage_writable() { return g_writable; }

long write_failure_count() { return g_write_failures; }

WriteTrouble last_write_trouble() { return static_cast<WriteTrouble>(g_trouble.load()); }

WriteTrouble write_trouble_of(int err, bool folder_exists) {
    if (!folder_exists) return WriteTrouble::gone;
    if (err == ENOSPC || err == EDQUOT) return WriteTrouble::full;
    return WriteTrouble::not_writable;
}

int remove_stale_temporaries() {
    // The temporaries of queued writes are not stale.
    drain_writes();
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

bool lock_storage_dir() {
    const std::string path = storage_path(kLockName);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A link planted at the name is removed, never followed.
    if (fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A folder where no lock file can be made (read-only) cannot be written over by a second copy.
    if (fd < 0) return true;
    // The lock belongs to the open file: the system lets it go when the process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (g_lock_fd >= 0) ::close(g_lock_fd);
    g_lock_fd = fd;
    return true;
}

bool is_storage_file_name(const std::string& name) { return name == kJournalName || name == kLockName; }

uint64_t file_version(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return 0;
    std::lock_guard<std::mutex> l(g_seen_m);
    Seen& s = g_seen[path];
    if (s.writing > 0) return s.version;
    const FileKey now = key_of(path);
    if (!s.known || !(s.key == now)) {
        s.key = now;
        s.known = true;
        s.version = ++g_last_version;
    }
    return s.version;
}

}  // namespace plat
