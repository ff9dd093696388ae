// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A LineList over plain text, built for the access pattern of the trackback list builder
// on big pages: every operation costs O(log n) in the number of lines (plus the line's
// own length), none copies or shifts the whole text, and building the list only counts
// the lines (a stretch of text is split into lines when one of them is first used).
//
// It reads its text as the window's text area does (TextAreaText.h): lines end at CR LF,
// CR, LF, U+2029, U+FDD0 and U+FDD1, and ill-formed UTF-8 reads as U+FFFD. Text that
// needs neither is used as it stands; other text is read into a copy first.
//
//   trackbacks::TextLines lines("a\r\nb\nc");   // three lines: CR LF, LF and CR all end one
//   lines.remove(1);
//   lines.text();                              // "a\r\nc": line ends come back as CR LF
#pragma once

#include "trackbacks/LineList.h"

#include <memory>
#include <string>
#include <string_view>

namespace trackbacks {

class TextLines final : public LineList {
public:
    TextLines();
    // Splits text into lines as the text area does.
    explicit TextLines(std::string text);
    // The same over text that the caller keeps alive and unchanged for the list's whole
    // life (a mapped file, say): nothing is copied unless the text area would read the
    // text otherwise than it stands.
    static TextLines viewing(std::string_view text);
    ~TextLines() override;
    TextLines(TextLines&&) noexcept;
    TextLines& operator=(TextLines&&) noexcept;

    int count() const override;
    std::string read(int i) const override;
    void replace(int i, std::string_view s) override;
    void insert(int i, std::string_view s) override;
    void remove(int i) override;

    // Line i whole, without the read limit.
    std::string_view line(int i) const;
    // The whole text, every line end written as CR LF.
    std::string text() const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

} // namespace trackbacks
