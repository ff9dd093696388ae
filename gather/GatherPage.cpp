// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherPage.h"

#include "capture/PageCapture.h"
#include "texts/UserMessages.h"

namespace gather {

GatherFailed::GatherFailed() : std::runtime_error(lintwick::kGatherFailedMessage) {}

Gathered gatherPage(capture::PageCapture& capture, const QString& address, MarkupLines& lines) {
    const capture::LoadResult loaded = capture.load(address);
    if (loaded.kind == capture::LoadResult::Kind::NoDocument)
        return Gathered::NoDocument;
    if (loaded.kind == capture::LoadResult::Kind::Cancelled)
        return Gathered::Cancelled;
    try {
        lines.receive(capture.serialize(loaded.body));
        lines.parseTrackbacks();
    } catch (const capture::TimeoutError&) {
        throw; // the one bound of the whole gather ran out while reading: its own message
    } catch (...) {
        throw GatherFailed();
    }
    return Gathered::Lines;
}

} // namespace gather
