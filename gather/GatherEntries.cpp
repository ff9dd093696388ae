// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherEntries.h"

#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"

namespace gather {

// Runs the WordPress reader as the callback of gatherWith(), which calls it only once a document
// has loaded, so any returned end but Lines leaves sources empty.
GatheredEntries gatherWordPressEntries(capture::PageCapture& capture, const QString& address,
                                       bool withPingbacks) {
    GatheredEntries entries;
    entries.gathered = gatherWith(capture, address, [&](const capture::BodyElement&) {
        entries.sources = capture::readWordPressEntries(capture, withPingbacks);
    });
    return entries;
}

} // namespace gather
