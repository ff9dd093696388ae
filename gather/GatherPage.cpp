// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherPage.h"

#include "capture/PageCapture.h"
#include "texts/UserMessages.h"

namespace gather {

GatherFailed::GatherFailed() : std::runtime_error(lintwick::kGatherFailedMessage) {}

Gathered gatherWith(capture::PageCapture& capture, const QString& address,
                    const std::function<void(const capture::BodyElement&)>& read) {
    // However the gather ends, the page ends with it: nothing of it runs on (unless the
    // next gather follows at once and replaces it).
    struct Discard {
        capture::PageCapture& capture;
        ~Discard() {
            if (!capture.keepsPageBetweenGathers())
                capture.discardPage();
        }
    } discard{capture};
    const capture::LoadResult loaded = capture.load(address);
    if (loaded.kind == capture::LoadResult::Kind::NoDocument)
        return Gathered::NoDocument;
    if (loaded.kind == capture::LoadResult::Kind::Cancelled)
        return Gathered::Cancelled;
    try {
        read(loaded.body);
    } catch (const capture::TimeoutError&) {
        throw; // the one bound of the whole gather ran out while reading: its own message
    } catch (const capture::TooLargeError&) {
        throw; // so is a page too large to be read
    } catch (const PageFailed&) {
        throw; // and a further page of the post that did not load
    } catch (const capture::EngineStoppedError&) {
        throw; // and a page whose process ended meanwhile
    } catch (const capture::CancelledError&) {
        return Gathered::Cancelled; // the read was cancelled: nothing more is taken
    } catch (...) {
        throw GatherFailed();
    }
    return Gathered::Lines;
}

void readMarkup(capture::PageCapture& capture, const capture::BodyElement& body,
                MarkupLines& lines) {
    lines.receive(capture.serialize(body));
    lines.parseTrackbacks();
}

Gathered gatherPage(capture::PageCapture& capture, const QString& address, MarkupLines& lines) {
    return gatherWith(capture, address,
                      [&](const capture::BodyElement& body) { readMarkup(capture, body, lines); });
}

} // namespace gather
