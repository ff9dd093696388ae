// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/ProgramMessages.h"

namespace lintwick::program_messages {

std::string cannotWriteOutput(std::string_view why) {
    return "cannot write to standard output: " + std::string(why);
}

std::string cannotFindEngine(std::string_view moduleName) {
    return "cannot find the page engine module " + std::string(moduleName);
}

std::string cannotLoadEngine(std::string_view shownWhy) {
    return "cannot load the page engine: " + std::string(shownWhy);
}

std::string noPostToGather(bool listGiven, bool sitemapGiven) {
    return std::string("no post to gather: ") + (!sitemapGiven ? "the list holds no address"
                                                 : !listGiven
                                                     ? "the sitemap lists no page"
                                                     : "the list and the sitemap hold none");
}

} // namespace lintwick::program_messages
