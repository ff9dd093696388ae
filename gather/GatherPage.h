// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gather command's steps around the page's markup: load the page, end without a
// document, then under one failure guard serialize it, hand the markup to the line list
// that receives it and run the trackback list builder there. The gather of a post
// (GatherPost.h) takes this way for the classic rule, and lintwick-gather --dump-markup
// for the markup alone; the front end gives the list: the window its text area,
// lintwick-gather a plain text list.
//
//   class Memo1Lines final : public gather::MarkupLines { ... };   // markup into Memo1
//   Memo1Lines lines(*Memo1);
//   if (gather::gatherPage(capture, editAddress->text(), lines) == gather::Gathered::Lines)
//       ...;                                  // Memo1 holds the chunks
//
// A failure of the load half leaves as it is (capture::CaptureError with the platform's
// own message) and the list is not touched; any failure after it becomes GatherFailed,
// whose message is kGatherFailedMessage, and the list keeps what it held at that moment,
// except the gather's one bound running out while the page is read (capture::TimeoutError,
// with its own message: a page that keeps navigating itself is a page that never finished)
// and a page too large to be read (capture::TooLargeError, with its own message), or whose
// page process ended while it was read (capture::EngineStoppedError, likewise). A read
// ended by PageCapture::cancel() (capture::CancelledError) is the gather's Cancelled end.
// However the gather ends, the page is then discarded (PageCapture::discardPage()): once
// its markup or its entries are taken, no script of it runs and no request of it leaves.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

namespace capture {
class PageCapture;
struct BodyElement;
} // namespace capture

namespace gather {

// The line list that receives the markup, and the builder on it.
class MarkupLines {
public:
    virtual ~MarkupLines() = default;
    // Replaces the whole content with the markup (UTF-8), handed over as zero-terminated
    // text: a NUL ends what the list receives.
    virtual void receive(const QByteArray& markup) = 0;
    // The trackback list builder on the lines, in place.
    virtual void parseTrackbacks() = 0;
};

// Every failure after the load half, in one fixed message.
class GatherFailed : public std::runtime_error {
public:
    GatherFailed();
};

// A further page of the gather (another comment page of the post) could not be loaded: the
// gather fails with that page's own message, as a failure of the load half does.
class PageFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Gathered {
    Lines,      // the list holds the builder's result
    NoDocument, // the load ended without a document: nothing was changed
    Cancelled   // the load or the read was stopped (PageCapture::cancel): nothing was changed
};

// Throws capture::CaptureError (load half, and TimeoutError while reading) or GatherFailed.
Gathered gatherPage(capture::PageCapture& capture, const QString& address, MarkupLines& lines);

// The classic rule on the loaded page, the reading gatherPage() runs: the page's markup
// into the list, then the builder on it.
void readMarkup(capture::PageCapture& capture, const capture::BodyElement& body,
                MarkupLines& lines);

// The steps around any reading of the loaded page, which gatherPage() and the readers of
// gatherPost() share: the load half, the end without a document, then `read` under the
// failure guard (its failures become GatherFailed, except the bound running out, a page
// too large, a further page that failed to load (PageFailed), and a cancelled read, which
// ends as Cancelled).
Gathered gatherWith(capture::PageCapture& capture, const QString& address,
                    const std::function<void(const capture::BodyElement&)>& read);

} // namespace gather
