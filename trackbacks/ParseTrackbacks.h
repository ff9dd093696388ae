// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback list builder: turns the markup of a blog post page, held as a line list,
// into the page's trackback addresses packed into chunks, in place.
//
//   trackbacks::TextLines lines(markup);   // or the window's list over its text area
//   int addresses = trackbacks::ParseTrackbacks(lines);
//   std::string result = lines.text();     // chunk lines, newest chunk first, CR LF ends
//
// Pass 1 keeps the lines holding kMarker and turns each into a trackback address: the
// text between the line's first two double quotes (the closing one looked for in the
// whole line as read, its first LineList::kReadLimit bytes), made safe to print and to
// paste (PrintableAddress.h: controls, white space and invisible characters
// percent-encoded), a "/" unless it ends with one, then "trackback/".
// Pass 2 packs the addresses, in page order, into chunks joined by single spaces, each
// shorter than kChunkLimit bytes unless it is one longer address. The chunk begun last
// is line 0; the first chunk begins with a space (it was begun from an empty line).
#pragma once

#include "trackbacks/LineList.h"
#include "trackbacks/TextLines.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trackbacks {

// What makes a line a trackback line: an exact, case-sensitive substring.
inline constexpr std::string_view kMarker = "Trackback from <A href";
// A chunk is extended only while it stays below this many bytes.
inline constexpr std::size_t kChunkLimit = 255;

// The rule of pass 1, line by line (a line as read: its first LineList::kReadLimit bytes).
// lintwick-gather applies the same address rule to the entries it finds otherwise.
//
//   linkTarget("<LI>Trackback from <A href=\"http://x/a\">")   // "http://x/a"
//   trackbackAddress("http://x/a")                              // "http://x/a/trackback/"
//   trackbackAddress("http://x/a b\x1B[2J")     // "http://x/a%20b%1B[2J/trackback/"
//
// Whether the line is a trackback line: it holds kMarker.
inline bool isTrackbackLine(std::string_view line) {
    return line.find(kMarker) != std::string_view::npos;
}
// The link target of a trackback line: the text between its first two double quotes, or
// the empty text when it has no closing one.
std::string_view linkTarget(std::string_view line);
// The trackback address of a link target: the target with every character that is not safe
// to print or to paste percent-encoded and every ill-formed byte read as U+FFFD
// (appendPrintable), a "/" unless it ends with one, then "trackback/". It holds no space,
// so the chunks' spaces tell the addresses apart. An address longer than a line read
// (LineList::kReadLimit bytes, which only encoding makes possible) is "/trackback/".
std::string trackbackAddress(std::string_view target);
// The link targets that pass 1 finds in the lines, in page order, leaving the lines as
// they are.
std::vector<std::string> trackbackTargets(const TextLines& lines);

// (ParseTrackbacks keeps the long-standing name of the window's method that runs it.)
// Both passes, through the five operations of the line list only; returns the number of
// trackback addresses (the lines pass 1 kept). Raises nothing of its own; a failure of a
// line operation goes to the caller with the lines edited so far.
int ParseTrackbacks(LineList& lines);
// The same over plain text, without copying the lines it reads.
int ParseTrackbacks(TextLines& lines);

// Pass 1 alone: removes every line without the marker and rewrites the others into their
// trackback addresses.
void keepTrackbackLines(LineList& lines);
void keepTrackbackLines(TextLines& lines);
// Pass 2 alone: packs a list of addresses into chunks.
void packIntoChunks(LineList& lines);

} // namespace trackbacks
