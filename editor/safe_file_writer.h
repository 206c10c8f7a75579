// Writing a file so that a failure never destroys the file it replaces.
#pragma once

#include <QString>

#include <string_view>

// Writes `data` as the whole content of the file `file_name`. The bytes go
// to a new file in the same folder, which is flushed to the disk and only
// then renamed over the old file, so that at any moment the name holds
// either the complete old content or the complete new one. The new file
// takes the old one's permission bits; a symbolic link is followed and its
// target replaced, the link staying as it is. Where the folder takes no new
// file but the file itself is writable, the file is overwritten in place.
// Anything other than a regular file (a device, a pipe) is written in place.
//
// Throws FileError: Create when the file cannot be written at all (it is
// read-only, and no write bit at all counts as read-only even for the
// superuser; its folder is missing or closed to us; the name is a folder's),
// Save when writing fails on the way (a full disk, an I/O error). On either,
// the old file is left byte for byte and no new file stays behind, except
// that a failure in the middle of an in-place write leaves the file partly
// written.
void writeFileSafely(const QString &file_name, std::string_view data);
