// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/CaptureMessages.h"

#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

namespace lintwick::capture_messages {
namespace {

// Builds the finished sentences that say why a page could not be loaded, read or serialized. The
// functions are stateless and independent, so they may be called in any order; they differ mainly
// in which arguments they weave in and what they do when an optional reason is empty. Addresses
// pass through shownAddress() and engine or parser reasons through shownText() before they are
// joined to the fixed wording. Two local helpers keep that wording uniform: one opens the
// sentences about a given page, the other turns a list of schemes into prose.
std::string page(std::string_view address) {
    return "The page " + shownAddress(address);
}

// "a, b and c"
std::string listed(const std::vector<std::string>& words) {
    // The separator is chosen before each word, so {"http", "https", "file"} grows as "http",
    // "http, https", "http, https and file". One word comes back alone, and an empty list gives an
    // empty string.
    std::string text;
    std::size_t i = 0;
    for (const std::string& word : words) {
        // The first word gets no separator. The " and " test compares positions, not words, so a
        // repeated word cannot trigger it early.
        if (i > 0)
            text += i + 1 == words.size() ? " and " : ", ";
        text += word;
        ++i;
    }
    return text;
}

} // namespace

std::string noAddress() {
    return "No address was given.";
}

// Only the typed text goes through shownText(); the explanation is inserted as it comes. It should
// carry no full stop of its own, because one is added after it.
std::string invalidAddress(std::string_view typed, std::string_view why) {
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // the whole sentence so far would become part of the condition.
    return "\"" + shownText(typed) + "\" is not a valid address" +
           (why.empty() ? std::string() : ": " + std::string(why)) + ".";
}

// The schemes are named in the order given, so the caller decides how the sentence reads.
std::string notAPageAddress(std::string_view typed, const std::vector<std::string>& schemes) {
    return "\"" + shownText(typed) + "\" is not the address of a page: only " + listed(schemes) +
           " addresses are loaded.";
}

std::string notARegularFile(std::string_view address) {
    return "The address " + shownAddress(address) +
           " names no regular file (a folder, a pipe or a device is not loaded).";
}

std::string loadTimeout(std::chrono::milliseconds bound) {
    return "The page did not finish loading within " + timeSpan(bound) + ".";
}

std::string readTimeout(std::chrono::milliseconds bound) {
    return "The page could not be read within " + timeSpan(bound) + ".";
}

std::string engineStoppedLoading(std::string_view address) {
    return "The browser engine stopped while loading " + shownAddress(address) + ".";
}

std::string loginAsked(std::string_view address, int status) {
    return "The server answered " + shownAddress(address) + " with HTTP status " +
           std::to_string(status) + " (it asks for a login).";
}

// The status is fixed in the text because 407 is the code HTTP reserves for a proxy that wants
// authentication, whereas loginAsked() has to be told its status.
std::string proxyLoginAsked(std::string_view proxy, std::string_view address) {
    return "The proxy " + shownText(proxy) + " answered " + shownAddress(address) +
           " with HTTP status 407 (it asks for a login).";
}

std::string untrustedCertificate(std::string_view address, std::string_view reason) {
    return page(address) + " could not be loaded: its server's certificate is not trusted (" +
           shownText(reason) + ").";
}

std::string clientCertificateAsked(std::string_view address, std::string_view reason) {
    return page(address) +
           " could not be loaded: its server asks for a client certificate, and none is sent (" +
           shownText(reason) + ").";
}

std::string notConnected(std::string_view address, std::string_view reason) {
    return page(address) + " could not be loaded: this computer is not connected to any network (" +
           shownText(reason) + ").";
}

std::string httpStatus(std::string_view address, int status) {
    return "The server answered " + shownAddress(address) + " with HTTP status " +
           std::to_string(status) + ".";
}

// An empty reason falls back to the number: code 7 gives "could not be loaded: error 7". No full
// stop is added in either case, so a reason ends the message with its own punctuation.
std::string loadFailed(std::string_view address, std::string_view reason, int errorCode) {
    return page(address) + " could not be loaded: " +
           (reason.empty() ? "error " + std::to_string(errorCode) : shownText(reason));
}

std::string cannotRequest(std::string_view address) {
    return page(address) + " could not be loaded: the browser engine cannot request it.";
}

std::string wentWhereEngineCannot(std::string_view address) {
    return page(address) +
           " could not be read: it went to an address the browser engine cannot request.";
}

// The page asked for opens the sentence and the target is where it led; the refusal then names the
// accepted schemes through listed(), as notAPageAddress() does.
std::string redirectRefused(std::string_view address, std::string_view target,
                            const std::vector<std::string>& schemes) {
    return page(address) + " could not be loaded: it leads to " + shownAddress(target) +
           ", and only " + listed(schemes) + " addresses are loaded.";
}

std::string notHtml(std::string_view address, std::string_view type) {
    return page(address) + " is not an HTML document: its type is " + shownText(type) + ".";
}

std::string malformedXhtmlAt(std::string_view address, std::string_view reason) {
    return page(address) + " is malformed XHTML: " + shownText(reason);
}

std::string notReadableAt(std::string_view address) {
    return page(address) + " could not be read.";
}

std::string engineStopped() {
    return "The browser engine stopped; the page cannot be read.";
}

std::string engineStoppedReading() {
    return "The browser engine stopped while reading the page.";
}

std::string programEnding() {
    return "The page was not read: the program is ending.";
}

std::string pageChanged() {
    return "The page changed before it could be read.";
}

std::string notSerialized() {
    return "The page could not be serialized.";
}

// Without a reason this is exactly notSerialized(), so no colon is left dangling; with one, the
// reason closes the line as it stands.
std::string notSerializedBecause(std::string_view reason) {
    return reason.empty() ? notSerialized()
                          : "The page could not be serialized: " + shownText(reason);
}

std::string noBody() {
    return "The page has no body element.";
}

std::string notWellFormed(std::string_view reason) {
    return reason.empty() ? std::string("The page is not well-formed XHTML.")
                          : "The page is not well-formed XHTML: " + shownText(reason);
}

std::string tooLarge(std::uint64_t limitCharacters) {
    // Only exact multiples of a million are shortened: 5'000'000 becomes "5 million", while
    // 1'500'000 stays "1500000", so the stated limit is never rounded. Zero also divides evenly
    // and would read "0 million".
    const std::string count = limitCharacters % 1'000'000 == 0
                                  ? std::to_string(limitCharacters / 1'000'000) + " million"
                                  : std::to_string(limitCharacters);
    return "The page is too large to be read: its markup has more than " + count + " characters.";
}

std::string entriesNotRead() {
    return "The entries of the page could not be read.";
}

std::string scriptMissing(std::string_view name) {
    return "The page capture script " + shownText(name) + " is missing.";
}

} // namespace lintwick::capture_messages
