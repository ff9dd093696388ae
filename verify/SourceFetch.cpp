// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/SourceFetch.h"

#include "verify/ReasonText.h"

#include "texts/SourceMessages.h"
#include "texts/Version.h"

namespace verify {

// Truncate makes an oversized page arrive as a response marked truncated instead of a failure, so
// judge() still searches it for links and names the size limit if it finds none.
fetch::FetchOptions sourceFetchOptions(const VerifyOptions& options) {
    // A link in the first sizeLimit bytes is a link: the page is judged on what was read.
    return {.timeout = options.sourceTimeout,
            .maxRedirects = options.maxRedirects,
            .maxBytes = options.sizeLimit,
            .oversize = fetch::FetchOptions::Oversize::Truncate,
            .userAgent = lintwick::kUserAgent,
            .accept = "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1",
            .mediaTypes = {"text/html", "application/xhtml+xml"}};
}

SourceVerdict failedFetchVerdict(const fetch::FetchFailure& failure, const VerifyOptions& options) {
    using Kind = fetch::FetchFailure::Kind;
    switch (failure.kind) {
    case Kind::NotWebAddress:
    case Kind::Unreachable:
        return {Finding::Unreachable, QString::fromStdString(lintwick::source_messages::unreachable(
                                          failure.what.toStdString()))};
    case Kind::TimedOut:
        return {Finding::TimedOut, timeoutReason(options.sourceTimeout)};
    case Kind::HttpStatus:
        return {Finding::HttpStatus, oneLine(failure.what)};
    case Kind::BadRedirect:
        return {Finding::BadRedirect, oneLine(failure.what)};
    case Kind::WrongType:
        return {Finding::NotHtml, QString::fromStdString(lintwick::source_messages::notHtml(
                                      failure.what.toStdString()))};
    case Kind::TooLarge: // with Oversize::Truncate, only an answer that unpacks past the bound
        break;
    }
    return {Finding::Unreadable, oneLine(failure.what)};
}

} // namespace verify
