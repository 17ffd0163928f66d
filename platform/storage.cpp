// The reads of the storage, which see a queued write as if it were already in the folder, and the
// appends, deletions and listings built on them.
#include "platform/storage.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage_internal.h"

namespace plat {

using namespace storage_internal;

namespace {

std::function<void()> g_listing_pause;

}  // namespace

bool file_append(const std::string& name, const std::string& text) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    std::string whole;
    if (auto queued = queued_text(name)) return file_write(name, *queued + text);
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
    if (auto queued = queued_text(name)) {
        if (queued->size() > max_bytes) return std::nullopt;
        return queued;
    }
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
    std::string out;
    if (auto queued = queued_text(name)) {
        out = queued->substr(0, max_bytes);
    } else {
        const int fd = open_regular(path);
        if (fd < 0) return std::nullopt;
        const bool ok = read_fd(fd, out, max_bytes, max_lines);
        ::close(fd);
        if (!ok) return std::nullopt;
    }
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
    // A queued write of the name would bring the file back after the deletion.
    drain_writes();
    // A regular file, or a link planted at the name (the link goes, never what it points to).
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return false;
    const bool removed = ::unlink(path.c_str()) == 0;
    note_deleted(path);
    return removed;
}

bool file_exists(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    if (is_queued(name)) return true;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> file_list() {
    // The queue is looked at before the folder: a write leaves the queue only once its rename is
    // done, so a file is either still queued at this point or already in the folder when it is read.
    // (Read the other way round, a file renamed in between would be in neither.)
    std::vector<std::string> out;
    out = queued_names();
    if (g_listing_pause) g_listing_pause();
    DIR* d = ::opendir(storage_dir().c_str());
    if (d) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (!valid_file_name(n) || is_temporary_name(n) || is_storage_file_name(n)) continue;
            if (e->d_type == DT_REG || (e->d_type == DT_UNKNOWN && file_exists(n))) out.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void set_listing_pause_for_tests(std::function<void()> f) { g_listing_pause = std::move(f); }

}  // namespace plat
