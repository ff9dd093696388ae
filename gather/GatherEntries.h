// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback sources of a WordPress page, for lintwick-gather's --entries wordpress: the
// gather command's load half, then, under the same failure guard, the author links of the
// comment items WordPress marks as trackbacks (capture/WordPressEntries.h) in place of the
// page's markup.
//
//   const gather::GatheredEntries entries =
//       gather::gatherWordPressEntries(capture, address, /*withPingbacks=*/false);
//   if (entries.gathered == gather::Gathered::Lines)
//       ...;   // entries.sources: the link targets, in page order
//
// Failures as gatherPage() has them (gatherWith()): the load half's own
// (capture::CaptureError), then GatherFailed for everything after it, except the bound
// running out.
#pragma once

#include "gather/GatherPage.h"

#include <QStringList>

namespace gather {

struct GatheredEntries {
    // Lines when the entries were read; NoDocument and Cancelled as gatherPage() gives them.
    Gathered gathered = Gathered::NoDocument;
    QStringList sources;
};

GatheredEntries gatherWordPressEntries(capture::PageCapture& capture, const QString& address,
                                       bool withPingbacks);

} // namespace gather
