// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MarkupInput.h"

#include "texts/ShownText.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // Descriptors 0 to 2 stay open, so reading standard input does not close it for the rest of
    // the process.
    ~Descriptor() {
        if (fd_ > STDERR_FILENO)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string failure(std::string_view what, const std::string& name, int error) {
    return std::string(what) + " " + lintwick::shownText(name) + ": " + std::strerror(error);
}

// Reads the rest of fd into out, in pieces; stops after a piece that holds a NUL.
void readUpToNul(int fd, const std::string& name, std::string& out) {
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + kPieceBytes);
        const ssize_t got = ::read(fd, out.data() + at, kPieceBytes);
        if (got < 0) {
            // Takes back the unfilled piece before a retry or a throw; shrinking allocates
            // nothing, so errno still holds the error from read.
            out.resize(at);
            if (errno == EINTR)
                continue;
            throw InputError(failure("cannot read", name, errno));
        }
        out.resize(at + static_cast<std::size_t>(got));
        // Only the new bytes are searched, and what follows a NUL within the same piece stays in
        // out.
        if (got == 0 || std::memchr(out.data() + at, '\0', static_cast<std::size_t>(got)))
            return;
    }
}

} // namespace

MarkupInput::MarkupInput(const std::string& path) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    const Descriptor input(standardInput ? STDIN_FILENO
                                         : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        throw InputError(failure("cannot open", name, errno));

    struct stat status {};
    if (::fstat(input.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        // From where standard input stands, so that a redirected file reads as a pipe would.
        const off_t offset = standardInput ? ::lseek(input.get(), 0, SEEK_CUR) : 0;
        // An offset past the end must not get through, as substr in bytes() would throw on it.
        if (offset >= 0 && offset <= status.st_size) {
            const auto size = static_cast<std::size_t>(status.st_size);
            // mmap refuses a length of zero; with nothing mapped, bytes() returns the empty read_.
            if (size == 0)
                return;
            // The file is mapped from its start because mmap wants a page-aligned offset; bytes()
            // skips the part already consumed. With 10 bytes and an offset of 4 it returns the
            // last 6. The mapping outlives the descriptor, which closes on return.
            void* mapped =
                ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, input.get(), 0);
            if (mapped != MAP_FAILED) {
                mapped_ = mapped;
                mappedSize_ = size;
                read_.clear();
                offset_ = static_cast<std::size_t>(offset);
                return;
            }
        }
    }
    // Also the fallback when fstat, lseek or mmap fails; reading goes on from the descriptor's
    // current position.
    readUpToNul(input.get(), name, read_);
}

MarkupInput::~MarkupInput() {
    // Needs the address and full size mmap was given, which is why the offset is kept apart.
    if (mapped_)
        ::munmap(mapped_, mappedSize_);
}

std::string_view MarkupInput::bytes() const {
    if (mapped_)
        return std::string_view(static_cast<const char*>(mapped_), mappedSize_).substr(offset_);
    return read_;
}

} // namespace cli
