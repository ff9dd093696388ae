// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lintwick-gather writes for each post it gathered, written as soon as the post's
// result is known, in the order of the addresses:
//  - one post: its lines, as they always were;
//  - several posts: as head(1) writes several files, a line "==> URL <==" and the post's
//    lines, a blank line between posts; a post that failed has no section; so too the
//    posts of a list read as its lines come, however many it gives;
//  - --json: one JSON object a post, on one line each (JSON Lines).
// Each post's notes and its error line go to standard error, after its output.
//
//   cli::PostOutput output(command, keptStdout, keptStderr);
//   cli::capturePages({command, argv[0], -1, &output});
//   return output.exitCode();   // 1 when a post failed
#pragma once

#include "cli/CapturedPage.h"
#include "cli/CommandLine.h"
#include "cli/EngineModule.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The section header of a post in a batch: the address as given, without its user
// information, made safe to print.
//
//   cli::sectionHeader("http://me:pw@host/p/")   // "==> http://host/p/ <==\n"
std::string sectionHeader(std::string_view address);

// The --json line of a post: {"url":...,"addresses":[...],"lines":[...]} (with "dropped"
// when verify), or {"url":...,"error":...} for a post that failed; ended by LF. The url is
// the address without its user information. With endpoints, "endpoints" follows
// "addresses": each entry's {"source":...,"address":...,"kind":...} in page order, kind
// "advertised", "wordpress" or "rule", and for "rule" a "reason" after it.
std::string jsonLine(std::string_view address, const CapturedPage& page, bool verify,
                     bool endpoints = false);

class PostOutput final : public PageSink {
public:
    // out and err: where standard output and standard error go (kept descriptors, while
    // the engine holds /dev/null as its standard output). out is closed once the last
    // post is written, so that a reader sees its end before the engine's teardown.
    PostOutput(const Command& command, int out, int err);
    ~PostOutput() override;
    PostOutput(const PostOutput&) = delete;
    PostOutput& operator=(const PostOutput&) = delete;

    void posts(std::vector<std::string> addresses, bool allKnown) override;
    void morePosts(std::vector<std::string> addresses, bool allKnown) override;
    void notes(const std::vector<std::string>& lines) override;
    void fail(const std::string& message) override;
    bool take(std::size_t index, const CapturedPage& page) override;

    // 0 when every post was gathered and written, 1 otherwise.
    int exitCode() const;

private:
    void closeOutput();

    const Command& command_;
    std::vector<std::string> addresses_;
    int out_;
    int err_;
    bool batch_;           // sections, not a single post's output
    bool allKnown_ = true; // no post follows addresses_
    std::size_t taken_ = 0;
    bool failed_ = false;
    bool sectionWritten_ = false;
};

} // namespace cli
