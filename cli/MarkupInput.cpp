#include "cli/MarkupInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cli {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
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
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

} // namespace

void readMarkup(const std::string& path, const std::function<bool(std::string_view)>& take) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    const Descriptor input(standardInput ? STDIN_FILENO
                                         : ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.get() < 0)
        throw InputError(failure("cannot open", name, errno));

    // One buffer, reused: the input is never held whole.
    std::vector<char> buffer(kPieceBytes);
    for (;;) {
        const ssize_t got = ::read(input.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw InputError(failure("cannot read", name, errno));
        }
        if (got == 0 || !take({buffer.data(), static_cast<std::size_t>(got)}))
            return;
    }
}

} // namespace cli
