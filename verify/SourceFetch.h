// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a source page is fetched for verification (fetch::WebFetch does the fetching): its
// bounds from VerifyOptions, only an HTML page accepted, a page over the size limit read
// as far as the limit; and what a failed fetch means as a verdict.
//
//   fetch::WebFetch job(&manager, source, verify::sourceFetchOptions(options));
//   ... once it has finished without a response:
//   verify::failedFetchVerdict(job.failure(), options)  // {Finding::NotHtml,
//       "not an HTML page (its type is image/png)"}
#pragma once

#include "verify/Verify.h"

#include "fetch/WebFetch.h"

namespace verify {

fetch::FetchOptions sourceFetchOptions(const VerifyOptions& options);

// The verdict on a source whose fetch failed: its finding, and its reason as one line.
SourceVerdict failedFetchVerdict(const fetch::FetchFailure& failure, const VerifyOptions& options);

} // namespace verify
