// Keeps, of markup that arrives in pieces, only the lines that the trackback list
// builder's first pass can keep: the lines holding the trackback marker. Pass 1 deletes
// every other line and pass 2 sees only what pass 1 left, so the builder gives the same
// result on the kept lines as on the whole markup, while lintwick-gather never has to
// hold a big page in memory.
//
//   cli::TrackbackLineFilter filter;
//   while (filter.feed(nextPiece())) {}      // false once a NUL has ended the text
//   trackbacks::TextLines lines(filter.finish());
//
// The text is taken as the window's text area receives it: a NUL ends it, and CR LF, a
// lone LF and a lone CR each end a line.
// A kept line gets a CR LF, except the text's last line when it has no line end of its
// own, which stays without one: the line list then looks as pass 1 leaves it after
// deleting the other lines.
#pragma once

#include <string>
#include <string_view>

namespace cli {

class TrackbackLineFilter {
public:
    // Takes the next piece of the text. Returns false once a NUL has ended the text;
    // pieces fed after that are not part of it.
    bool feed(std::string_view piece);
    // The kept lines; the filter is empty afterwards.
    std::string finish();

private:
    // Keeps the lines of text that hold the marker. A last line without a line end is
    // kept without one.
    void keepLines(std::string_view text);

    std::string pending_; // the text after the last line end seen, not searched yet
    std::string kept_;
    bool ended_ = false;
};

} // namespace cli
