// The app's storage folder and the plain text files kept in it.
//
// Every file the app writes lives directly in one folder, chosen once at start-up (the platform's
// per-user preference folder, or --storage DIR). Names are plain file names: anything that could
// reach outside the folder is refused, and a refused name acts on nothing.
//
// A write that replaces a file goes through a temporary file in the same folder that is flushed to
// disk and then renamed over the target, so the file is always either the old or the new text,
// never half written and never missing. Every write of the app, appends included, goes that way; a
// symbolic link at a file's name is replaced, never written through, and never read.
//
// A write that fails is counted and told on stderr, so the app can tell the user that it cannot save.
//
// A write whose text is already the file's, byte for byte, leaves the file alone.
//
// With background writing on (the app turns it on at start-up), replacing writes are queued and
// carried out in order by one writer thread, so the caller does not wait for the disk. The queue is
// part of the folder for every other call: a read, a check or a listing sees a queued write as done,
// a deletion or anything that acts on the folder itself waits until the queue has been written out.
// A kill therefore loses at most the newest queued writes, never an older one before a newer one.
// drain_writes() waits for the queue; the app calls it when it ends and when it is sent to the
// background.
#pragma once
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Sets the folder; creates it when missing. False (and the folder unchanged) when it cannot be made.
// Then tries whether a file can be made in the folder (see storage_writable); when none can, says
// so on stderr.
bool set_storage_dir(const std::string& path);
// Removes the temporary files that replacing writes cut short by a kill left in the folder; the
// app calls it once at start-up. The number removed.
int remove_stale_temporaries();
// Finishes a set of writes (file_write_set) that a kill cut short: when the folder holds the set's
// complete journal, its files are written from it; then the journal goes. The app calls it once at
// start-up, before it reads any file. The number of files written.
int finish_interrupted_writes();
// Takes the folder for this process: false when another running process holds it. The lock is
// the system's lock on an open file in the folder, so a copy that crashed or was killed leaves
// none behind. A folder where the lock file cannot be made (read-only) is taken without it.
bool lock_storage_dir();
// Whether a file could be created in the folder when it was set (false for a read-only folder).
bool storage_writable();
// Replacing writes and appends that failed since the program started.
long write_failure_count();
// Why saving fails: the folder takes no new files, the disk is full, or the folder is gone.
enum class WriteTrouble { none, not_writable, full, gone };
// The cause of the latest failed write, or of the folder found unwritable when it was set; none
// while nothing has failed.
WriteTrouble last_write_trouble();
// The cause a failed write's error number names, given whether the folder still stands: a missing
// folder is gone whatever the error; no space or quota left is full; anything else is not writable.
WriteTrouble write_trouble_of(int err, bool folder_exists);
// The folder in use; "." until set_storage_dir is called.
const std::string& storage_dir();

// True for a plain file name inside the folder: 1 to 240 bytes, no '/', '\\', ':', NUL or "..".
bool valid_file_name(const std::string& name);
// The full path of a file of the folder; "" for a refused name.
std::string storage_path(const std::string& name);

// Turns background writing on or off (off at first); turning it off waits for the queue.
void set_background_writes(bool on);
bool background_writes();
// Waits until every queued write has reached the disk (or failed, and been counted).
void drain_writes();

// Replaces the file with `text` (created when missing), atomically. With background writing on the
// write is queued, and true means it was taken (a failure is counted when it happens).
[[nodiscard]] bool file_write(const std::string& name, const std::string& text);
// file_write with a text made by `make` when the write is carried out (by the writer thread with
// background writing on), not by the caller: for a large text assembled from parts the caller keeps
// unchanged. `make` is called once, on whichever thread first needs the text (a read of the queued
// file needs it too); its text then stands for every read. `version`, when given, is told the
// file's version the write was asked under (see file_version): the file keeps it once the write has
// landed, and moves on from it if the write fails, whenever the writer gets to it.
[[nodiscard]] bool file_write_late(const std::string& name, std::function<std::string()> make,
                                   uint64_t* version = nullptr);
