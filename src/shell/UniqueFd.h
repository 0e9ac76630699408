// A file descriptor that closes itself; for the POSIX implementations of the shell services.
// Closing keeps errno as it was, so a failed call's errno still reaches the caller on the way out.
#pragma once

#include <cerrno>
#include <unistd.h>

#include <utility>

namespace shell {

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : fd_(fd)
    {
    }
    ~UniqueFd() { closeKeepingErrno(); }
    UniqueFd(UniqueFd &&other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {
    }
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) {
            closeKeepingErrno();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    void closeKeepingErrno()
    {
        if (fd_ < 0)
            return;
        const int error = errno;
        ::close(fd_);
        errno = error;
    }

    int fd_ = -1;
};

} // namespace shell
