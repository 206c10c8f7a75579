// Rewriting a file in place, for when a save cannot go through a new file
// (the folder takes no new file, or a new file could not keep the old one's
// links, owner, group or attributes), without losing the old content.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Makes `data` the whole content of the existing regular file at `path`
// (the name `file_name` leads to). The old bytes are read first and kept;
// room for the new ones is reserved where the file system allows; then the
// new bytes go over the old ones and are flushed to the disk. If any step
// fails, the old bytes are written back and the file cut to its old size,
// so that it holds its old content byte for byte, and the error is thrown.
// Links, owner, group, permission bits and attributes stay, being the same
// file's. A crash during the rewrite itself can leave it mixed: only a new
// file can rule that out.
//
// Throws FileError: Create when the file cannot be opened for reading and
// writing or is no longer a regular file, Save when reading, writing or
// flushing fails (ENOMEM when the old content does not fit in memory).
void writeInPlace(const QString &file_name, const std::string &path, std::string_view data);
