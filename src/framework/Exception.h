// The framework's error types. Handlers raise them; the event dispatch catches them and the
// application object shows them in its error box.
#pragma once

#include <exception>
#include <string>

namespace framework {

// The general error type: a message in the system's 8-bit text (see SystemText.h).
class Exception : public std::exception
{
public:
    explicit Exception(std::string message)
        : message_(std::move(message))
    {
    }
    const std::string &message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A list control asked for an entry it does not have.
class EListError : public Exception
{
public:
    using Exception::Exception;
    // "Listenindex überschreitet das Maximum (<index>)"
    static EListError indexOutOfRange(int index);
};

// A list control could not take another entry: "Zeile kann nicht eingefügt werden".
class EInsertError : public Exception
{
public:
    using Exception::Exception;
    static EInsertError cannotInsert();
};

// The shell panes could not take a path: "Fehler beim Festlegen des Pfades: "<path>"", the path
// as it was handed in.
class EInvalidPath : public Exception
{
public:
    using Exception::Exception;
    static EInvalidPath forPath(const std::string &path);
};

} // namespace framework
