// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One gather of a post, as both front ends ask for it and get it back: the address, the
// entry reading, whether pingbacks count, whether every comment page is read, whether
// sources are verified and whether each source's own trackback address is used, in; whether
// the post gave its lines, what they are made of, the pages read and what they held, how
// many entries, the entries verification dropped and the trackback address of each entry
// kept, out. gatherPost() hands the lines to the list the front end gives as well
// (GatherPost.h); a GatherJob's front end makes them again from Result::content once the
// job has ended (receiveResult()).
//
//   gather::Request request{editAddress->text()};           // the default reading, Auto
//   request.reading = gather::EntryReading::Classic;
//   const gather::Result result = gather::gatherPost(capture, request, lines);
//   // result.pages[0].classic, result.entries == 3
//
//   request.verify.endpoints = true;     // each source's own trackback address
//   // result.endpoints[i].kind == verify::EndpointKind::Advertised, .address, .reason
#pragma once

#include "gather/GatherPage.h"
#include "gather/Reading.h"
#include "verify/Verify.h"

#include <QByteArray>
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
    virtual void begin() = 0;                      // the sources are about to be fetched
    virtual void advance(int done, int total) = 0; // one more source decided
    virtual void end() = 0;                        // every source is decided
};

// What the entries' source pages are fetched for, from one fetch of each (verify/Verify.h),
// and the bounds of that fetch.
struct VerifyOptions {
    // Only entries whose source page links back to the post are kept.
    bool enabled = false;
    // Each entry's trackback address is the one its source takes trackbacks at
    // (verify/TrackbackEndpoint.h): the one its page advertises for itself, WordPress's own
    // for a plain permalink, else the address rule's as without it.
    bool endpoints = false;
    // Whether the source pages are fetched at all.
    bool fetchesSources() const { return enabled || endpoints; }
    // Sources fetched at once, in all and from one host; the bound on each source and on
    // the whole verification. The verification's own defaults.
    int jobs = verify::VerifyOptions{}.jobs;
    std::chrono::milliseconds sourceTimeout = verify::VerifyOptions{}.sourceTimeout;
    std::chrono::milliseconds overallTimeout = verify::VerifyOptions{}.overallTimeout;
    VerifyProgress* progress = nullptr;
    // Ends this gather's check alone (a GatherJob's cancel); else cancelVerifications()
    // ends every check.
    verify::VerifyCancel* cancel = nullptr;
};

struct Request {
    // As the user typed it; read by capture::readAddress().
    QString address;
    EntryReading reading = EntryReading::Auto;
    // Pingbacks count too (marked as such, or announced as such in their headers).
    bool pingbacks = false;
    // Every comment page of the post is read (WordPress's "Break comments into pages"), or
    // the typed page alone.
    bool everyCommentPage = true;
    VerifyOptions verify = {};
};

// The trackback address of an entry kept, with endpoints: its source as the page gives it,
// the address in its line, which of the three it is and, for the address rule's, why;
// source and reason are safe to print as part of one line.
struct EntryEndpoint {
    std::string source;
    std::string address;
    verify::EndpointKind kind = verify::EndpointKind::AddressRule;
    std::string reason;
};

// What a gather's lines are made of, as its list received them (ResultLines, GatherPost.h),
// so that a front end can make them in a list of its own once the gather has ended.
struct LinesContent {
    enum class Kind {
        None,      // no lines (the gather gave none)
        Markup,    // the page's classic markup: the builder (pass 1, pass 2) runs over it
        Targets,   // the entries' link targets, in page order: the address rule, then pass 2
        Addresses, // the entries' trackback addresses, in page order: pass 2 alone
    };
    Kind kind = Kind::None;
    QByteArray markup;              // Markup: UTF-8, as the list received it
    std::vector<std::string> items; // Targets, Addresses
};

struct Result {
    // Lines when the list holds the result; NoDocument and Cancelled as gatherPage() has them.
    Gathered gathered = Gathered::NoDocument;
    // With Lines: what the lines are made of (a GatherJob's result; gatherPost() leaves it
    // None, its list holding them).
    LinesContent content;
    // The pages read, in the order they were read: the typed one first.
    std::vector<PageRead> pages;
    // The post had more comment pages than a gather reads (CommentPagePlan::kMostPages).
    bool pagesCapped = false;
    // How many entries the pages held (before verification), each comment once.
    int entries = 0;
    // In page order.
    std::vector<DroppedEntry> dropped;
    // With endpoints: one for each entry in the lines, in page order.
    std::vector<EntryEndpoint> endpoints;
};

} // namespace gather
