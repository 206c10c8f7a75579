// The exceptions of reading and writing files, with the messages the user
// sees: the file's absolute name and the system's text for the error.
#pragma once

#include "vcl/exceptions.h"

#include <string>

// `file_name` made absolute against the current folder, with its "." and
// ".." steps resolved as the words stand (symbolic links are not followed).
String absoluteFileName(const String &file_name);

// The name as the system calls take it (the locale's 8-bit encoding).
std::string systemFileName(const String &file_name);

// "Cannot open file "<absolute name>". <text of error_code>"
EFOpenError openError(const String &file_name, int error_code);
// "Cannot create file "<absolute name>". <text of error_code>"
EFCreateError createError(const String &file_name, int error_code);
// "Failed to Load Stream": the content could not be taken in (no memory).
EOutOfResources loadStreamError();
// "Failed to Save Stream": writing failed after the file was created.
EOutOfResources saveStreamError();
