// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a gather's entries against their source pages, each fetched once for what
// the options ask (verify/Verify.h): with `enabled`, only the entries whose source page
// links back to the post are kept, in page order, the others named in `dropped` with the
// reason; with `endpoints`, each entry kept gets the trackback address its source takes
// trackbacks at (verify/TrackbackEndpoint.h). The options' progress, when there is one,
// hears of each source decided.
//
//   std::vector<gather::DroppedEntry> dropped;
//   const gather::CheckedEntries checked = gather::checkEntries(
//       targets, {givenAddress, page->url()}, request.verify, dropped);
//   // checked.targets: the link targets kept; checked.endpoints: their addresses
//
// Needs the application object and runs on a fiber (wait/Fiber.h): it waits through
// wait::Wait, other jobs going on meanwhile.
#pragma once

#include "gather/Request.h"

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

namespace gather {

struct CheckedEntries {
    // The link targets of the entries kept, in page order.
    std::vector<std::string> targets;
    // With options.endpoints: one for each entry kept, in the same order; else none.
    std::vector<EntryEndpoint> endpoints;
};

// Without options.enabled every entry is kept.
CheckedEntries checkEntries(const std::vector<std::string>& targets, const QList<QUrl>& post,
                            const VerifyOptions& options, std::vector<DroppedEntry>& dropped);

// Ends every checkEntries() under way at once: the sources not judged yet are dropped
// ("not checked: the check was cancelled"), or keep the address rule's address.
void cancelVerifications();

} // namespace gather
