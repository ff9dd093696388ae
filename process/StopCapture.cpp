// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/StopSignals.h"

#include "capture/PageCapture.h"

namespace process {

void StopSignals::stopCapture(capture::PageCapture* pageCapture) {
    stopFirst(pageCapture, [pageCapture] { pageCapture->stop(); });
}

} // namespace process
