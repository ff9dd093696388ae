// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The usage errors of both command lines, one line each, without the program's name before
// them or the pointer to --help after them (the front end adds those). What the user typed
// comes already quoted (options::quotedArgument, options::quotedAddress in OptionTable.h),
// so that no terminal control reaches the terminal; option names come from the option table.
//
//   lintwick::usage_messages::givenTwice("--timeout")   // "--timeout was given twice"
//   lintwick::usage_messages::unknownOption("'--x'")    // "unknown option '--x'"
#pragma once

#include <string>
#include <string_view>

namespace lintwick::usage_messages {

// Any option.
std::string unknownOption(std::string_view quotedName);
std::string givenTwice(std::string_view option);
std::string takesNoValue(std::string_view option);
std::string needsAValue(std::string_view option);
// A number option's value. unit: what it counts ("seconds"), or empty.
std::string needsWholeNumber(std::string_view option, std::string_view unit,
                             std::string_view quotedValue);
std::string outOfBounds(std::string_view option, int least, int most, std::string_view unit,
                        std::string_view quotedValue);
// Addresses.
std::string noAddressGiven();
std::string oneAddressOnly(std::string_view quotedFirst, std::string_view quotedSecond);

// lintwick-gather's modes: `mode` is "--markup" or "--dump-markup".
std::string markupAndDumpMarkup();
std::string urlsNeedsAFile();
std::string sitemapNeedsAnAddress();
std::string endpointsWithMarkup();
// `option` ("--verify", "--entries wordpress"...) needs the page, which --markup does not
// load; sourcesChecked: the reason is the source check's, else the comment items'.
std::string needsThePage(std::string_view option, bool sourcesChecked);
std::string gathersNoEntries(std::string_view option);
std::string readsOnePageAnyway(std::string_view mode);
std::string boundsTheSources(std::string_view option);
std::string takeOnePage(std::string_view option, std::string_view mode);
std::string writeNoLines(std::string_view mode);
std::string markupReadsAFile(std::string_view quotedAddress);
std::string dumpMarkupTakesOneAddress(std::string_view quotedFirst, std::string_view quotedSecond);

} // namespace lintwick::usage_messages
