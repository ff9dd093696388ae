// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages that carry outside text show it once, as one line without a password, and
// the bounds in them read as the user set them.
#include "texts/PostsMessages.h"
#include "texts/SourceMessages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>

namespace {

namespace posts = lintwick::posts_messages;
namespace sources = lintwick::source_messages;

struct Message {
    const char* what;
    std::string message;
    std::string expected;
};

// The case's name stands for it in test names and messages, so that they stay the same
// from one build to the next.
void PrintTo(const Message& c, std::ostream* os) {
    *os << c.what;
}

class MessagesTest : public testing::TestWithParam<Message> {};

TEST_P(MessagesTest, ReadsAsExpected) {
    EXPECT_EQ(GetParam().message, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessagesTest,
    testing::Values(
        Message{"a type that would clear the screen", sources::notHtml("image/png\x1b[2J\r\n"),
                "not an HTML page (its type is image/png\\x1b[2J\\x0d\\x0a)"},
        Message{"a server's reason shown once", sources::unreachable("refused \\ \x07"),
                "could not be reached: refused \\\\ \\x07"},
        Message{"whole megabytes", sources::noLinkToPostInFirst(2 * 1024 * 1024),
                "no link to the post in its first 2 MB"},
        Message{"bytes", sources::noLinkToPostInFirst(1000),
                "no link to the post in its first 1000 bytes"},
        Message{"one wording of the bound", sources::noAnswerWithin(std::chrono::seconds(1)),
                "did not answer within 1 second"},
        Message{"a sitemap's password", posts::sitemapGzipped("http://me:s3cret@b.example/s.xml"),
                "sitemap http://b.example/s.xml: compressed with gzip, which is not read: give "
                "the uncompressed sitemap"},
        Message{"a fetch's reason in a sitemap's message",
                posts::sitemapUnreachable("http://b.example/s.xml", "host\r\nnot found"),
                "sitemap http://b.example/s.xml: could not be read: host\\x0d\\x0anot found"},
        Message{"a shown part is not shown again",
                posts::notASitemap("http://b.example/s.xml", "html\\\\x1b"),
                "sitemap http://b.example/s.xml: not a sitemap (its root element is "
                "<html\\\\x1b>)"},
        Message{"an address list's line", posts::lineTooLong(3, 8192),
                "line 3: longer than 8192 bytes"},
        Message{"an encoding that would clear the screen", sources::unknownEncoding("br\x1b[2J"),
                "sent in an encoding that is not read (br\\x1b[2J)"},
        Message{"a page left out, its password and a control character",
                posts::pageLeftOut("http://b.example/s.xml", "http://me:s3cret@127.0.0.1:9/x\x1b"),
                "sitemap http://b.example/s.xml: left out http://127.0.0.1:9/x\\x1b, which is "
                "not on the sitemap's own scheme, host and port"},
        Message{"one address left out", posts::leftOutSummary(1, 1),
                "the sitemap lists 1 page to gather; 1 address was left out, not on the scheme, "
                "host and port of the sitemap that lists it"},
        Message{"the list's bound", posts::listTimeout(std::chrono::seconds(300)),
                "the list of posts was not read within 300 seconds, the bound of --urls and "
                "--sitemap together"}),
    [](const testing::TestParamInfo<Message>& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
