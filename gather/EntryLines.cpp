// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/EntryLines.h"

#include "trackbacks/ParseTrackbacks.h"

namespace gather {

void receiveTargets(trackbacks::LineList& lines, const std::vector<std::string>& targets) {
    // Inserting at count() appends, so the lines stand in page order before any are packed.
    for (const std::string& target : targets)
        lines.insert(lines.count(), trackbacks::trackbackAddress(target));
    trackbacks::packIntoChunks(lines);
}

// No rule is applied to an address here: it goes in as given, unlike a target above.
void receiveAddresses(trackbacks::LineList& lines, const std::vector<std::string>& addresses) {
    for (const std::string& address : addresses)
        lines.insert(lines.count(), address);
    trackbacks::packIntoChunks(lines);
}

} // namespace gather
