// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic blog post pages for the benchmarks: a page of `lines` lines of about 100
// bytes each, one line in twenty a trackback entry, the rest comment text.
//
//   std::string markup = synthetic::makePage(synthetic::Flavor::Classic, 60'000); // ~6 MB
//
// Classic: the markup as the capture serializer writes it (upper-case tags, CR LF line
// ends, entries written "Trackback from <A href=\"...\">"), ready for the builder.
// WordPress: the HTML as a WordPress server sends it (lower-case tags, LF line ends,
// entries written <a href='...' rel='external nofollow' class='url'>), ready to be served.
//
// (makeCommentPage: one page of a post whose comments are broken into pages.)
//
// With images, that many comment lines (spread evenly over the page) also hold an image,
// each at its own address under /img/ (what serve_pages answers late):
//
//   std::string post = synthetic::makePage(synthetic::Flavor::WordPress, 600, 30);
#pragma once

#include <string>

namespace synthetic {

enum class Flavor { Classic, WordPress };

// One line in kTrackbackEvery is a trackback entry.
inline constexpr int kTrackbackEvery = 20;

std::string makePage(Flavor flavor, int lines, int images = 0);

// Page `page` (1 to `pages`) of a WordPress post whose comments are broken into pages: the
// WordPress flavor's `lines` lines, its comment ids counted on from the pages before it,
// each comment item with its permalink (?cpage=N#comment-M), and WordPress's Older/Newer
// links around them (the post's own address, `post`, for the newest page, shown by default).
//
//   std::string third = synthetic::makeCommentPage(600, 3, 7, "/post.html");
std::string makeCommentPage(int lines, int page, int pages, const std::string& post);

} // namespace synthetic
