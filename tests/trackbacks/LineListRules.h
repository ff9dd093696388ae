// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the text area's line list as one table of cases, written as a typed
// GoogleTest suite so that every LineList implementation runs the same table. A harness
// type gives the suite a list made from a text and the list's whole text back:
//
//   struct MyHarness {
//       explicit MyHarness(const std::string& text);  // line ends CR LF, LF or CR
//       trackbacks::LineList& lines();
//       std::string text();                             // every line end as CR LF
//   };
//   namespace trackbacks::testing {
//   INSTANTIATE_TYPED_TEST_SUITE_P(Mine, LineListRules, MyHarness);
//   }
#pragma once

#include "trackbacks/LineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trackbacks::testing {

struct LineEdit {
    enum Kind { Replace, Insert, Remove } kind;
    int index;
    std::string text;
};

struct LineListCase {
    const char* rule;
    std::string before;
    std::vector<LineEdit> edits;
    std::string after; // the whole text after the edits
    int count;         // count() after the edits
};

inline const std::vector<LineListCase>& lineListCases() {
    using E = LineEdit;
    static const std::vector<LineListCase> cases = {
        {"an empty text counts no line", "", {}, "", 0},
        {"a line without a line end counts", "a", {}, "a", 1},
        {"an empty last line after a final line end is not counted", "a\r\n", {}, "a\r\n", 1},
        {"two lines, the last without a line end", "a\r\nb", {}, "a\r\nb", 2},
        {"a lone line end is one empty line", "\r\n", {}, "\r\n", 1},
        {"empty lines count", "\r\n\r\n", {}, "\r\n\r\n", 2},
        {"LF and a lone CR end a line too, and come back as CR LF",
         "a\nb\rc",
         {},
         "a\r\nb\r\nc",
         3},
        {"a lone CR before a CR LF ends an empty line", "a\r\r\nb", {}, "a\r\n\r\nb", 3},
        // The text area's own line ends outside ASCII, and what does not end a line.
        {"U+2029 ends a line", "a\u2029z", {}, "a\r\nz", 2},
        {"U+FDD0 ends a line", "a\uFDD0z", {}, "a\r\nz", 2},
        {"U+FDD1 ends a line", "a\uFDD1z", {}, "a\r\nz", 2},
        {"a final U+2029 is a final line end", "a\u2029", {}, "a\r\n", 1},
        {"U+2029 after a CR and before an LF: three line ends",
         "a\r\u2029\nb",
         {},
         "a\r\n\r\n\r\nb",
         4},
        {"U+2028, VT, FF, NEL, NUL and U+FDD2 end no line",
         std::string("a\u2028z\vz\fz\u0085z\0z\uFDD2z", 18),
         {},
         std::string("a\u2028z\vz\fz\u0085z\0z\uFDD2z", 18),
         1},
        {"a byte order mark at the start goes, one later stays", "\uFEFFa\uFEFF", {}, "a\uFEFF", 1},
        // Ill-formed UTF-8: each byte that starts no well-formed sequence is one U+FFFD.
        {"a stray continuation byte", "a\x80z", {}, "a\uFFFDz", 1},
        {"an overlong two-byte form", "a\xC0\x80", {}, "a\uFFFD\uFFFD", 1},
        {"a sequence cut short by ASCII", "\xE2\x80z", {}, "\uFFFD\uFFFDz", 1},
        {"a sequence cut short by a line end", "\xF0\x9F\x98\r\n", {}, "\uFFFD\uFFFD\uFFFD\r\n", 1},
        {"a sequence cut short by the end of the text", "a\xE2", {}, "a\uFFFD", 1},
        {"a lead byte before a new lead byte", "\xC3\xC3\xA9", {}, "\uFFFD\u00E9", 1},
        {"an encoded surrogate", "\xED\xA0\x80", {}, "\uFFFD\uFFFD\uFFFD", 1},
        {"a code point past U+10FFFF, and F5 to FF",
         "\xF4\x90\x80\x80\xF5\xFF",
         {},
         "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD",
         1},
        {"noncharacters other than U+FDD0 and U+FDD1 stay",
         "\uFFFE\uFFFF\U0001FFFE",
         {},
         "\uFFFE\uFFFF\U0001FFFE",
         1},
        {"replace and insert keep a byte order mark that begins their text",
         "a",
         {{E::Replace, 0, "\uFEFF\uFEFFx"}, {E::Insert, 0, "\uFEFFs"}},
         "\uFEFFs\r\n\uFEFF\uFEFFx",
         2},
        {"an edit after a replaced byte", "\xFF\r\nb", {{E::Remove, 1, ""}}, "\uFFFD\r\n", 1},
        {"replace keeps the line end", "a\r\nb\r\n", {{E::Replace, 0, "xyz"}}, "xyz\r\nb\r\n", 2},
        {"replace of a last line without a line end",
         "a\r\nb",
         {{E::Replace, 1, "x"}},
         "a\r\nx",
         2},
        {"replace with empty text", "a\r\nb", {{E::Replace, 0, ""}}, "\r\nb", 2},
        {"insert into an empty text", "", {{E::Insert, 0, "s"}}, "s\r\n", 1},
        {"insert of an empty line into an empty text", "", {{E::Insert, 0, ""}}, "\r\n", 1},
        {"insert before line 0", "a", {{E::Insert, 0, "s"}}, "s\r\na", 2},
        {"insert in the middle", "a\r\nb", {{E::Insert, 1, "s"}}, "a\r\ns\r\nb", 3},
        {"insert at the count adds a last line", "a", {{E::Insert, 1, "s"}}, "a\r\ns\r\n", 2},
        {"insert at the count after a final line end",
         "a\r\n",
         {{E::Insert, 1, "s"}},
         "a\r\ns\r\n",
         2},
        {"remove takes the line's line end", "a\r\nb\r\nc", {{E::Remove, 1, ""}}, "a\r\nc", 2},
        {"remove of line 0", "a\r\nb", {{E::Remove, 0, ""}}, "b", 1},
        {"remove of a last line without a line end leaves the break before it",
         "a\r\nb",
         {{E::Remove, 1, ""}},
         "a\r\n",
         1},
        {"remove of a last line with a line end", "a\r\nb\r\n", {{E::Remove, 1, ""}}, "a\r\n", 1},
        {"remove of the only line leaves the text empty", "a", {{E::Remove, 0, ""}}, "", 0},
        {"remove of the only line with a line end", "a\r\n", {{E::Remove, 0, ""}}, "", 0},
        {"remove of a lone empty line", "\r\n", {{E::Remove, 0, ""}}, "", 0},
        {"indices follow the new arrangement",
         "a\r\nb\r\nc",
         {{E::Insert, 0, "s"}, {E::Remove, 2, ""}, {E::Replace, 2, "z"}},
         "s\r\na\r\nz",
         3},
        {"emptied by removes, then an insert",
         "a\r\nb",
         {{E::Remove, 1, ""}, {E::Remove, 0, ""}, {E::Insert, 0, "x"}},
         "x\r\n",
         1},
    };
    return cases;
}

