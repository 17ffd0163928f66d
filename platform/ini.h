// The ini store: named sections of named keys in a text file of the app's storage folder.
//
// Each use opens the file, reads or writes a group of keys and closes it; no file stays open between
// uses. The keys are parsed once and kept in memory: an opening finds them ready while the file's
// text is the one they came from (storage's file_version tells), so a read is a lookup; a file
// changed in any other way is read and parsed again at its next opening. Reads never fail: a missing
// file, section or key, or a value that is not a finite number, gives the caller's default. Writes collect in memory and reach the disk at close(), in one atomic
// replace of the whole file, so a group of keys written in one opening lands together or not at all.
// (Openings of one file at the same time share its keys: one sees the other's writes at once.)
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage.h"

namespace plat {

class IniFile {
public:
    IniFile();
    ~IniFile();  // closes (and so saves) a file still open
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Opens a file of the storage folder; a missing or unreadable file opens empty. Closes any file
    // open before. False only for a refused name, and the object is then closed.
    bool open(const std::string& name);
    bool is_open() const;

    // The key as a number; `def` when missing or when its text, taken whole, is not a finite number
    // ("", "nan", "inf", "12x").
    double read_real(const std::string& section, const std::string& key, double def) const;
    std::string read_string(const std::string& section, const std::string& key,
                            const std::string& def) const;
    bool has_key(const std::string& section, const std::string& key) const;

    // Sets the key, creating the section and key as needed; kept in memory until close(). Refused
    // (false, nothing changed) when no file is open, a name cannot be stored (empty key, key with
    // '=' or a line break, section with ']' or a line break, either with blanks at its ends), the
    // number is not finite, or the text has a line break or blanks at its ends.
    bool write_real(const std::string& section, const std::string& key, double value);
    bool write_string(const std::string& section, const std::string& key, const std::string& value);

    // Writes the file when anything was written since open(), then closes. False when that write
    // failed (the file on disk is then the one from before). Closing a closed file is a no-op.
    bool close();
    // Writes the file, when anything was written since open(), together with `files` as one unit
    // (plat::file_write_set_late: the file's text is joined when the set is carried out, from the
    // keys as they stand now), then closes. False when that set was refused or failed; the keys
    // kept then give way to the file on disk at the next opening.
    bool close_with(std::vector<SetFile> files);

    // Test hook: files read and parsed since the program started.
    static long parse_count_for_tests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
