// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text area's content seen as a list of lines: the one store that the trackback
// list builder reads and edits. Two implementations obey the same rules: TextLines over
// plain text (this folder) and the window's list over its text area (app/).
//
// Lines are UTF-8 text without their line ends; lengths count bytes. Text is read as the
// text area reads it (TextAreaText.h): lines end at CR LF, CR, LF, U+2029, U+FDD0 and
// U+FDD1, and ill-formed UTF-8 reads as U+FFFD. The text given to replace and insert is
// well-formed UTF-8 without line ends. The rules:
//  - count: the number of lines. Lines end with CR LF. An empty last line after a final
//    line end is not counted: an empty text counts 0, "a\r\n" counts 1.
//  - read(i): line i without its line end, cut to its first kReadLimit bytes.
//  - replace(i, s): line i's text becomes s; its line end is untouched.
//  - insert(i, s): s and a CR LF are placed at the start of line i; line i and the lines
//    after it move down by one. insert(0, s) works on an empty text too ("s\r\n"), and
//    insert(count(), s) adds s as a new last line ending with CR LF.
//  - remove(i): line i goes together with the CR LF that ends it. When line i is the last
//    line and has no line end of its own, only its text goes and the line end before it
//    stays, so the text then ends with a line break; removing the only line leaves the
//    text empty.
// Indices run from 0 to count() - 1; after an insert or a remove they refer to the new
// arrangement. An index out of range is a programming error, not a run-time condition.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trackbacks {

class LineList {
public:
    // A read never returns more than this many bytes of a line.
    static constexpr std::size_t kReadLimit = 4096;

    virtual ~LineList() = default;

    virtual int count() const = 0;
    virtual std::string read(int i) const = 0;
    virtual void replace(int i, std::string_view s) = 0;
    virtual void insert(int i, std::string_view s) = 0;
    virtual void remove(int i) = 0;
};

} // namespace trackbacks
