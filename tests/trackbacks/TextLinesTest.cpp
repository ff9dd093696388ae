// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trackbacks/TextLines.h"
#include "tests/trackbacks/LineListRules.h"
#include "tests/trackbacks/ParseTrackbacksCases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace trackbacks::testing {
namespace {

// The list seen as a LineList: the builder goes through the five operations only.
struct TextLinesHarness {
    explicit TextLinesHarness(const std::string& text) : list(text) {}
    LineList& lines() { return list; }
    std::string text() { return list.text(); }
    TextLines list;
};

// The list as itself, viewing the text: the builder's own overload for plain text, which
// lintwick-gather uses.
struct ViewedTextLinesHarness {
    explicit ViewedTextLinesHarness(const std::string& text)
        : kept(text), list(TextLines::viewing(kept)) {}
    TextLines& lines() { return list; }
    std::string text() { return list.text(); }
    std::string kept;
    TextLines list;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(TextLines, LineListRules, TextLinesHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(TextLines, ParseTrackbacksCases, TextLinesHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(ViewedTextLines, LineListRules, ViewedTextLinesHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(ViewedTextLines, ParseTrackbacksCases, ViewedTextLinesHarness);

namespace {

// The list's rules over a plain vector of lines: slow, obviously right.
struct ReferenceLines {
    std::vector<std::string> lines;
    bool endsWithBreak = false;

    std::string text() const {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i ? "\r\n" : "") + lines[i];
        return lines.empty() || !endsWithBreak ? out : out + "\r\n";
    }
};

// Thousands of random edits, spread over the whole list and bunched at its ends, keep
// the block index in step with a plain vector of lines (lazy splitting of the text,
// block splits, compaction, arena), over text with all three kinds of line end.
TEST(TextLines, RandomEditsMatchAPlainListOfLines) {
    std::mt19937 random(20061203);
    std::string initial;
    ReferenceLines reference;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (int n = 0; n < 6000; ++n) {
        reference.lines.push_back("line " + std::string(static_cast<std::size_t>(n % 7), 'x') +
                                  std::to_string(n));
        initial += reference.lines.back() + ends[n % 3];
    }
    reference.endsWithBreak = true;
    TextLines lines = TextLines::viewing(initial);

    for (int step = 0; step < 40000; ++step) {
        const int count = static_cast<int>(reference.lines.size());
        ASSERT_EQ(lines.count(), count);
        const int where = static_cast<int>(random() % 4);
        auto pick = [&](int upTo) {
            if (upTo <= 0 || where == 0)
                return 0;
            if (where == 1)
                return upTo - 1;
            return static_cast<int>(random() % static_cast<unsigned>(upTo));
        };
        const std::string text = "edit " + std::to_string(step);
        const int action = static_cast<int>(random() % (step < 20000 ? 3 : 4));
        if (action == 0 || count == 0) {
            const int i = pick(count + 1);
            lines.insert(i, text);
            if (i == count)
                reference.endsWithBreak = true;
            reference.lines.insert(reference.lines.begin() + i, text);
        } else if (action == 1) {
            const int i = pick(count);
            lines.replace(i, text);
            reference.lines[static_cast<std::size_t>(i)] = text;
        } else {
            const int i = pick(count);
            lines.remove(i);
            reference.lines.erase(reference.lines.begin() + i);
            if (i == count - 1)
                reference.endsWithBreak = true;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(lines.text(), reference.text()) << "after step " << step;
        }
        if (!reference.lines.empty()) {
            const int i = pick(static_cast<int>(reference.lines.size()));
            ASSERT_EQ(lines.read(i), reference.lines[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(lines.text(), reference.text());
}

// line() gives a line whole, beyond the read limit.
TEST(TextLines, LineIsNotCut) {
    const std::string longLine(5000, 'x');
    TextLines lines("a\r\n" + longLine);
    EXPECT_EQ(lines.line(1), longLine);
    EXPECT_EQ(lines.read(1).size(), LineList::kReadLimit);
}

// A page of 20,000 lines, one in ten a trackback entry: the builder finds every entry
// and packs all of them, the newest chunk first.
TEST(TextLines, BigPageKeepsEveryAddressInOrder) {
    std::string markup = "<HTML><BODY>";
    std::vector<std::string> addresses;
    for (int n = 0; n < 20000; ++n) {
        if (n % 10 == 9) {
            const std::string target = "http://blog.example/post-" + std::to_string(n) + "/";
            markup += "\r\n" + entry(target);
            addresses.push_back(addressOf(target));
        } else {
            markup += "\r\n<P>text " + std::to_string(n) + "</P>";
        }
    }
    TextLines lines(markup);
    ParseTrackbacks(lines);

    std::vector<std::string> found;
    for (int i = lines.count() - 1; i >= 0; --i) {
        const std::string chunk = std::string(lines.line(i));
        EXPECT_LE(chunk.size(), 254u);
        std::size_t start = chunk.empty() || chunk[0] != ' ' ? 0 : 1;
        EXPECT_EQ(start == 1, i == lines.count() - 1) << "only the first chunk begins with a space";
        while (start < chunk.size()) {
            const std::size_t space = chunk.find(' ', start);
            const std::size_t end = space == std::string::npos ? chunk.size() : space;
            found.push_back(chunk.substr(start, end - start));
            start = end + 1;
        }
    }
    EXPECT_EQ(found, addresses);
}

} // namespace
} // namespace trackbacks::testing
