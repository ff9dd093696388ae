// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gather of a post, for the window and for lintwick-gather alike: a Request in, a
// Result out, the lines into the list the front end gives. The readers live here, each
// run by gatherWith() on the loaded page under the one failure guard:
//  - readClassic: the classic rule; the list receives the page's classic markup and the
//    builder edits it in place (the window's Memo1 shows the markup first, as always);
//  - readComments: steps 1 to 4 of the default reading, or steps 1 and 2 alone for
//    EntryReading::WordPress (capture/WordPressEntries.h); step 4 is readClassic.
// Every reading ends in the same address rule, the same pass 2 and the same lines; with
// verification the entries whose source does not link back are dropped before that, and
// with endpoints each entry's address is the one its source takes trackbacks at, from the
// same fetch of its page (the address rule's where the source says nothing of it).
//
//   gather::PlainResultLines lines;
//   const gather::Result result = gather::gatherPost(capture, {address}, lines);
//   if (result.gathered == gather::Gathered::Lines)
//       write(lines.lines());                  // the chunks, newest first
//
// Failures as gatherPage() has them: the load half's own (capture::CaptureError, the
// address read by capture::readAddress()), then GatherFailed for everything after it,
// except the bound running out.
#pragma once

#include "gather/Request.h"
#include "trackbacks/TextLines.h"

#include <string>
#include <vector>

namespace gather {

// The list that receives a gather's result: the classic markup and the builder on it, or
// the addresses of entries read otherwise.
class ResultLines : public MarkupLines {
public:
    // Replaces the whole content with the lines of the entries' link targets, in page
    // order (EntryLines.h: the address rule, then pass 2).
    virtual void receiveTargets(const std::vector<std::string>& targets) = 0;
    // The same with the entries' trackback addresses made already (EntryLines.h), in page
    // order: pass 2 alone.
    virtual void receiveAddresses(const std::vector<std::string>& addresses) = 0;
    // The number of trackback addresses in the result the list holds.
    virtual int addresses() const = 0;
};

// The result as plain text (lintwick-gather's list, and the tests').
class PlainResultLines final : public ResultLines {
public:
    void receive(const QByteArray& markup) override;
    void parseTrackbacks() override;
    void receiveTargets(const std::vector<std::string>& targets) override;
    void receiveAddresses(const std::vector<std::string>& addresses) override;
    int addresses() const override { return addresses_; }
    const trackbacks::TextLines& lines() const { return lines_; }

private:
    QByteArray markup_; // what lines_ views
    trackbacks::TextLines lines_;
    int addresses_ = 0;
};

Result gatherPost(capture::PageCapture& capture, const Request& request, ResultLines& lines);

// Hands what the result's lines are made of (Result::content) to a list as the gather did:
// the markup and then the builder on it, or the targets, or the addresses. Nothing when the
// result has no lines.
void receiveResult(const Result& result, ResultLines& lines);

} // namespace gather
