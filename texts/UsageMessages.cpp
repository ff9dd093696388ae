// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/UsageMessages.h"

namespace lintwick::usage_messages {
namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

} // namespace

std::string unknownOption(std::string_view quotedName) {
    return joined({"unknown option ", quotedName});
}

std::string givenTwice(std::string_view option) {
    return joined({option, " was given twice"});
}

std::string takesNoValue(std::string_view option) {
    return joined({option, " takes no value"});
}

std::string needsAValue(std::string_view option) {
    return joined({option, " needs a value"});
}

std::string needsWholeNumber(std::string_view option, std::string_view unit,
                             std::string_view quotedValue) {
    return joined(
        {option, " needs a whole number", unit.empty() ? "" : " of ", unit, ", not ", quotedValue});
}

std::string outOfBounds(std::string_view option, int least, int most, std::string_view unit,
                        std::string_view quotedValue) {
    return joined({option, " must lie between ", std::to_string(least), " and ",
                   std::to_string(most), unit.empty() ? "" : " ", unit, ", not ", quotedValue});
}

std::string noAddressGiven() {
    return "no address given";
}

std::string oneAddressOnly(std::string_view quotedFirst, std::string_view quotedSecond) {
    return joined({"one address only: ", quotedFirst, " and ", quotedSecond, " were given"});
}

std::string markupAndDumpMarkup() {
    return "--dump-markup and --markup cannot be used together";
}

std::string urlsNeedsAFile() {
    return "--urls needs a file name, or - for standard input";
}

std::string sitemapNeedsAnAddress() {
    return "--sitemap needs the address of a sitemap";
}

std::string endpointsWithMarkup() {
    return "--endpoints cannot be used with --markup, which fetches no page";
}

std::string needsThePage(std::string_view option, bool sourcesChecked) {
    return joined({option, " needs the page itself, which --markup does not load",
                   sourcesChecked ? " (the sources are checked against its address)"
                                  : " (its comment items are read from the page)"});
}

std::string gathersNoEntries(std::string_view option) {
    return joined({option, " cannot be used with --dump-markup, which gathers no entries"});
}

std::string readsOnePageAnyway(std::string_view mode) {
    return joined({"--single-page cannot be used with ", mode, ", which reads one page anyway"});
}

std::string boundsTheSources(std::string_view option) {
    return joined(
        {option, " needs --verify or --endpoints: it bounds the fetching of the sources"});
}

std::string takeOnePage(std::string_view option, std::string_view mode) {
    return joined({option, " cannot be used with ", mode, ", which take one page"});
}

std::string writeNoLines(std::string_view mode) {
    return joined({"--json cannot be used with ", mode, ", which write no post's lines"});
}

std::string markupReadsAFile(std::string_view quotedAddress) {
    return joined({"--markup reads a file, not an address: ", quotedAddress, " is one too many"});
}

std::string dumpMarkupTakesOneAddress(std::string_view quotedFirst, std::string_view quotedSecond) {
    return joined({"--dump-markup takes one address only: ", quotedFirst, " and ", quotedSecond,
                   " were given"});
}

} // namespace lintwick::usage_messages
