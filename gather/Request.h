// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One gather of a post, as both front ends ask for it and get it back: the address, the
// entry reading, whether pingbacks count and whether sources are verified, in; whether the
// page gave its lines, which step read how many entries and the entries verification
// dropped, out. The lines themselves go to the list the front end gives (GatherPost.h).
//
//   gather::Request request{editAddress->text()};           // the default reading, Auto
//   request.reading = gather::EntryReading::Classic;
//   const gather::Result result = gather::gatherPost(capture, request, lines);
//   // result.step == gather::ReadingStep::Classic, result.entries == 3
#pragma once

#include "gather/GatherPage.h"
#include "gather/Reading.h"
#include "verify/Verify.h"

#include <QString>

#include <chrono>
#include <string>
#include <vector>

namespace gather {

// What a verification reports while it runs (the command line's progress on a terminal).
// begin() and end() may throw: the gather then fails with GatherFailed, the list untouched
// (a window ends so a gather its user cancelled).
class VerifyProgress {
public:
    virtual ~VerifyProgress() = default;
    virtual void begin() = 0;                    // the sources are about to be fetched
    virtual void advance(int done, int total) = 0; // one more source decided
    virtual void end() = 0;                      // every source is decided
};

struct VerifyOptions {
    // Only entries whose source page links back to the post are kept.
    bool enabled = false;
    // Sources fetched at once, in all and from one host; the bound on each source and on
    // the whole verification. The verification's own defaults.
    int jobs = verify::VerifyOptions{}.jobs;
    std::chrono::milliseconds sourceTimeout = verify::VerifyOptions{}.sourceTimeout;
    std::chrono::milliseconds overallTimeout = verify::VerifyOptions{}.overallTimeout;
    VerifyProgress* progress = nullptr;
    // The wait dispatches user input too (a window, whose user may cancel the gather:
    // cancelVerifications() in VerifyEntries.h).
    bool userInput = false;
};

struct Request {
    // As the user typed it; read by capture::readAddress().
    QString address;
    EntryReading reading = EntryReading::Auto;
    // Steps 1 and 2: the pings marked as pingbacks count too.
    bool pingbacks = false;
    VerifyOptions verify = {};
};

// An entry that verification dropped: its source as the page gives it and why, both safe
// to print as part of one line.
struct DroppedEntry {
    std::string source;
    std::string reason;
};

struct Result {
    // Lines when the list holds the result; NoDocument and Cancelled as gatherPage() has them.
    Gathered gathered = Gathered::NoDocument;
    // The step that read the entries, and how many it read (before verification).
    ReadingStep step = ReadingStep::Classic;
    int entries = 0;
    // In page order.
    std::vector<DroppedEntry> dropped;
};

} // namespace gather
