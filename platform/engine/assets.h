// The app's asset folder: the pictures, their origins and the font faces. Everything in it is read
// through SDL's file streams, so the same code reads the folder beside the binary on a desktop and
// the package's assets on a phone (where SDL opens relative paths inside the package). The folder's
// files.txt lists every file in it: a package cannot be listed or probed file by file.
#pragma once
#include <string>
#include <vector>

namespace plat {

// The folder as a prefix of paths ("" on a phone: paths relative to the package's assets).
const std::string& assets_dir();
// The path SDL opens for a file of the folder ("sprites/x.svg").
std::string asset_path(const std::string& name);
// Whether files.txt lists the file.
bool asset_exists(const std::string& name);
// Every listed file whose name starts with `prefix`, in order.
std::vector<std::string> asset_names(const std::string& prefix);
// The whole file; false when it cannot be read.
bool asset_read(const std::string& name, std::string& out);

}  // namespace plat
