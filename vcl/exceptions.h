// The framework's exceptions. Every failure that reaches the user is one of
// these; the application object shows its Message() in the error box.
#pragma once

#include "vcl/text_types.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(String message);

    const String &Message() const { return message_; }
    // The class's name as the last-resort report shows it ("EFOpenError").
    virtual const char *ClassName() const { return "Exception"; }
    // UTF-8 form of Message(), for std::exception users.
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    String message_;
    std::string utf8_;
};

#define WERTYK_DECLARE_EXCEPTION(Name)                                                                                 \
    class Name : public Exception {                                                                                    \
    public:                                                                                                            \
        using Exception::Exception;                                                                                    \
        const char *ClassName() const override { return #Name; }                                                       \
    }

WERTYK_DECLARE_EXCEPTION(EFOpenError);       // a file cannot be opened for reading
WERTYK_DECLARE_EXCEPTION(EFCreateError);     // a file cannot be created or replaced
WERTYK_DECLARE_EXCEPTION(EOutOfResources);   // a stream the editor could not take or give
WERTYK_DECLARE_EXCEPTION(EPrinter);          // no usable printer
WERTYK_DECLARE_EXCEPTION(EOSError);          // the system failed to answer
WERTYK_DECLARE_EXCEPTION(EInvalidOperation); // an operation the control's state forbids

#undef WERTYK_DECLARE_EXCEPTION

// The system's text for an error number (errno), with trailing blanks, line
// breaks and periods removed: sysErrorMessage(ENOENT) is "No such file or
// directory".
String sysErrorMessage(int error_code);
