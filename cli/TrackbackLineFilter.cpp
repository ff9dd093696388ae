#include "cli/TrackbackLineFilter.h"

#include "trackbacks/ParseTrackbacks.h"

#include <cstring>
#include <utility>

namespace cli {
namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The first CR or LF at or after from, or npos.
std::size_t findLineEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (isLineEnd(text[i]))
            return i;
    }
    return std::string_view::npos;
}

// The start of the line that holds position at.
std::size_t lineStart(std::string_view text, std::size_t at) {
    while (at > 0 && !isLineEnd(text[at - 1]))
        --at;
    return at;
}

// How much of piece is whole lines: up to its last line end. A CR LF split between two
// pieces reads as a CR and an LF, one empty line more, which holds no marker.
std::size_t completeLength(std::string_view piece) {
    std::size_t end = piece.size();
    while (end > 0 && !isLineEnd(piece[end - 1]))
        --end;
    return end;
}

} // namespace

bool TrackbackLineFilter::feed(std::string_view piece) {
    if (ended_)
        return false;
    if (const auto nul = piece.find('\0'); nul != std::string_view::npos) {
        piece = piece.substr(0, nul);
        ended_ = true;
    }

    std::string_view whole = piece.substr(0, completeLength(piece));
    const std::string_view rest = piece.substr(whole.size());
    if (!whole.empty()) {
        if (!pending_.empty()) {
            // The line begun in an earlier piece ends in this one.
            const std::size_t end = findLineEnd(whole, 0) + 1;
            pending_.append(whole.substr(0, end));
            keepLines(pending_);
            pending_.clear();
            whole.remove_prefix(end);
        }
        keepLines(whole);
    }
    pending_.append(rest);
    return !ended_;
}

std::string TrackbackLineFilter::finish() {
    keepLines(pending_);
    pending_.clear();
    ended_ = false;
    return std::exchange(kept_, {});
}

void TrackbackLineFilter::keepLines(std::string_view text) {
    const std::string_view marker = trackbacks::kMarker;
    std::size_t from = 0;
    while (from < text.size()) {
        const void* hit =
            memmem(text.data() + from, text.size() - from, marker.data(), marker.size());
        if (!hit)
            return;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        const std::size_t start = lineStart(text, at);
        const std::size_t end = findLineEnd(text, at + marker.size());
        if (end == std::string_view::npos) {
            kept_.append(text.substr(start)); // the text's last line, without a line end
            return;
        }
        kept_.append(text.substr(start, end - start));
        kept_.append("\r\n");
        from = end + 1; // the LF of a CR LF is an empty stretch without the marker
    }
}

} // namespace cli
