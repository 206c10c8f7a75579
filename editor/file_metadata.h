// Giving a new file everything of the old one that a save must keep besides
// its bytes: owner, group, extended attributes (access lists are among them)
// and permission bits.
#pragma once

#include <string>
#include <sys/stat.h>

// Gives the open new file `to` the owner, group, extended attributes and
// permission bits of the file at `from_path`, whose status is `from`, and
// takes from it any attribute the old file lacks (such as an access list
// inherited from the folder). Returns false with errno set when the new file
// cannot carry them all: an owner or group that this process may not give
// away, an attribute that the file system or the process's privilege
// refuses. The caller then keeps the old file and writes it in place.
bool copyMetadata(const std::string &from_path, const struct stat &from, int to);
