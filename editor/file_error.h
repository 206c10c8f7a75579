// How the editor's file operations fail: what was being done, to which file,
// and the system's error number. The framework turns these into the
// messages the user sees.
#pragma once

#include <QString>

#include <exception>

class FileError : public std::exception {
public:
    enum class Operation {
        Open,   // the file could not be opened or read
        Create, // the file could not be created or replaced
        Load,   // the content could not be taken in (no memory)
        Save,   // writing failed after the file was created
    };

    // `error_number` is an errno value (ENOMEM for Load when memory ran out).
    FileError(Operation operation, QString path, int error_number)
        : operation_(operation), path_(std::move(path)), error_number_(error_number)
    {
    }

    Operation operation() const { return operation_; }
    // The file's name as the caller gave it.
    const QString &path() const { return path_; }
    int errorNumber() const { return error_number_; }
    const char *what() const noexcept override { return "file operation failed"; }

private:
    Operation operation_;
    QString path_;
    int error_number_;
};
