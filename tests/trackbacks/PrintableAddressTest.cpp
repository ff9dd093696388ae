// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The characters an address may show as themselves, and the address rule on targets that
// come from elsewhere than a line of the text area (WordPress's items in lintwick-gather):
// line ends, NUL and sequences cut short are encoded or read as U+FFFD there too.
#include "trackbacks/PrintableAddress.h"
#include "trackbacks/ParseTrackbacks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace trackbacks {
namespace {

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    appendPrintable(out, text);
    return out;
}

struct CharacterCase {
    char32_t c;
    bool encoded;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c.c);
}

class Character : public ::testing::TestWithParam<CharacterCase> {};

// Each class at its edges, and the printable characters just beside them.
TEST_P(Character, IsEncodedOrStands) {
    const CharacterCase& c = GetParam();
    EXPECT_EQ(isEncodedInAddress(c.c), c.encoded);
    const std::string bytes = utf8(c.c);
    if (!c.encoded) {
        EXPECT_EQ(printable(bytes), bytes);
        return;
    }
    std::string escaped;
    for (const char b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(b));
        escaped += hex;
    }
    EXPECT_EQ(printable(bytes), escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Character,
    ::testing::Values(
        // C0, the space, DEL, C1, the no-break space
        CharacterCase{0x00, true}, CharacterCase{0x1B, true}, CharacterCase{0x20, true},
        CharacterCase{0x21, false}, CharacterCase{0x7E, false}, CharacterCase{0x7F, true},
        CharacterCase{0x80, true}, CharacterCase{0x9F, true}, CharacterCase{0xA0, true},
        CharacterCase{0xA1, false}, CharacterCase{0xAC, false}, CharacterCase{0xAD, true},
        CharacterCase{0xAE, false}, CharacterCase{0xE9, false},
        // format characters and the invisible ones
        CharacterCase{0x034F, true}, CharacterCase{0x061C, true}, CharacterCase{0x0600, true},
        CharacterCase{0x115F, true}, CharacterCase{0x180E, true}, CharacterCase{0x1FFF, false},
        CharacterCase{0x2000, true}, CharacterCase{0x200B, true}, CharacterCase{0x200D, true},
        CharacterCase{0x200E, true}, CharacterCase{0x200F, true}, CharacterCase{0x2010, false},
        CharacterCase{0x2027, false}, CharacterCase{0x2028, true}, CharacterCase{0x2029, true},
        CharacterCase{0x202A, true}, CharacterCase{0x202E, true}, CharacterCase{0x202F, true},
        CharacterCase{0x2030, false}, CharacterCase{0x205E, false}, CharacterCase{0x205F, true},
        CharacterCase{0x2060, true}, CharacterCase{0x2064, true}, CharacterCase{0x2066, true},
        CharacterCase{0x2069, true}, CharacterCase{0x206F, true}, CharacterCase{0x2070, false},
        CharacterCase{0x3000, true}, CharacterCase{0x3001, false}, CharacterCase{0x3164, true},
        CharacterCase{0x65E5, false}, CharacterCase{0xE000, false}, CharacterCase{0xFDCF, false},
        CharacterCase{0xFDD0, true}, CharacterCase{0xFDEF, true}, CharacterCase{0xFDF0, false},
        CharacterCase{0xFE0F, true}, CharacterCase{0xFEFF, true}, CharacterCase{0xFFA0, true},
        CharacterCase{0xFFF9, true}, CharacterCase{0xFFFB, true}, CharacterCase{0xFFFC, false},
        CharacterCase{0xFFFD, false}, CharacterCase{0xFFFE, true}, CharacterCase{0xFFFF, true},
        // outside the first plane
        CharacterCase{0x10000, false}, CharacterCase{0x110BD, true}, CharacterCase{0x13430, true},
        CharacterCase{0x1343F, true}, CharacterCase{0x1BCA0, true}, CharacterCase{0x1D173, true},
        CharacterCase{0x1F600, false}, CharacterCase{0x1FFFE, true}, CharacterCase{0xE0000, true},
        CharacterCase{0xE0001, true}, CharacterCase{0xE007F, true}, CharacterCase{0xE0FFF, true},
        CharacterCase{0xE1000, false}, CharacterCase{0x10FFFD, false},
        CharacterCase{0x10FFFF, true}));

// Every character, alone and between letters: it stands as itself or as its escapes, and
// what comes out holds no control, space or DEL byte.
TEST(PrintableAddress, EveryCharacterIsItselfOrEscaped) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string bytes = utf8(c);
        const std::string out = printable("a" + bytes + "b");
        ASSERT_EQ(out.front(), 'a');
        ASSERT_EQ(out.back(), 'b');
        const std::string middle = out.substr(1, out.size() - 2);
        ASSERT_EQ(middle.size(), isEncodedInAddress(c) ? 3 * bytes.size() : bytes.size())
            << std::hex << static_cast<unsigned>(c);
        for (const char b : out)
            ASSERT_TRUE(static_cast<unsigned char>(b) > 0x20 && b != 0x7F)
                << std::hex << static_cast<unsigned>(c);
    }
}

struct AddressCase {
    const char* rule;
    std::string target;
    std::string address;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.rule;
}

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, IsSafeToPrint) {
    EXPECT_EQ(trackbackAddress(GetParam().target), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Address,
    ::testing::Values(
        AddressCase{"plain ASCII stands", "http://a.example/p", "http://a.example/p/trackback/"},
        AddressCase{"CR, LF and NUL are encoded", std::string("http://a.example/\r\n\0x", 21),
                    "http://a.example/%0D%0A%00x/trackback/"},
        AddressCase{"the text area's line ends outside ASCII are encoded",
                    "http://a.example/\xE2\x80\xA9\xEF\xB7\x90\xEF\xB7\x91",
                    "http://a.example/%E2%80%A9%EF%B7%90%EF%B7%91/trackback/"},
        AddressCase{"a sequence cut short reads as U+FFFD, the byte after it afresh",
                    "http://a.example/\xE2\x80/",
                    "http://a.example/\xEF\xBF\xBD\xEF\xBF\xBD/trackback/"},
        AddressCase{"an overlong slash reads as U+FFFD: no slash is added by it",
                    "http://a.example/p\xC0\xAF",
                    "http://a.example/p\xEF\xBF\xBD\xEF\xBF\xBD/trackback/"},
        AddressCase{"a lone lead byte at the end reads as U+FFFD", "http://a.example/\xC3",
                    "http://a.example/\xEF\xBF\xBD/trackback/"},
        AddressCase{"printable letters outside ASCII stand, four-byte ones too",
                    "http://a.example/\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80/",
                    "http://a.example/\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80/trackback/"},
        AddressCase{"a target ending with an encoded character still gets a slash",
                    "http://a.example/p/ ", "http://a.example/p/%20/trackback/"},
        AddressCase{"the empty target", "", "/trackback/"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
} // namespace trackbacks
