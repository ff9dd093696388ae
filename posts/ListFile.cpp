// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/ListFile.h"

#include "texts/PostsMessages.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace posts {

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

} // namespace posts