// Replaces several files as one unit: a kill or a crash at any moment leaves either all of them as
// they were or all of them with the new texts (see finish_interrupted_writes). The texts go first
// into a journal in the folder that is flushed to disk, then to their files. Queued as one write
// with background writing on. False, with nothing written, when a name is refused.
[[nodiscard]] bool file_write_set(const std::vector<std::pair<std::string, std::string>>& files);
// A member of a set whose text is either given, or made by `make` when the set is carried out (by
// the writer thread with background writing on), before the set's journal is written: work the
// caller should not wait for, such as encoding a picture. `make` is called once, on whichever
// thread first needs the text (a read of the queued file needs it too); its text then stands for
// every read. A member whose made text is empty is left out of the set, its file untouched.
// `version`, when given, is told the member's version as file_write_late tells it.
struct SetFile {
    std::string name, text;
    std::function<std::string()> make;
    uint64_t* version = nullptr;
};
[[nodiscard]] bool file_write_set_late(const std::vector<SetFile>& files);
// Adds `text` at the end of the file (created when missing): the old text and the new one are written
// together in one atomic replace, so a kill leaves the file as it was before or after.
[[nodiscard]] bool file_append(const std::string& name, const std::string& text);
// The whole file; nullopt when it is missing, unreadable, no regular file or the name is refused.
std::optional<std::string> file_read(const std::string& name);
// The whole file when it holds at most `max_bytes`; nullopt as file_read, and for a larger file
// (which is then not read at all).
std::optional<std::string> file_read_at_most(const std::string& name, size_t max_bytes);
// The start of the file: its first `max_lines` lines, each with its line break, reading no further
// than they go and never more than `max_bytes` in all; nullopt as file_read.
std::optional<std::string> file_read_head(const std::string& name, size_t max_lines, size_t max_bytes);
// The file's first line without its line break (see file_read_head).
std::optional<std::string> file_read_first_line(const std::string& name, size_t max_bytes = 4096);
// A number that stays the same while the file's text, as a read sees it, stays the same: it changes
// with every write, append and deletion of the name through these calls, with a queued write that
// failed, and with a change made outside them (told by the file's identity, size and times). So a
// reader can keep what it made of the text and know when to read it again. (A change beside these
// calls that keeps the file's size, made within the clock tick of the one before, cannot be told.)
// 0 for a refused name.
uint64_t file_version(const std::string& name);
// Removes the file; false when there was none or the name is refused.
bool file_delete(const std::string& name);
// True when a regular file of that name is in the folder (a symbolic link is none).
bool file_exists(const std::string& name);
// The names of the regular files of the folder, sorted, in one listing; temporaries of writes and
// the storage's own files excluded. Every file written before the call is in it.
std::vector<std::string> file_list();
// True for the storage's own files in the folder (the journal of a set of writes, the lock).
bool is_storage_file_name(const std::string& name);
// True for the name of a temporary file of a replacing write (".NAME.XXXXXX").
bool is_temporary_name(const std::string& name);

// Test hook: from now on every write asked for is logged to the file at `path` (replaced), each in
// one append: first "base N" and the folder's files, then for each write "ask SEQ N" and its files,
// and "done SEQ" once it is carried out. A file is logged as "NAME LENGTH", a line break, its text and
// a line break; a file over 64 KiB as "NAME -1" alone. False when the log cannot be made.
bool set_write_log(const std::string& path);
// Adds "note TEXT" to the write log, when there is one (TEXT on one line): what the app means the
// writes asked so far to store, for a test to hold the folder to.
void write_log_note(const std::string& text);

// Test hooks. While on, every replacing write fails just before its rename (after the temporary
// file is complete), as a crash at the worst moment would; the temporary file is removed.
void set_fail_before_rename_for_tests(bool on);
// Ends the process at once, as a kill would, at the write step `step` counted from this call (-1:
// never). The steps are the moments before each rename of a replacing write (the journal of a set
// and each of its files) and the moment before a set's journal is removed.
void set_exit_at_write_step_for_tests(long step);
// Called by file_list between its look at the queue and its look at the folder (empty: nothing).
void set_listing_pause_for_tests(std::function<void()> f);
// Number of replacing writes that completed since the program started.
long replace_count_for_tests();
// Holds the writer thread before it takes its next write while on, so a test can look at the
// folder while writes are queued.
void hold_background_writer_for_tests(bool on);
bool background_writer_held_for_tests();

}  // namespace plat
