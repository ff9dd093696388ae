// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// synthetic_page classic|wordpress LINES [IMAGES]: writes a synthetic blog post page to
// stdout, with IMAGES images (default none) under /img/.
// synthetic_page comment-page LINES PAGE PAGES POST: page PAGE of PAGES of a post at the
// address POST whose comments are broken into pages.
#include "bench/synthetic/SyntheticPage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "comment-page") == 0) {
        const std::string page = synthetic::makeCommentPage(std::atoi(argv[2]), std::atoi(argv[3]),
                                                            std::atoi(argv[4]), argv[5]);
        std::fwrite(page.data(), 1, page.size(), stdout);
        return 0;
    }
    if (argc < 3 || argc > 4 ||
        (std::strcmp(argv[1], "classic") != 0 && std::strcmp(argv[1], "wordpress") != 0)) {
        std::fprintf(stderr, "usage: synthetic_page classic|wordpress LINES [IMAGES]\n");
        return 2;
    }
    const auto flavor = std::strcmp(argv[1], "classic") == 0 ? synthetic::Flavor::Classic
                                                             : synthetic::Flavor::WordPress;
    const int images = argc == 4 ? std::atoi(argv[3]) : 0;
    const std::string page = synthetic::makePage(flavor, std::atoi(argv[2]), images);
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
}
