// What the storage's files share among themselves; callers use platform/storage.h.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plat::storage_internal {

// The storage's own files: the journal of a set of writes, and the lock of the running copy.
constexpr const char* kJournalName = ".file-set";
constexpr const char* kLockName = ".lock";

// A failed write, told on stderr and counted, its cause noted (see last_write_trouble).
void report_failure(const std::string& name, const std::string& dir, int err);
void report_failure(const std::string& name, int err);  // in the storage folder
// Opens a file of the folder for reading, refusing symbolic links and anything but a regular file.
// -1 with errno set on failure.
int open_regular(const std::string& path);
// Reads up to `limit` bytes, stopping once `max_lines` line breaks have been read (0: no such stop).
bool read_fd(int fd, std::string& out, size_t limit, size_t max_lines = 0);
// Writes the whole buffer, riding out short writes and interrupted calls.
bool write_all(int fd, const std::string& text);
// Makes a completed rename durable: the directory entry itself must reach the disk.
void sync_dir(const std::string& dir);

// The file versions' book-keeping (see file_version), by path.
uint64_t note_write_asked(const std::string& target);
void note_write_done(const std::string& target, bool ok);
void note_deleted(const std::string& target);

// The background writer's queue as reads see it: the text of the newest queued write of a name,
// whether one is queued, and the files the queue writes. Empty while writes are made at once.
std::optional<std::string> queued_text(const std::string& name);
bool is_queued(const std::string& name);
std::vector<std::string> queued_names();

}  // namespace plat::storage_internal
