// SPDX-License-Identifier: GPL-3.0-or-later
// --verify in the page engine module: the link targets of the entries whose source page
// links back to the post, in page order; the others are named in `dropped` with the reason.
// While it verifies, progress ("lintwick-gather: verified 3 of 12 sources") is written to
// request.progressFd, when there is one, overwritten in place and cleared at the end.
//
//   std::vector<cli::CapturedPage::Dropped> dropped;
//   const std::vector<std::string> kept = cli::keepLinkingBack(
//       targets, {givenAddress, page->url()}, request, dropped);
//
// Needs the application object: it waits in a nested event loop.
#pragma once

#include "cli/CapturedPage.h"

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

namespace cli {

std::vector<std::string> keepLinkingBack(const std::vector<std::string>& targets,
                                         const QList<QUrl>& post, const PageRequest& request,
                                         std::vector<CapturedPage::Dropped>& dropped);

} // namespace cli
