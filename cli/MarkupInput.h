// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The markup that --markup reads, from a file or from standard input: mapped into memory
// when it is a regular file (nothing is copied, so a big file costs its own size and no
// more), read whole otherwise (a pipe, say). Reading a pipe stops at the first NUL, which
// ends what the text area would receive.
//
//   const cli::MarkupInput input("page.html");   // or "-": standard input
//   std::string_view markup = input.bytes();     // valid while input lives
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// The input could not be read; the message names it and says why.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MarkupInput {
public:
    // Throws InputError.
    explicit MarkupInput(const std::string& path);
    ~MarkupInput();
    MarkupInput(const MarkupInput&) = delete;
    MarkupInput& operator=(const MarkupInput&) = delete;

    std::string_view bytes() const;

private:
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::size_t offset_ = 0; // where the input starts in the mapping
    std::string read_;       // what was read, when the input was not mapped
};

} // namespace cli
