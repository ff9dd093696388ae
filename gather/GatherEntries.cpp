// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherEntries.h"

#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"

namespace gather {

GatheredEntries gatherWordPressEntries(capture::PageCapture& capture, const QString& address,
                                       bool withPingbacks) {
    const capture::LoadResult loaded = capture.load(address);
    if (loaded.kind == capture::LoadResult::Kind::NoDocument)
        return {Gathered::NoDocument, {}};
    if (loaded.kind == capture::LoadResult::Kind::Cancelled)
        return {Gathered::Cancelled, {}};
    try {
        return {Gathered::Lines, capture::readWordPressEntries(capture, withPingbacks)};
    } catch (...) {
        throw GatherFailed();
    }
}

} // namespace gather
