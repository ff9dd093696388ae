// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The posts of a gather, for the page engine module: the addresses given on the command
// line, then those of the --urls list (posts/AddressList.h), then the pages of the
// --sitemap (posts/SitemapReader.h), each as the text the page capture reads.
//
//   const std::vector<std::string> addresses = cli::postAddresses(command);
//   // {"http://b.example/a/", ..., "https://b.example/2024/05/post/"}
//
// The sitemap is fetched over Qt Network in a nested event loop: call it with the
// application object there, and process::StopSignals in place (SIGINT or SIGTERM ends the
// reading at once; check StopSignals::caught() before taking what it gave).
#pragma once

#include "cli/CommandLine.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// The list or the sitemap could not be read; the message is one line, ready to follow the
// program's name.
class PostListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PostListError.
std::vector<std::string> postAddresses(const Command& command);

} // namespace cli
