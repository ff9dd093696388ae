// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Verifying trackback sources: every source page is fetched (in parallel, each within its
// own bound, all within one bound on the whole verification) and kept only if it holds a
// link to the post. Pages are read as HTML, never run; no cookie and no credential is ever
// sent. Needs a QCoreApplication and runs on a fiber (wait/Fiber.h): the call waits through
// wait::Wait, other jobs going on meanwhile, until every source is decided or the whole
// bound has passed.
//
//   verify::VerifyOptions options;               // 8 at once, 15 s each, 60 s in all, 10 MB
//   options.jobs = 4;
//   options.overallTimeout = std::chrono::seconds(30);
//   const QList<verify::SourceVerdict> verdicts = verify::verifySources(
//       {givenAddress, loadedAddress},                   // the post, before and after redirects
//       {"http://a.example/on-it/", "http://spam.example/"},   // link targets of the entries
//       options, [](int done, int total) { /* progress */ });
//   for (qsizetype i = 0; i < verdicts.size(); ++i)
//       if (!verdicts[i].kept())
//           std::fprintf(stderr, "%s: %s\n", ..., qPrintable(verdicts[i].reason));
//
// From the same fetch and the same parse of each page, a run can ask for the address each
// source takes trackbacks at too, or for that alone (TrackbackEndpoint.h):
//
//   options.findEndpoint = true;                 // checkLinkBack stays true: both
//   const QList<verify::SourceReport> reports = verify::checkSources(post, sources, options);
//   reports[i].verdict->kept(), reports[i].endpoint->kind, ->address, ->reason
#pragma once

#include "verify/TrackbackEndpoint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace verify {

// Ends the one run it is given to (VerifyOptions::cancel) at once, as cancelVerifications()
// ends every run: a run given one cancelled already ends as soon as it begins.
struct VerifyCancel {
    void cancel() {
        cancelled = true;
        if (endRun)
            endRun();
    }
    bool cancelled = false;
    std::function<void()> endRun; // set by the run under way
};

struct VerifyOptions {
    // Sources fetched at once, over all hosts (at least 1). A source's job lasts from its
    // first request until the end of its body; its page is read on a worker thread after
    // that, while the next source's job goes on. At most as many pages again wait to be
    // read or are being read: while they do, no other fetch starts.
    int jobs = 8;
    // Sources fetched at once whose address has the same host name and port (at least 1),
    // also while one of them is redirected elsewhere: a site with many sources is not asked
    // for all of them together.
    int jobsPerHost = 2;
    // The bound on one source: from its first request to the end of its body, redirects
    // included. Its time waiting for a free job does not count.
    std::chrono::milliseconds sourceTimeout{15'000};
    // The bound on the whole verification, from the call on. Sources not judged by then
    // are dropped ("not checked within 60 seconds"): the fetches still under way are
    // aborted at once, the queued ones never start, and the call returns (waiting only for
    // pages already being read, each at most sizeLimit bytes). The judged keep their
    // verdicts.
    std::chrono::milliseconds overallTimeout{60'000};
    // Bytes of body read from one source. Reading stops there and the source is decided on
    // what was read: a link in the first 10 MB is a link ("no link to the post in its
    // first 10 MB" otherwise).
    qint64 sizeLimit = 10 * 1024 * 1024;
    // Redirects followed for one source.
    int maxRedirects = 10;
    // What each source's page is read for, from the one fetch of it (the same bounds and
    // jobs either way): whether it links to the post (SourceReport::verdict), the address it
    // takes trackbacks at (SourceReport::endpoint, TrackbackEndpoint.h), or both.
    bool checkLinkBack = true;
    bool findEndpoint = false;
    // Ends this run alone when cancelled; lives as long as the run.
    VerifyCancel* cancel = nullptr;
};

// What the check of a source found.
enum class Finding {
    LinksBack,   // kept
    NoLink,      // "no link to the post"
    HttpStatus,  // "HTTP status 404"
    Unreachable, // "could not be reached: ..."
    TimedOut,    // "did not answer within 15 seconds"
    NotHtml,     // "not an HTML page (its type is text/plain)"
    BadRedirect, // "redirects in a loop", "more than 10 redirects", ...
    Unreadable,  // "could not be read: its elements nest too deeply"
    NotChecked,  // "not checked within 60 seconds": not judged within the whole bound,
                 // or "not checked: the check was cancelled" (cancelVerifications())
};

struct SourceVerdict {
    Finding finding = Finding::Unreachable;
    // Why the source is dropped, one line without control characters (safe to print);
    // empty when it is kept.
    QString reason;
    bool kept() const { return finding == Finding::LinksBack; }
};

// What the check of one source found, as the run asked (VerifyOptions).
struct SourceReport {
    std::optional<SourceVerdict> verdict;      // with checkLinkBack
    std::optional<TrackbackEndpoint> endpoint; // with findEndpoint
};

// Called after each distinct source is judged, with the number decided and the number of
// distinct sources (duplicates are one). Those dropped at the whole bound are not counted
// one by one: the call returns instead.
using ProgressCallback = std::function<void(int done, int total)>;

// One verdict per entry of `sources`, in the same order. A source is an address as the
// page gives it (an IRI or URL, absolute); it links back when one of its A or AREA hrefs
// names one of the `post` addresses (see SameAddress.h). Sources that are the same address
// (fetch::requestKey) are fetched once and share their verdict. Only http and https sources are
// fetched; others are dropped ("could not be reached: not an http or https address").
// The verdicts alone: `options`' checkLinkBack and findEndpoint are not looked at.
QList<SourceVerdict> verifySources(const QList<QUrl>& post, const QStringList& sources,
                                   const VerifyOptions& options = {},
                                   const ProgressCallback& progress = {});

// One report per entry of `sources`, in the same order, holding what `options` asks for
// (`post` is needed only for the verdict), by the rules of verifySources(). A source that
// is not fetched or not read, or dropped at the whole bound or a cancel, keeps the address
// rule's endpoint, its reason the verdict's ("its page was not read (HTTP status 404)").
// Each endpoint is judged against the source's address as given and its final address.
QList<SourceReport> checkSources(const QList<QUrl>& post, const QStringList& sources,
                                 const VerifyOptions& options = {},
                                 const ProgressCallback& progress = {});

// Ends every verifySources() and checkSources() call under way on this thread at once, as the whole
// bound does: the sources not judged yet are dropped ("not checked: the check was cancelled").
void cancelVerifications();

} // namespace verify
