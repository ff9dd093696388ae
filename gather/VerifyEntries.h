// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The verification of a gather's entries: the link targets of the entries whose source page
// links back to the post (verify/), in page order; the others are named in `dropped` with
// the reason. The options' progress, when there is one, hears of each source decided.
//
//   std::vector<gather::DroppedEntry> dropped;
//   const std::vector<std::string> kept = gather::keepLinkingBack(
//       targets, {givenAddress, page->url()}, request.verify, dropped);
//
// Needs the application object: it waits in a nested event loop (dispatching user input
// only when the options say so).
#pragma once

#include "gather/Request.h"

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

namespace gather {

std::vector<std::string> keepLinkingBack(const std::vector<std::string>& targets,
                                         const QList<QUrl>& post, const VerifyOptions& options,
                                         std::vector<DroppedEntry>& dropped);

// Ends every keepLinkingBack() under way at once: the sources not judged yet are dropped
// ("not checked: the check was cancelled").
void cancelVerifications();

} // namespace gather
