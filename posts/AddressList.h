// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address list of `--urls FILE`: one address a line. Blank lines and lines whose first
// character other than white space is "#" are skipped, white space around an address is
// trimmed, lines end in LF or CR LF, and a byte order mark at the very start is dropped.
// A NUL, a byte that is not UTF-8, a line over the length bound or more addresses than the
// bound is a PostsError naming the line. The addresses are taken as the text they are:
// the caller checks each one as it checks an address given on the command line. No Qt.
//
//   posts::readAddressList("# my posts\r\nhttp://blog.example/a/\r\n\r\n  http://b/ \n")
//       // {"http://blog.example/a/", "http://b/"}
#pragma once

#include "posts/PostsError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace posts {

struct AddressListBounds {
    int maxAddresses = kMaxAddresses;
    // Bytes of one line, its line end left out. An address a browser takes is far shorter.
    std::size_t maxLineBytes = 8192;
};

// Where a part of a list read a part at a time starts: the lines and the addresses before
// it (a byte order mark is dropped only before line 1). readAddressList() moves it past
// the part; its messages name the lines of the whole list.
struct ListPosition {
    std::size_t lines = 0;
    std::size_t addresses = 0;
};

std::vector<std::string> readAddressList(std::string_view text,
                                         const AddressListBounds& bounds = {},
                                         ListPosition* position = nullptr);

} // namespace posts
