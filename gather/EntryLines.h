// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of entries that were read otherwise than by pass 1 (from the page's comments,
// or kept by verification): each link target turned into its trackback address by the
// builder's own rule, in page order, then packed by pass 2, on any line list (the window's
// text area, a plain text list); or, where each source's own trackback address is known,
// those addresses packed by pass 2 alike. Needs no Qt.
//
//   trackbacks::TextLines lines;
//   gather::receiveTargets(lines, {"http://a.example/p", "http://b.example/q/"});
//   // lines.text(): " http://a.example/p/trackback/ http://b.example/q/trackback/\r\n"
//   gather::receiveAddresses(lines, {"http://a.example/mt-tb.cgi/42"});
#pragma once

#include "trackbacks/LineList.h"

#include <string>
#include <vector>

namespace gather {

// The list is empty when called; it then holds the chunks, as ParseTrackbacks leaves them.
void receiveTargets(trackbacks::LineList& lines, const std::vector<std::string>& targets);
// The same for trackback addresses made already (verify::trackbackAddressOf: printable, no
// space, each fitting a line), in page order.
void receiveAddresses(trackbacks::LineList& lines, const std::vector<std::string>& addresses);

} // namespace gather
