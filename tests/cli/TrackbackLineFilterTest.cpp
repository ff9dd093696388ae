// TrackbackLineFilter keeps only what the builder's first pass keeps, so the builder
// gives the same result on the kept lines as on the whole text as the text area receives
// it, however the text is cut into pieces.
#include "cli/TrackbackLineFilter.h"
#include "cli/Gather.h"

#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// The reference: the builder on the whole text, cut at its first NUL.
std::string builderOnWholeText(std::string text) {
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    trackbacks::TextLines lines(std::move(text));
    trackbacks::ParseTrackbacks(lines);
    return lines.text();
}

std::string builderOnKeptLines(std::string_view text, std::size_t pieceBytes) {
    cli::TrackbackLineFilter filter;
    for (std::size_t at = 0; at < text.size(); at += pieceBytes) {
        if (!filter.feed(text.substr(at, pieceBytes)))
            break;
    }
    trackbacks::TextLines lines(filter.finish());
    trackbacks::ParseTrackbacks(lines);
    return lines.text();
}

const std::string kEntry = "<LI>Trackback from <A href=\"http://a.example/p?x=1&y=2\">A</A></LI>";
const std::string kLongTarget(254, 'l');

struct Case {
    const char* name;
    std::string text;
};

// Test names and failure messages show a case by its name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"Empty", ""},
    {"NoEntries", "<HTML>\r\n<BODY>\r\n<P>text</P>\r\n</BODY></HTML>"},
    {"OneEntryCrLf", "<P>a</P>\r\n" + kEntry + "\r\n<P>b</P>\r\n"},
    {"LoneLfAndLoneCr", "x\n" + kEntry + "\r" + kEntry + "\ny\r"},
    {"EntryIsLastLineWithoutEnd", "x\r\n" + kEntry},
    {"EntryIsOnlyText", kEntry},
    {"EntryThenFinalCr", kEntry + "\r"},
    {"EntryThenEmptyLines", kEntry + "\r\n\r\n\n\r"},
    {"NulEndsTheText", kEntry + "\r\n" + "x\0"s + kEntry + "\r\n"},
    {"NulInsideAnEntry", "Trackback from <A h\0ref=\"http://cut/\">\r\n"s + kEntry},
    {"NulFirst", "\0"s + kEntry},
    {"MarkerBeyondReadLimit", std::string(4090, 'p') + kEntry + "\r\n" + kEntry},
    {"QuoteBeforeMarker", "<LI class=\"alt\">Trackback from <A href=\"http://b/\">B</A>\r\n"},
    {"NoQuote", "Trackback from <A href=x>\r\n"},
    {"TwoEntriesOneLine", kEntry + kEntry + "\r\n" + kEntry},
    {"LowerCaseIsNoEntry", "Trackback from <a href=\"http://c/\">\r\n"},
    {"LongFirstAddress", "Trackback from <A href=\"" + kLongTarget + "\">\r\n" + kEntry + "\r\n"},
    {"ManyChunks",
     [] {
         std::string text;
         for (int i = 0; i < 40; ++i)
             text += "<P>c</P>\r\nTrackback from <A href=\"http://host" + std::to_string(i) +
                     ".example/2006/06/post/\">e</A>\n";
         return text;
     }()},
};

class FilterMatchesBuilder : public ::testing::TestWithParam<Case> {};

// Fed whole, or one byte, two bytes or seven bytes at a time (splitting CR LF pairs, the
// marker and NULs across pieces), the result is the builder's on the whole text.
TEST_P(FilterMatchesBuilder, InAnyPieces) {
    const std::string expected = builderOnWholeText(GetParam().text);
    for (const std::size_t pieceBytes :
         {std::size_t{1 << 20}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{23}}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceBytes));
        EXPECT_EQ(builderOnKeptLines(GetParam().text, pieceBytes), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FilterMatchesBuilder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random texts over the characters that matter (line ends, NUL, quotes, slashes, the
// marker) give the builder's result too, in random pieces.
TEST(FilterMatchesBuilderOnRandomText, InRandomPieces) {
    std::mt19937 random(20061);
    const std::string_view atoms[] = {"\r",
                                      "\n",
                                      "\r\n",
                                      "\"",
                                      "/",
                                      "x",
                                      "abc",
                                      "\0"s,
                                      "Trackback from <A href",
                                      "Trackback from <A href=\"",
                                      std::string_view(kLongTarget)};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int atomCount = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < atomCount; ++i) {
            auto atom =
                atoms[std::uniform_int_distribution<std::size_t>(0, std::size(atoms) - 1)(random)];
            // NULs are rare, so that most texts reach their end.
            if (atom == std::string_view("\0", 1) && random() % 8 != 0)
                atom = "y";
            text += atom;
        }
        const std::size_t pieceBytes = std::uniform_int_distribution<std::size_t>(1, 40)(random);
        ASSERT_EQ(builderOnKeptLines(text, pieceBytes), builderOnWholeText(text))
            << "round " << round << ", pieces of " << pieceBytes;
    }
}

// The filter is empty after finish and can take a new text.
TEST(TrackbackLineFilter, StartsAfreshAfterFinish) {
    cli::TrackbackLineFilter filter;
    filter.feed("a\0"s + kEntry);
    EXPECT_EQ(filter.finish(), "");
    EXPECT_TRUE(filter.feed(kEntry));
    EXPECT_EQ(filter.finish(), kEntry);
}

// The result lines end with LF, the first chunk's leading space and an empty last line
// stay, and a text without entries gives one empty line.
TEST(BuildResult, EndsEachLineWithLf) {
    EXPECT_EQ(cli::buildResult(kEntry + "\r\n" + kEntry),
              " http://a.example/p?x=1&y=2/trackback/ "
              "http://a.example/p?x=1&y=2/trackback/\n");
    EXPECT_EQ(cli::buildResult(""), "\n");
    EXPECT_EQ(cli::buildResult("Trackback from <A href=\"" + kLongTarget + "\">"),
              kLongTarget + "/trackback/\n\n");
}

// Error lines follow the window's error box text and take one line.
TEST(ErrorLine, IsTheErrorBoxTextOnOneLine) {
    EXPECT_EQ(cli::errorLine("Not found"), "lintwick-gather: Not found.\n");
    EXPECT_EQ(cli::errorLine("Done."), "lintwick-gather: Done.\n");
    EXPECT_EQ(cli::errorLine("first\r\nsecond"), "lintwick-gather: first  second.\n");
}

} // namespace
