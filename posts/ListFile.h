// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A run's address list (`--urls FILE`, or `-` for standard input) read from a descriptor.
// A regular file is read whole, within a bound on bytes and one on time. Anything else (a
// pipe, a terminal) is read as its lines come (ListStream): each read gives the addresses
// of the lines it completes, so that a post is gathered as soon as its line arrives. No Qt.
//
//   const std::string text = posts::readListFile(fd, {.deadline = deadline});
//   // throws ListTimeoutError ("the list of posts was not read within 5 minutes ...")
//   // or PostsError ("it holds over 64 MB", "Input/output error")
//
//   posts::ListStream stream(STDIN_FILENO);
//   // once poll() says the descriptor is readable:
//   for (std::string& address : stream.read()) ...;   // throws PostsError ("line 3: ...")
//   if (stream.ended()) ...;
#pragma once

#include "posts/AddressList.h"
#include "posts/PostsError.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace posts {

struct ListFileBounds {
    // Well above a list of the most addresses a run takes (kMaxAddresses) of 1 KB each.
    std::size_t maxBytes = 64u << 20;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // The bound the timeout's message names.
    std::chrono::milliseconds listTimeout = kListTimeout;
};

std::string readListFile(int fd, const ListFileBounds& bounds = {});

// True when fd is a regular file, whose whole list is there to be read now. Throws
// PostsError when fd cannot be looked at (it is not open).
bool isRegularFile(int fd);

// A line of a list read as it comes broke one of readAddressList()'s rules: the message
// names it ("line 3: holds a NUL character").
class ListLineError : public PostsError {
public:
    using PostsError::PostsError;
};

// An address list read as its lines come, as readAddressList() reads a whole one: the same
// checks, with the line numbers of the whole list, and the bounds of a whole list on its
// bytes (ListFileBounds::maxBytes; its deadline does not apply) and its addresses. A line
// is taken once its line end comes, or the list's end.
class ListStream {
public:
    explicit ListStream(int fd, std::size_t maxBytes = ListFileBounds{}.maxBytes,
                        const AddressListBounds& lineBounds = {});

    // Reads once (call it when the descriptor is readable: it waits otherwise) and gives
    // the addresses of the lines that read completed, all of them checked first; at the
    // list's end, those of its last line too. Throws ListLineError for a line that breaks a
    // rule (nothing of that read is given), and PostsError for more bytes than the bound or
    // the read's own error.
    std::vector<std::string> read();
    // The list's end was read.
    bool ended() const { return ended_; }

private:
    std::vector<std::string> addressesOf(std::string_view lines, ListPosition& position) const;

    int fd_;
    std::size_t maxBytes_;
    AddressListBounds lineBounds_;
    std::size_t bytes_ = 0;
    std::string partial_; // the line under way, its line end not come yet
    ListPosition position_;
    bool ended_ = false;
};

} // namespace posts
