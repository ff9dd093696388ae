// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Why a run's list of posts could not be read: one line, ready to be shown after the
// program's name. Outside text in it (an address, a server's words) has been through
// lintwick::shownText or lintwick::shownAddress already. No Qt.
//
//   try { auto addresses = posts::readAddressList(text); }
//   catch (const posts::PostsError& error) { std::cerr << error.what() << '\n'; }
//   // "line 3: holds a NUL character"
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace posts {

class PostsError : public std::runtime_error {
public:
    explicit PostsError(const std::string& message) : std::runtime_error(message) {}
};

// The list of a run (--urls and --sitemap together) was not read within its bound.
class ListTimeoutError : public PostsError {
public:
    using PostsError::PostsError;
};

// The bound on reading the whole list of one run, its address list and its sitemaps
// together: a list that never ends, or a thousand sitemaps that answer slowly, hold up
// the run no longer than this.
inline constexpr std::chrono::seconds kListTimeout{300};

// The bound on the addresses of one run, whatever lists them: sitemaps.org's own limit on
// the addresses of one sitemap file.
inline constexpr int kMaxAddresses = 50'000;

} // namespace posts
