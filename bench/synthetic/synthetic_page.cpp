// synthetic_page classic|wordpress LINES: writes a synthetic blog post page to stdout.
#include "bench/synthetic/SyntheticPage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "classic") != 0 && std::strcmp(argv[1], "wordpress") != 0)) {
        std::fprintf(stderr, "usage: synthetic_page classic|wordpress LINES\n");
        return 2;
    }
    const auto flavor = std::strcmp(argv[1], "classic") == 0 ? synthetic::Flavor::Classic
                                                             : synthetic::Flavor::WordPress;
    const std::string page = synthetic::makePage(flavor, std::atoi(argv[2]));
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
}
