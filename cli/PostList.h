// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The posts of a gather, for the page engine module: the addresses given on the command
// line, then those of the --urls list (posts/AddressList.h), then the pages of the
// --sitemap (posts/SitemapReader.h), each as the text the page capture reads.
//
//   const cli::PostList list = cli::postAddresses(command);
//   // list.addresses: {"http://b.example/a/", ..., "https://b.example/2024/05/post/"}
//   // list.notes: a line for each address the sitemap lists on another server, and their count
//
// The list and the sitemap are read within one bound together, posts::kListTimeout
// (posts/PostsError.h); past it, the reading fails with that bound's own message.
//
// The sitemap is fetched over Qt Network in a nested event loop: call it with the
// application object there, and process::StopSignals in place (a stop signal ends the
// reading at once; check StopSignals::caught() before taking what it gave).
#pragma once

#include "cli/CommandLine.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The list or the sitemap could not be read; the message is one line, ready to follow the
// program's name.
class PostListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    PostListError(const std::string& message, std::vector<std::string> notes)
        : std::runtime_error(message), notes(std::move(notes)) {}
    // As PostList::notes: what was left out before the list failed.
    std::vector<std::string> notes;
};

struct PostList {
    std::vector<std::string> addresses;
    // Lines for standard error (without the program's name or a line end): the sitemap's
    // addresses left out, then how many they were.
    std::vector<std::string> notes;
};

// Throws PostListError.
PostList postAddresses(const Command& command);

} // namespace cli
