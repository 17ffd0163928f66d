#include "platform/storage.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string g_dir = ".";
std::atomic<bool> g_fail_before_rename{false};
std::atomic<long> g_exit_at_step{-1}, g_steps{0};

// The moments a kill can split a write at: before each rename, and before a set's journal goes.
void crash_point_for_tests() {
    if (g_exit_at_step >= 0 && g_steps++ == g_exit_at_step) ::_exit(0);
}
std::atomic<long> g_replace_count{0};
bool g_writable = true;
std::atomic<long> g_write_failures{0};
std::atomic<int> g_trouble{static_cast<int>(WriteTrouble::none)};

void note_trouble(int err, const std::string& dir) {
    std::error_code ec;
    g_trouble = static_cast<int>(write_trouble_of(err, std::filesystem::is_directory(dir, ec)));
}

// Temporaries are ".NAME.XXXXXX", the six characters chosen by mkstemp.
constexpr size_t kTmpSuffix = 6;
// The storage's own files: the journal of a set of writes, and the lock of the running copy.
constexpr const char* kJournalName = ".file-set";
constexpr const char* kLockName = ".lock";
int g_lock_fd = -1;
int g_log_fd = -1;
std::atomic<long> g_log_seq{0};

// One record of the write log, in one write(2) so that a kill leaves it whole or absent.
void log_record(const std::string& rec) {
    if (g_log_fd < 0) return;
    const char* p = rec.data();
    size_t left = rec.size();
    while (left > 0) {
        const ssize_t n = ::write(g_log_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The texts of the log: a file's name and text, or only its name for a large one.
constexpr size_t kLogTextMax = 64 * 1024;
std::string log_file(const std::string& name, const std::string& text) {
    if (text.size() > kLogTextMax) return name + " -1\n";
    return name + " " + std::to_string(text.size()) + "\n" + text + "\n";
}
std::function<void()> g_listing_pause;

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

namespace {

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

void note_write_asked(const std::string& target) {
    std::lock_guard<std::mutex> l(g_seen_m);
    Seen& s = g_seen[target];
    s.version = ++g_last_version;
    ++s.writing;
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

// One replacing write: where it goes and what it holds. The names are made when the write is asked
// for, so a write keeps the folder it was asked in.
// A text made when it is first needed, once, on whichever thread needs it first.
class LateText {
public:
    explicit LateText(std::function<std::string()> make) : make_(std::move(make)) {}
    const std::string& get() {
        std::call_once(once_, [this] {
            text_ = make_();
            make_ = nullptr;  // what it holds (a picture's pixels) is freed now
        });
        return text_;
    }

private:
    std::once_flag once_;
    std::function<std::string()> make_;
    std::string text_;
};

struct Job {
    std::string name, target, tmpl, dir, text;
    // A set of writes made as one unit: `name` and `text` are then the journal's, and the members
    // are written after it (see file_write_set).
    std::vector<Job> members;
    long log_seq = 0;  // its number in the write log (0: not logged)
    // A member whose text is made late (see SetFile); `text` is then unused. A set with such a
    // member makes its journal's text when it is carried out.
    std::shared_ptr<LateText> late;
    const std::string& bytes() const { return late ? late->get() : text; }
    // A late member whose made text is empty is no member.
    bool left_out() const { return late && late->get().empty(); }
};

// True when the file in the folder holds exactly `text`.
bool holds_text(const std::string& target, const std::string& text) {
    const int fd = open_regular(target);
    if (fd < 0) return false;
    struct stat st {};
    bool same = false;
    if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) == text.size()) {
        std::string now;
        same = read_fd(fd, now, text.size() + 1) && now == text;
    }
    ::close(fd);
    return same;
}

// The replace itself: the text into a new temporary file of the folder, flushed to disk, renamed
// over the target. The folder's entry is flushed here when `sync_folder`, else by the caller.
bool replace_file_once(const Job& j, bool sync_folder) {
    // Rewriting the same bytes would only cost a flush to disk; the file stays as it is.
    if (holds_text(j.target, j.bytes())) return true;
    // The temporary file sits in the same folder, so the rename never crosses file systems.
    // A rename replaces a symbolic link at the target's name itself: nothing is written through it.
    std::vector<char> buf(j.tmpl.begin(), j.tmpl.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        report_failure(j.name, j.dir, errno);
        return false;
    }
    const std::string tmp(buf.data());
    ::fchmod(fd, 0644);

    bool ok = write_all(fd, j.bytes()) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && g_fail_before_rename) ok = false;
    if (ok) crash_point_for_tests();
    if (ok && ::rename(tmp.c_str(), j.target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        report_failure(j.name, j.dir, err);
        return false;
    }
    if (sync_folder) sync_dir(j.dir);
    ++g_replace_count;
    return true;
}

bool replace_file(const Job& j, bool sync_folder) {
    const bool ok = replace_file_once(j, sync_folder);
    note_write_done(j.target, ok);
    return ok;
}

// The journal's text: a first line, then for each file its name, its length in bytes and its text,
// and an end line. Written whole by one replace, so it is either complete or not there.
constexpr const char* kJournalHead = "file set 1\n";
constexpr const char* kJournalEnd = "end\n";

std::string journal_text(const std::vector<Job>& members) {
    std::string out = kJournalHead;
    for (const Job& m : members) {
        if (m.left_out()) continue;
        const std::string& t = m.bytes();
        out += m.name + "\n" + std::to_string(t.size()) + "\n" + t + "\n";
    }
    return out + kJournalEnd;
}

bool has_late_member(const std::vector<Job>& members) {
    return std::any_of(members.begin(), members.end(), [](const Job& m) { return m.late != nullptr; });
}

// The files of a journal's text; false for any text that is not a complete journal of valid names.
bool parse_journal(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    const std::string head = kJournalHead, end = kJournalEnd;
    if (text.compare(0, head.size(), head) != 0) return false;
    size_t pos = head.size();
    while (text.compare(pos, std::string::npos, end) != 0) {
        const size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false;
        std::string name = text.substr(pos, nl - pos);
        const size_t nl2 = text.find('\n', nl + 1);
        if (nl2 == std::string::npos || nl2 == nl + 1 || nl2 - nl - 1 > 12) return false;
        size_t len = 0;
        for (size_t i = nl + 1; i < nl2; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            len = len * 10 + static_cast<size_t>(text[i] - '0');
        }
        const size_t start = nl2 + 1;
        if (!valid_file_name(name) || name == kJournalName || name == kLockName || is_temporary_name(name) ||
            len > text.size() - start || start + len >= text.size() || text[start + len] != '\n')
            return false;
        out.emplace_back(std::move(name), text.substr(start, len));
        pos = start + len + 1;
    }
    return true;
}

// A set of writes: the journal is written and flushed, then each member, then the journal goes. A
// kill before the journal's rename leaves every member as it was; after it, the journal is complete
// and the next start-up writes the members from it (finish_interrupted_writes).
bool write_set(const Job& j) {
    // Members made late are made now, before the journal that holds their texts.
    Job late_journal;
    if (has_late_member(j.members))
        late_journal = Job{j.name, j.target, j.tmpl, j.dir, journal_text(j.members), {}, 0, nullptr};
    if (!replace_file(late_journal.name.empty() ? j : late_journal, /*sync_folder=*/true)) {
        for (const Job& m : j.members) note_write_done(m.target, false);
        return false;
    }
    bool ok = true;
    for (const Job& m : j.members) {
        if (m.left_out())
            note_write_done(m.target, true);
        else
            ok = replace_file(m, /*sync_folder=*/false) && ok;
    }
    sync_dir(j.dir);
    // A member that failed stays in the journal, for the next start-up to write.
    if (ok) {
        crash_point_for_tests();
        ::unlink(j.target.c_str());
        sync_dir(j.dir);
    }
    return ok;
}

bool carry_out(const Job& j, bool sync_folder) {
    const bool ok = j.members.empty() ? replace_file(j, sync_folder) : write_set(j);
    if (j.log_seq > 0) log_record("done " + std::to_string(j.log_seq) + "\n");
    return ok;
}

// Logs a write as it is asked for (see set_write_log).
void log_ask(Job& j) {
    if (g_log_fd < 0) return;
    j.log_seq = ++g_log_seq;
    std::string rec = "ask " + std::to_string(j.log_seq) + " " + std::to_string(j.members.empty() ? 1 : j.members.size()) + "\n";
    if (j.members.empty()) rec += log_file(j.name, j.bytes());
    for (const Job& m : j.members)
        if (!m.left_out()) rec += log_file(m.name, m.bytes());
    log_record(rec);
}

// The queue of background writes and the one thread that carries them out, oldest first. A job
// stays at the front of the queue until its rename is done, so that the queue and the folder
// together always show every write asked for. After the last job of a batch the folders written
// are flushed once, before the queue counts as written out.
class Writer {
public:
    ~Writer() {
        {
            std::unique_lock<std::mutex> l(m_);
            held_ = false;
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // False when the writer thread cannot be started: the caller then writes at once.
    bool push(Job& j) {
        {
            std::unique_lock<std::mutex> l(m_);
            if (!thread_.joinable()) {
                try {
                    thread_ = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                    return false;
                }
            }
            // A disk that cannot keep up holds the caller back rather than the queue growing
            // without end (a writer held by a test is never waited for).
            idle_.wait(l, [this] { return held_ || queued_bytes_ < kMaxQueuedBytes; });
            // (A text made late is not held until it is written, and counts nothing here.)
            queued_bytes_ += j.text.size();
            queue_.push_back(std::move(j));
        }
        wake_.notify_all();
        return true;
    }

    void drain() {
        std::unique_lock<std::mutex> l(m_);
        if (held_) {
            held_ = false;
            wake_.notify_all();
        }
        idle_.wait(l, [this] { return queue_.empty() && !syncing_; });
    }

    bool held() {
        std::lock_guard<std::mutex> l(m_);
        return held_;
    }

    void hold(bool on) {
        {
            std::lock_guard<std::mutex> l(m_);
            held_ = on;
        }
        wake_.notify_all();
    }

    // The text of the newest queued write of the name, if any.
    std::optional<std::string> text_of(const std::string& name) {
        std::lock_guard<std::mutex> l(m_);
        if (const Job* j = newest(name)) return j->bytes();
        return std::nullopt;
    }

    // Whether the text is that of the newest queued write of the name; nullopt when none is queued.
    std::optional<bool> queued_text_is(const std::string& name, const std::string& text) {
        std::lock_guard<std::mutex> l(m_);
        if (const Job* j = newest(name)) return j->bytes() == text;
        return std::nullopt;
    }

    bool has(const std::string& name) {
        std::lock_guard<std::mutex> l(m_);
        return newest(name) != nullptr;
    }

    // The files the queue writes (the members of a set, not its journal).
    std::vector<std::string> names() {
        std::lock_guard<std::mutex> l(m_);
        std::vector<std::string> out;
        for (const Job& j : queue_) {
            if (j.members.empty()) out.push_back(j.name);
            for (const Job& m : j.members)
                if (!m.left_out()) out.push_back(m.name);
        }
        return out;
    }

private:
    // The newest queued write of a file, a set's member included; the caller holds the lock.
    const Job* newest(const std::string& name) const {
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            for (auto m = it->members.rbegin(); m != it->members.rend(); ++m)
                if (m->name == name && !m->left_out()) return &*m;
            if (it->members.empty() && it->name == name) return &*it;
        }
        return nullptr;
    }

    void run() {
        std::vector<std::string> written_dirs;
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            wake_.wait(l, [this] { return (!queue_.empty() && !held_) || (stop_ && queue_.empty()); });
            if (queue_.empty()) return;
            // References to the front stay good while others are added at the back.
            const Job& j = queue_.front();
            l.unlock();
            if (carry_out(j, /*sync_folder=*/false) &&
                std::find(written_dirs.begin(), written_dirs.end(), j.dir) == written_dirs.end())
                written_dirs.push_back(j.dir);
            l.lock();
            queued_bytes_ -= std::min(queued_bytes_, queue_.front().text.size());
            queue_.pop_front();
            idle_.notify_all();
            if (queue_.empty()) {
                syncing_ = true;
                l.unlock();
                for (const std::string& d : written_dirs) sync_dir(d);
                written_dirs.clear();
                l.lock();
                syncing_ = false;
                if (queue_.empty()) idle_.notify_all();
            }
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    static constexpr size_t kMaxQueuedBytes = 16u << 20;
    std::deque<Job> queue_;
    size_t queued_bytes_ = 0;  // the texts of the queue
    bool held_ = false, stop_ = false, syncing_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}
std::atomic<bool> g_background{false};

// The file as a read sees it: the newest queued write, else the file in the folder.
std::optional<std::string> queued_text(const std::string& name) {
    if (!g_background) return std::nullopt;
    return writer().text_of(name);
}

}  // namespace

void set_background_writes(bool on) {
    if (!on) drain_writes();
    g_background = on;
}
bool background_writes() { return g_background; }
void drain_writes() {
    if (g_background) writer().drain();
}
void hold_background_writer_for_tests(bool on) { writer().hold(on); }
bool background_writer_held_for_tests() { return writer().held(); }

namespace {
// The job that replaces one file of the folder; false for a refused name.
bool make_job(const std::string& name, const std::string& text, Job& j) {
    const std::string target = storage_path(name);
    std::string tmpl = storage_path("." + name + ".XXXXXX");
    if (target.empty() || tmpl.empty()) return false;
    j = Job{name, target, std::move(tmpl), g_dir, text, {}, 0, nullptr};
    return true;
}
}  // namespace

namespace {
// Asks for a write: logged, given the files' new versions, then queued, or carried out at once.
bool ask(Job& j) {
    log_ask(j);
    note_write_asked(j.target);
    for (const Job& m : j.members) note_write_asked(m.target);
    if (!g_background) return carry_out(j, /*sync_folder=*/true);
    return writer().push(j) || carry_out(j, /*sync_folder=*/true);
}
}  // namespace

bool file_write(const std::string& name, const std::string& text) {
    Job j;
    if (!make_job(name, text, j)) return false;
    // The same text as the newest queued write of the name needs no second write; any other text
    // is compared with the folder's file by the writer, when the writes before it are done.
    if (g_background && writer().queued_text_is(name, text).value_or(false)) return true;
    return ask(j);
}

bool file_write_late(const std::string& name, std::function<std::string()> make) {
    Job j;
    if (!make_job(name, {}, j)) return false;
    j.late = std::make_shared<LateText>(std::move(make));
    return ask(j);
}

bool file_write_set(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<SetFile> set;
    set.reserve(files.size());
    for (const auto& [name, text] : files) set.push_back(SetFile{name, text, nullptr});
    return file_write_set_late(set);
}

bool file_write_set_late(const std::vector<SetFile>& files) {
    std::vector<Job> members;
    for (const SetFile& f : files) {
        Job m;
        if (!make_job(f.name, f.make ? std::string() : f.text, m) || f.name == kJournalName || f.name == kLockName)
            return false;
        if (f.make) m.late = std::make_shared<LateText>(f.make);
        members.push_back(std::move(m));
    }
    // The journal's temporary is ".file-set.XXXXXX": a dot is not doubled. With a member made late
    // the journal is made with it, when the set is carried out.
    std::string journal = has_late_member(members) ? std::string() : journal_text(members);
    Job j{kJournalName, storage_path(kJournalName), storage_path(std::string(kJournalName) + ".XXXXXX"), g_dir,
          std::move(journal), std::move(members), 0, nullptr};
    return ask(j);
}

int finish_interrupted_writes() {
    // The journal of a queued set is no journal of a set cut short.
    drain_writes();
    const auto text = file_read_at_most(kJournalName, 256u << 20);
    std::vector<std::pair<std::string, std::string>> files;
    int written = 0;
    if (text && parse_journal(*text, files)) {
        bool ok = true;
        for (const auto& [name, body] : files) {
            Job m;
            const bool made = make_job(name, body, m);
            if (made) note_write_asked(m.target);
            ok = made && replace_file(m, /*sync_folder=*/false) && ok;
            written += ok ? 1 : 0;
        }
        sync_dir(g_dir);
        // Kept when a member could not be written, so that a later start-up tries again.
        if (!ok) return written;
    } else if (text) {
        std::fprintf(stderr, "a damaged journal of writes in the storage folder %s was removed\n", g_dir.c_str());
    }
    const std::string path = storage_path(kJournalName);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        ::unlink(path.c_str());
        sync_dir(g_dir);
    }
    return written;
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

bool set_write_log(const std::string& path) {
    drain_writes();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (g_log_fd >= 0) ::close(g_log_fd);
    g_log_fd = fd;
    // The folder as the writes find it.
    std::vector<std::string> names = file_list();
    std::string rec = "base " + std::to_string(names.size()) + "\n";
    for (const std::string& n : names) {
        const auto text = file_read_at_most(n, kLogTextMax);
        rec += text ? log_file(n, *text) : n + " -1\n";
    }
    log_record(rec);
    return true;
}

void write_log_note(const std::string& text) {
    if (g_log_fd >= 0) log_record("note " + text + "\n");
}

bool is_storage_file_name(const std::string& name) { return name == kJournalName || name == kLockName; }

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

bool file_exists(const std::string& name) {
    const std::string path = storage_path(name);
    if (path.empty()) return false;
    if (g_background && writer().has(name)) return true;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> file_list() {
    // The queue is looked at before the folder: a write leaves the queue only once its rename is
    // done, so a file is either still queued at this point or already in the folder when it is read.
    // (Read the other way round, a file renamed in between would be in neither.)
    std::vector<std::string> out;
    if (g_background) out = writer().names();
    if (g_listing_pause) g_listing_pause();
    DIR* d = ::opendir(g_dir.c_str());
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

void set_fail_before_rename_for_tests(bool on) { g_fail_before_rename = on; }
void set_exit_at_write_step_for_tests(long step) {
    g_steps = 0;
    g_exit_at_step = step;
}
void set_listing_pause_for_tests(std::function<void()> f) { g_listing_pause = std::move(f); }
long replace_count_for_tests() { return g_replace_count; }

}  // namespace plat
