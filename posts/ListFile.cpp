// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/ListFile.h"

#include "texts/PostsMessages.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace posts {

// Reads an address list from a descriptor in one of two ways: whole, waiting in poll() until the
// end of the input, or one read() at a time, with the unfinished line kept for the next call. The
// first way gives raw text that has yet to be parsed; the second hands complete lines to
// readAddressList() and carries its position from read to read.
std::string readListFile(int fd, const ListFileBounds& bounds) {
    using Clock = std::chrono::steady_clock;
    std::string text;
    char buffer[65536];
    for (;;) {
        // (A regular file is always ready; a pipe or a terminal waits for its writer.)
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(bounds.deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int waited = ::poll(
            &ready, 1, left.count() > 0 ? int(std::min<long long>(left.count(), 60'000)) : 0);
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited < 0)
            throw PostsError(std::strerror(errno));
        // No input within one wait of at most 60 seconds is a timeout only once the deadline has
        // passed; a later deadline just means another wait.
        if (waited == 0) {
            if (Clock::now() >= bounds.deadline)
                throw ListTimeoutError(lintwick::posts_messages::listTimeout(bounds.listTimeout));
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            throw PostsError(std::strerror(errno));
        if (n == 0)
            return text;
        if (text.size() + std::size_t(n) > bounds.maxBytes)
            throw PostsError(lintwick::posts_messages::listTooLarge(bounds.maxBytes));
        text.append(buffer, std::size_t(n));
    }
}

bool isRegularFile(int fd) {
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        throw PostsError(std::strerror(errno));
    return S_ISREG(status.st_mode);
}

// The descriptor stays the caller's: nothing here closes it.
ListStream::ListStream(int fd, std::size_t maxBytes, const AddressListBounds& lineBounds)
    : fd_(fd), maxBytes_(maxBytes), lineBounds_(lineBounds) {}

// Rethrows under another type, so that a caller can tell a bad line from a failed read.
std::vector<std::string> ListStream::addressesOf(std::string_view lines,
                                                 ListPosition& position) const {
    try {
        return readAddressList(lines, lineBounds_, &position);
    } catch (const PostsError& error) {
        throw ListLineError(error.what());
    }
}

std::vector<std::string> ListStream::read() {
    if (ended_)
        return {};
    char buffer[65536];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // An empty result does not mean the end: ended() tells the two apart.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return {};
    if (n < 0)
        throw PostsError(std::strerror(errno));
    if (n == 0) {
        // The last line, without its line end.
        ended_ = true;
        return addressesOf(std::exchange(partial_, {}), position_);
    }
    if (bytes_ + std::size_t(n) > maxBytes_)
        throw PostsError(lintwick::posts_messages::listTooLarge(maxBytes_));
    bytes_ += std::size_t(n);
    partial_.append(buffer, std::size_t(n));
    // After "a\nb\nc" the last LF is at 3, so 4 bytes are parsed and "c" waits. Without an LF
    // nothing is parsed and no line is counted.
    const std::size_t end = partial_.rfind('\n');
    const std::size_t complete = end == std::string::npos ? 0 : end + 1;
    std::vector<std::string> addresses =
        addressesOf(std::string_view(partial_).substr(0, complete), position_);
    partial_.erase(0, complete);
    // A line that has gone past its bound already is refused now, not once it ends (its CR,
    // when it has one, may be the last byte read).
    if (partial_.size() > lineBounds_.maxLineBytes + 1) {
        // A copy, because this line is not finished: position_ must not count it until its line
        // end comes.
        ListPosition next = position_;
        addressesOf(partial_, next);
    }
    return addresses;
}

} // namespace posts
