// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a run's address list (`--urls FILE`, or `-` for standard input) read whole
// from a descriptor, within a bound on bytes and one on time: a pipe whose writer never
// ends it holds the run up no longer than the list's deadline. No Qt.
//
//   const std::string text = posts::readListFile(fd, {.deadline = deadline});
//   // throws ListTimeoutError ("the list of posts was not read within 5 minutes ...")
//   // or PostsError ("it holds over 64 MB", "Input/output error")
#pragma once

#include "posts/PostsError.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace posts {

struct ListFileBounds {
    // Well above a list of the most addresses a run takes (kMaxAddresses) of 1 KB each.
    std::size_t maxBytes = 64u << 20;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The bound the timeout's message names.
    std::chrono::milliseconds listTimeout = kListTimeout;
};

std::string readListFile(int fd, const ListFileBounds& bounds = {});

} // namespace posts
