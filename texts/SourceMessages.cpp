// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/SourceMessages.h"

#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

namespace lintwick::source_messages {

std::string notWebAddress() {
    return "not an http or https address";
}

std::string httpStatus(int status) {
    return "HTTP status " + std::to_string(status);
}

std::string redirectedOffWeb() {
    return "redirected to an address that is not http or https";
}

std::string redirectLoop() {
    return "redirects in a loop";
}

std::string tooManyRedirects(int limit) {
    return "more than " + std::to_string(limit) + " redirects";
}

std::string largerThan(std::int64_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

std::string unpacksPast(std::int64_t maxBytes) {
    return "unpacks to more than " + std::to_string(maxBytes) + " bytes";
}

std::string notUnpacked() {
    return "its compressed answer could not be unpacked";
}

std::string unknownEncoding(std::string_view encoding) {
    return "sent in an encoding that is not read (" + shownText(encoding) + ")";
}

std::string noAnswerWithin(std::chrono::milliseconds bound) {
    return "did not answer within " + timeSpan(bound);
}

std::string invalidSourceAddress() {
    return "could not be reached: not a valid address";
}

std::string notWebSourceAddress() {
    return "could not be reached: " + notWebAddress();
}

std::string unreachable(std::string_view why) {
    return shownText("could not be reached: " + std::string(why));
}

std::string notHtml(std::string_view type) {
    return shownText("not an HTML page (its type is " + std::string(type) + ")");
}

std::string nestsTooDeeply() {
    return "could not be read: its elements nest too deeply";
}

std::string noLinkToPost() {
    return "no link to the post";
}

std::string noLinkToPostInFirst(std::int64_t readBytes) {
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    return noLinkToPost() + " in its first " +
           (readBytes % kMegabyte == 0 ? std::to_string(readBytes / kMegabyte) + " MB"
                                       : std::to_string(readBytes) + " bytes");
}

std::string notCheckedWithin(std::chrono::milliseconds bound) {
    return "not checked within " + timeSpan(bound);
}

std::string checkCancelled() {
    return "not checked: the check was cancelled";
}

} // namespace lintwick::source_messages
