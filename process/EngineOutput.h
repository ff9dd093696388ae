// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps what the browser engine writes to standard error (Chromium's log lines, V8's
// reports, those of its helper processes, which inherit it) off the program's standard
// error, so that a command-line program writes only its own lines there.
//
//   {
//       const process::SilencedEngineOutput silenced;  // standard error is /dev/null now
//       ... create the engine, load, serialize ...
//   }                                                  // standard error is back
//   process::SilencedEngineOutput::restore();  // back at once (a fatal error must be seen)
//
// The engine's helper processes started meanwhile keep the silenced standard error for
// their whole life.
#pragma once

namespace process {

class SilencedEngineOutput {
public:
    SilencedEngineOutput();
    ~SilencedEngineOutput();
    SilencedEngineOutput(const SilencedEngineOutput&) = delete;
    SilencedEngineOutput& operator=(const SilencedEngineOutput&) = delete;

    // Puts the real standard error back now, if it is silenced; safe to call at any time,
    // also from a fatal-message handler.
    static void restore();
};

} // namespace process
