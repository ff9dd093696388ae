// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lintwick-gather was asked to do: the command line read into a Command, or a
// UsageError whose message names what is wrong (one line, for stderr).
//
//   cli::Command command = cli::parseCommandLine({"--timeout", "30", "http://host/post/"});
//   // command.action == cli::Action::Gather, command.timeoutSeconds == 30
//   cli::parseCommandLine({"--json", "http://host/a/", "http://host/b/"}).addresses.size() // 2
//
// The forms are those of --help (Usage.cpp), the options those of the option table
// (texts/OptionTable.h). Beyond them: --timeout is accepted
// and unused with --markup, "--entries classic" is accepted everywhere, an option's value
// may follow an equals sign (--timeout=30), "--" ends the options, and --help and --version
// answer at once, whatever follows them.
#pragma once

#include "gather/Reading.h"
#include "texts/OptionTable.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Action { Gather, DumpMarkup, Markup, Help, Version };

// Which items of the page are its trackback entries (gather/Reading.h).
using Entries = gather::EntryReading;

struct Command {
    // Every default is the option table's (texts/OptionTable.h).
    Action action = Action::Help;
    // The pages to load, in the order given, each handed to page capture unchanged: one or
    // more for Gather, one for DumpMarkup.
    std::vector<std::string> addresses = {};
    // (Gather) More posts, after the addresses: the address list of --urls (a file, "-" for
    // standard input), then the pages of the sitemap of --sitemap.
    std::string urlsFile = {};
    std::string sitemap = {};
    // The markup file (Markup); "-" is standard input.
    std::string markupFile = {};
    int timeoutSeconds = lintwick::options::kTimeout.defaultValue;

    Entries entries = Entries::Auto;
    // Not with Entries::Classic: the items marked as pingbacks count too.
    bool pingbacks = false;
    // The typed page alone, not the post's other comment pages.
    bool singlePage = false;
    // Only entries whose source page links back to the post are kept.
    bool verify = false;
    // Each entry's trackback address is the one its source takes trackbacks at (with
    // verify, from the same fetch of its page).
    bool endpoints = false;
    // With verify or endpoints: sources fetched at once, in all and from one host.
    int jobs = lintwick::options::kJobs.defaultValue;
    // With verify or endpoints: the bound on each source.
    int sourceTimeoutSeconds = lintwick::options::kSourceTimeout.defaultValue;
    // With verify or endpoints: the bound on the whole fetching of a post's sources.
    int verifyTimeoutSeconds = lintwick::options::kVerifyTimeout.defaultValue;
    // On standard error: each page of the post read, what its comment items were, and how
    // many entries they held.
    bool verbose = false;
    // (Gather) JSON Lines on standard output, one object a post.
    bool json = false;

    // (Gather) Pages loaded at once in the one engine, when there are several posts.
    int parallel = lintwick::options::kParallel.defaultValue;

    // More than the addresses given: a list or a sitemap.
    bool listsPosts() const { return !urlsFile.empty() || !sitemap.empty(); }
    // The entries' source pages are fetched.
    bool fetchesSources() const { return verify || endpoints; }

    bool operator==(const Command&) const = default;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
Command parseCommandLine(const std::vector<std::string_view>& arguments);

} // namespace cli
