// Reading markup from a file or from standard input, byte for byte, in pieces.
//
//   cli::readMarkup("page.html", [&](std::string_view piece) { return filter.feed(piece); });
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// The input could not be read; the message names it and says why.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hands every byte of the file, or of standard input when path is "-", to take, in
// order and in pieces; stops early once take returns false. Throws InputError.
void readMarkup(const std::string& path, const std::function<bool(std::string_view)>& take);

} // namespace cli
