// The writes of the storage: each file replaced whole through a temporary and a rename, sets of
// files made one unit by a journal, the write log of tests, and the background writer that carries
// the writes out in the order they were asked for.
#include "platform/storage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage_internal.h"

namespace plat {

using namespace storage_internal;

namespace {

std::atomic<bool> g_fail_before_rename{false};

std::atomic<long> g_exit_at_step{-1}, g_steps{0};

// The moments a kill can split a write at: before each rename, and before a set's journal goes.
void crash_point_for_tests() {
    if (g_exit_at_step >= 0 && g_steps++ == g_exit_at_step) ::_exit(0);
}

std::atomic<long> g_replace_count{0};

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

// The job that replaces one file of the folder; false for a refused name.
bool make_job(const std::string& name, const std::string& text, Job& j) {
    const std::string target = storage_path(name);
    std::string tmpl = storage_path("." + name + ".XXXXXX");
    if (target.empty() || tmpl.empty()) return false;
    j = Job{name, target, std::move(tmpl), storage_dir(), text, {}, 0, nullptr};
    return true;
}

// Asks for a write: logged, given the files' new versions (told to `asked`, the job's own first,
// then its members'), then queued, or carried out at once. The versions are told here, as they are
// given: read back after the write is queued, one could already be that of the writer's failure.
bool ask(Job& j, std::vector<uint64_t>* asked = nullptr) {
    log_ask(j);
    const uint64_t own = note_write_asked(j.target);
    if (asked) asked->push_back(own);
    for (const Job& m : j.members) {
        const uint64_t v = note_write_asked(m.target);
        if (asked) asked->push_back(v);
    }
    if (!g_background) return carry_out(j, /*sync_folder=*/true);
    return writer().push(j) || carry_out(j, /*sync_folder=*/true);
}

}  // namespace

namespace storage_internal {

// The file as a read sees it: the newest queued write, else the file in the folder.
std::optional<std::string> queued_text(const std::string& name) {
    if (!g_background) return std::nullopt;
    return writer().text_of(name);
}

bool is_queued(const std::string& name) { return g_background && writer().has(name); }

std::vector<std::string> queued_names() {
    if (!g_background) return {};
    return writer().names();
}

}  // namespace storage_internal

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

bool file_write(const std::string& name, const std::string& text) {
    Job j;
    if (!make_job(name, text, j)) return false;
    // The same text as the newest queued write of the name needs no second write; any other text
    // is compared with the folder's file by the writer, when the writes before it are done.
    if (g_background && writer().queued_text_is(name, text).value_or(false)) return true;
    return ask(j);
}

bool file_write_late(const std::string& name, std::function<std::string()> make, uint64_t* version) {
    Job j;
    if (!make_job(name, {}, j)) return false;
    j.late = std::make_shared<LateText>(std::move(make));
    std::vector<uint64_t> asked;
    const bool ok = ask(j, &asked);
    if (version) *version = asked.front();
    return ok;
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
    Job j{kJournalName, storage_path(kJournalName), storage_path(std::string(kJournalName) + ".XXXXXX"), storage_dir(),
          std::move(journal), std::move(members), 0, nullptr};
    std::vector<uint64_t> asked;
    const bool ok = ask(j, &asked);
    for (size_t n = 0; n < files.size(); ++n)
        if (files[n].version) *files[n].version = asked[n + 1];
    return ok;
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
        sync_dir(storage_dir());
        // Kept when a member could not be written, so that a later start-up tries again.
        if (!ok) return written;
    } else if (text) {
        std::fprintf(stderr, "a damaged journal of writes in the storage folder %s was removed\n", storage_dir().c_str());
    }
    const std::string path = storage_path(kJournalName);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        ::unlink(path.c_str());
        sync_dir(storage_dir());
    }
    return written;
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

void set_fail_before_rename_for_tests(bool on) { g_fail_before_rename = on; }

void set_exit_at_write_step_for_tests(long step) {
    g_steps = 0;
    g_exit_at_step = step;
}

long replace_count_for_tests() { return g_replace_count; }

}  // namespace plat