inline void applyEdit(LineList& lines, const LineEdit& edit) {
    switch (edit.kind) {
    case LineEdit::Replace:
        lines.replace(edit.index, edit.text);
        break;
    case LineEdit::Insert:
        lines.insert(edit.index, edit.text);
        break;
    case LineEdit::Remove:
        lines.remove(edit.index);
        break;
    }
}

template <class Harness> class LineListRules : public ::testing::Test {};
TYPED_TEST_SUITE_P(LineListRules);

// Each case: the text before, the edits, then the whole text and the count after.
TYPED_TEST_P(LineListRules, EditsGiveTheTextAndCount) {
    for (const LineListCase& c : lineListCases()) {
        SCOPED_TRACE(c.rule);
        TypeParam harness(c.before);
        for (const LineEdit& edit : c.edits)
            applyEdit(harness.lines(), edit);
        EXPECT_EQ(harness.text(), c.after);
        EXPECT_EQ(harness.lines().count(), c.count);
    }
}

// A read gives the line without its line end, whatever ended it.
TYPED_TEST_P(LineListRules, ReadGivesTheLineWithoutItsEnd) {
    TypeParam harness("one\r\ntwo\nthree\rfour");
    const std::vector<std::string> expected = {"one", "two", "three", "four"};
    ASSERT_EQ(harness.lines().count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(harness.lines().read(i), expected[static_cast<std::size_t>(i)]);
}

// A read is cut to the first 4,096 bytes of a line; the line itself keeps all of it.
TYPED_TEST_P(LineListRules, ReadIsCutTo4096Bytes) {
    const std::string longLine = std::string(4096, 'a') + "bcd";
    TypeParam harness("x\r\n" + longLine + "\r\ny");
    EXPECT_EQ(harness.lines().read(1), std::string(4096, 'a'));
    EXPECT_EQ(harness.lines().read(0), "x");
    EXPECT_EQ(harness.text(), "x\r\n" + longLine + "\r\ny");
}

// Lengths count bytes of UTF-8: a cut can fall inside a character; the text is untouched.
TYPED_TEST_P(LineListRules, ReadLimitCountsBytes) {
    std::string line;
    for (int i = 0; i < 2100; ++i)
        line += "\xc3\xa9"; // é, two bytes
    TypeParam harness(line);
    EXPECT_EQ(harness.lines().read(0).size(), 4096u);
    EXPECT_EQ(harness.lines().read(0), line.substr(0, 4096));
    EXPECT_EQ(harness.text(), line);
}

// The read limit counts the bytes the text area holds: each ill-formed byte is the three
// bytes of U+FFFD there.
TYPED_TEST_P(LineListRules, ReadLimitCountsReplacementsAsThreeBytes) {
    std::string replaced;
    for (int i = 0; i < 1400; ++i)
        replaced += "\uFFFD";
    TypeParam harness(std::string(1400, '\xFF') + "\u2029z");
    ASSERT_EQ(harness.lines().count(), 2);
    EXPECT_EQ(harness.lines().read(0), replaced.substr(0, 4096));
    EXPECT_EQ(harness.lines().read(1), "z");
    EXPECT_EQ(harness.text(), replaced + "\r\nz");
}

REGISTER_TYPED_TEST_SUITE_P(LineListRules, EditsGiveTheTextAndCount, ReadGivesTheLineWithoutItsEnd,
                            ReadIsCutTo4096Bytes, ReadLimitCountsBytes,
                            ReadLimitCountsReplacementsAsThreeBytes);

} // namespace trackbacks::testing
