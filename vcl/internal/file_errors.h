// The framework's exceptions for the editor's file errors, with the messages
// the user sees: the file's absolute name and the system's text for the
// error. Internal to the framework.
#pragma once

class FileError;

// Throws the exception that `error` stands for:
//   Open   EFOpenError "Cannot open file "<absolute name>". <system text>"
//   Create EFCreateError "Cannot create file "<absolute name>". <system text>"
//   Load   EOutOfResources "Failed to Load Stream"
//   Save   EOutOfResources "Failed to Save Stream"
// The absolute name is made against the current folder, with its "." and
// ".." steps resolved as the words stand (symbolic links are not followed).
[[noreturn]] void throwFileException(const FileError &error);
