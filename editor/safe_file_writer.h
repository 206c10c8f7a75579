// Writing a file so that a failure never destroys or changes the file it
// replaces.
#pragma once

#include <QString>

#include <string_view>

// Writes `data` as the whole content of the file `file_name`. A symbolic
// link is followed and its target written, the link staying as it is.
//
// The bytes go to a new, nameless file in the same folder, which takes the
// old file's owner, group, permission bits and extended attributes (access
// lists among them), is flushed to the disk, and only then gets a name and
// replaces the old file, after which the folder is flushed too. So the name
// holds the complete old content or the complete new one at any moment, and
// a save killed on the way leaves no file behind, but for two exceptions: the
// instant between giving the new file a short hidden name (which replacing
// an existing file needs) and the rename right after, and a file system
// without nameless files, where the new file has that name from the start.
// Where a new file cannot stand for the old one (the old one has other hard
// links, or an owner, group or attribute this process cannot give a new
// file, or the folder takes no new file or no renaming over it), the old
// file is rewritten in place, keeping its old bytes until the new ones are
// flushed and putting them back on failure (in_place_writer.h).
//
// Only regular files are written: a device, a pipe or a socket fails at
// once, before anything is opened.
//
// Throws FileError: Create when the file cannot be written at all (it is
// read-only, and no write bit at all counts as read-only even for the
// superuser; its folder is missing or closed to us; the name is a folder's,
// EISDIR, or another thing than a file's, EOPNOTSUPP), Save when writing
// fails on the way (a full disk, a file-size limit, an I/O error). On either,
// the old file is left byte for byte, with all its metadata, and no new file
// stays behind.
void writeFileSafely(const QString &file_name, std::string_view data);
