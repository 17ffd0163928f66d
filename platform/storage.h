// The app's storage folder and the plain text files kept in it.
//
// Every file the app writes lives directly in one folder, chosen once at start-up (the platform's
// per-user preference folder, or --storage DIR). Names are plain file names: anything that could
// reach outside the folder is refused, and a refused name acts on nothing.
//
// A write that replaces a file goes through a temporary file in the same folder that is flushed to
// disk and then renamed over the target, so the file is always either the old or the new text,
// never half written and never missing.
#pragma once
#include <optional>
#include <string>

namespace plat {

// Sets the folder; creates it when missing. False (and the folder unchanged) when it cannot be made.
bool set_storage_dir(const std::string& path);
// The folder in use; "." until set_storage_dir is called.
const std::string& storage_dir();

// True for a plain file name inside the folder: 1 to 240 bytes, no '/', '\\', ':', NUL or "..".
bool valid_file_name(const std::string& name);
// The full path of a file of the folder; "" for a refused name.
std::string storage_path(const std::string& name);

// Replaces the file with `text` (created when missing), atomically.
bool file_write(const std::string& name, const std::string& text);
// Adds `text` at the end of the file (created when missing).
bool file_append(const std::string& name, const std::string& text);
// The whole file; nullopt when it is missing, unreadable or the name is refused.
std::optional<std::string> file_read(const std::string& name);
// Removes the file; false when there was none or the name is refused.
bool file_delete(const std::string& name);
// True when a regular file of that name is in the folder.
bool file_exists(const std::string& name);

// Test hooks. While on, every replacing write fails just before its rename (after the temporary
// file is complete), as a crash at the worst moment would; the temporary file is removed.
void set_fail_before_rename_for_tests(bool on);
// Number of replacing writes that completed since the program started.
long replace_count_for_tests();

}  // namespace plat
