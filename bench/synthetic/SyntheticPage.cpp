// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/synthetic/SyntheticPage.h"

#include <string_view>

namespace synthetic {
namespace {

// Builds the pages in memory by appending to one string, with no randomness, so equal arguments
// give equal bytes. A running number n decides everything about a line: whether it is a trackback
// or text, its id, its address and which slice of the words it shows. makePage counts n from 0 and
// places images among the text lines. makeCommentPage starts n where the page before stopped and
// wraps the list in navigation links.
constexpr std::string_view kWords =
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
    "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis nostrud ";

// The address of entry n: varied lengths, some ending with "/", some with a query.
std::string entryAddress(int n) {
    std::string address = "http://blog" + std::to_string(n % 997) + ".example.org/";
    address += std::string(n % 23, 'x');
    address += "/2006/06/post-" + std::to_string(n);
    // Trackback lines are 20 apart, so their endings take turns: 19 gets "?p=19&c=2", 39 gets "/",
    // 59 gets nothing.
    if (n % 3 == 0)
        address += "/";
    else if (n % 3 == 1)
        address += "?p=" + std::to_string(n) + "&c=2";
    return address;
}

void appendEntry(std::string& out, Flavor flavor, int n, const std::string& permalink = {}) {
    const std::string address = entryAddress(n);
    if (flavor == Flavor::Classic) {
        out += "<LI class=alt id=comment-" + std::to_string(n) +
               "><CITE>Trackback from <A href=\"" + address +
               "\" rel=\"external nofollow\" class=url>Post " + std::to_string(n) +
               "</A></CITE></LI>";
    } else {
        out += "<li class=\"alt\" id=\"comment-" + std::to_string(n) +
               "\"><cite>Trackback from <a href='" + address +
               "' rel='external nofollow' class='url'>Post " + std::to_string(n) + "</a></cite>";
        // Only makeCommentPage passes a permalink; the Classic branch ignores it.
        if (!permalink.empty())
            out += " <small><a href=\"" + permalink + "#comment-" + std::to_string(n) +
                   "\">April 1, 2009</a></small>";
        out += "</li>";
    }
}

void appendImage(std::string& out, Flavor flavor, int n) {
    // Named after the line, not the image's rank, so addresses stay distinct but have gaps.
    const std::string src = "/img/" + std::to_string(n) + ".gif";
    if (flavor == Flavor::Classic)
        out += "<IMG alt=\"\" src=\"" + src + "\" width=16 height=16>";
    else
        out += "<img src=\"" + src + "\" width=\"16\" height=\"16\" alt=\"\">";
}

void appendText(std::string& out, Flavor flavor, int n, bool withImage) {
    // The offset is at most 39 and the words are 158 bytes long, so each slice is a full 80 bytes.
    // A negative n would make substr throw.
    const std::string_view words = kWords.substr(n % 40, 80);
    out += flavor == Flavor::Classic ? "<P>" : "<p>";
    out += words;
    if (withImage)
        appendImage(out, flavor, n);
    out += flavor == Flavor::Classic ? "</P>" : "</p>";
}

std::string pageAddress(const std::string& post, int page, int pages) {
    // The query is appended with "?", so post must not already have one.
    return page == pages ? post : post + "?cpage=" + std::to_string(page);
}

} // namespace

std::string makePage(Flavor flavor, int lines, int images) {
    const bool classic = flavor == Flavor::Classic;
    const std::string_view eol = classic ? "\r\n" : "\n";
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 110 + 200);
    if (!classic)
        out += "<!DOCTYPE html>\n";
    out += classic ? "<HTML><HEAD>" : "<html><head><meta charset=\"utf-8\">";
    out += eol;
    out += classic ? "<TITLE>A synthetic post</TITLE></HEAD>"
                   : "<title>A synthetic post</title></head>";
    out += eol;
    out += classic ? "<BODY>" : "<body>";
    // Image i goes on the first comment line at or after i * lines / images.
    int nextImage = 0;
    for (int n = 0; n < lines; ++n) {
        // Written before each line, so the body tag and the last line need none of their own.
        out += eol;
        if (n % kTrackbackEvery == kTrackbackEvery - 1) {
            appendEntry(out, flavor, n);
            continue;
        }
        // An image due on a trackback line waits for the next text line: with 38 lines and 2
        // images, the second is due at 19 and lands on 20. A line takes one image at most, so
        // those still waiting at the end are dropped. Testing nextImage first avoids dividing by
        // zero images, and long long holds products such as 60,000 times 60,000.
        const bool withImage =
            nextImage < images && static_cast<long long>(nextImage) * lines / images <= n;
        if (withImage)
            ++nextImage;
        appendText(out, flavor, n, withImage);
    }
    out += eol;
    out += classic ? "</BODY></HTML>" : "</body></html>\n";
    return out;
}

std::string makeCommentPage(int lines, int page, int pages, const std::string& post) {
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                      "<title>A synthetic post</title></head>\n<body>\n";
    std::string navigation = "<div class=\"navigation\">";
    if (page > 1)
        navigation += "<a href=\"" + pageAddress(post, page - 1, pages) + "\">Older Comments</a>";
    if (page < pages)
        navigation += "<a href=\"" + pageAddress(post, page + 1, pages) + "\">Newer Comments</a>";
    navigation += "</div>\n";
    out += navigation + "<ol class=\"commentlist\">";
    // Names the page number even on the newest page, where the navigation would use the bare post
    // address.
    const std::string permalink = post + "?cpage=" + std::to_string(page);
    for (int i = 0; i < lines; ++i) {
        // With 30 lines, page 2 covers 30 to 59, so its trackbacks are 39 and 59: their spacing
        // carries across pages.
        const int n = (page - 1) * lines + i;
        out += "\n";
        if (n % kTrackbackEvery == kTrackbackEvery - 1)
            appendEntry(out, Flavor::WordPress, n, permalink);
        else
            out += "<li class=\"alt\" id=\"comment-" + std::to_string(n) + "\">" +
                   std::string(kWords.substr(n % 40, 80)) + "</li>";
    }
    out += "\n</ol>\n" + navigation + "</body></html>\n";
    return out;
}

} // namespace synthetic
