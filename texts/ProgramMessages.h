// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lintwick-gather says of its own run, apart from a post's failure: the output it could
// not write, the page engine it could not open, a run with nothing to gather. Outside text
// (the loader's, the system's) comes shown already (shownText in ShownText.h).
//
//   lintwick::program_messages::cannotWriteOutput("No space left on device")
//   // "cannot write to standard output: No space left on device"
#pragma once

#include <string>
#include <string_view>

namespace lintwick::program_messages {

std::string cannotWriteOutput(std::string_view why);
std::string cannotFindEngine(std::string_view moduleName);
std::string cannotLoadEngine(std::string_view shownWhy);
// The engine ended a post without a word of its own.
inline constexpr std::string_view kEngineFailed = "the page engine failed";
// A run whose list and sitemap held no post: whichever was given is named.
std::string noPostToGather(bool listGiven, bool sitemapGiven);

} // namespace lintwick::program_messages
