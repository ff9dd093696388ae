// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// parse_trackbacks_file FILE: the whole job of the builder on a markup file, as a
// command to time against grep: read the file, build the line list, run both passes,
// write the result to stdout.
#include "trackbacks/ParseTrackbacks.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parse_trackbacks_file FILE\n");
        return 2;
    }
    // The file is mapped, not copied: the list views it in place.
    const int fd = open(argv[1], O_RDONLY);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped =
        size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
    if (mapped == MAP_FAILED) {
        std::fprintf(stderr, "cannot map %s\n", argv[1]);
        return 1;
    }
    trackbacks::TextLines lines =
        trackbacks::TextLines::viewing(std::string_view(static_cast<const char*>(mapped), size));
    trackbacks::ParseTrackbacks(lines);
    const std::string result = lines.text();
    std::fwrite(result.data(), 1, result.size(), stdout);
    return 0;
}
