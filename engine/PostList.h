// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The posts of a gather, for the page engine module: the addresses given on the command
// line, then those of the --urls list (posts/AddressList.h), then the pages of the
// --sitemap (posts/SitemapReader.h), each as the text the page capture reads.
//
//   engine::PostList list = engine::postAddresses(command);
//   // list.addresses: {"http://b/a/", ..., "https://b.example/2024/05/post/"}
//   // list.notes: a line for each address the sitemap lists on another server, and their count
//
// A --urls list in a regular file is read whole, and it and the sitemap are read within
// one bound together, posts::kListTimeout (posts/PostsError.h); past it, the reading fails
// with that bound's own message. Any other list (a pipe, a terminal: standard input, most
// often) is read as its lines come, after the sitemap (read within that bound alone): then
// list.stream gives its posts, and list.afterList holds the sitemap's, which come after
// the list's end.
//
//   if (list.stream) list.stream->watch([&] { auto more = list.stream->read(); ... });
//
// The sitemap is fetched over Qt Network in a nested event loop: call it with the
// application object there, and process::StopSignals in place (a stop signal ends the
// reading at once; check StopSignals::caught() before taking what it gave).
#pragma once

#include "cli/CommandLine.h"
#include "posts/ListFile.h"
#include "posts/SitemapReader.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace engine {

// The list or the sitemap could not be read; the message is one line, ready to follow the
// program's name.
class PostListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    PostListError(const std::string& message, std::vector<std::string> notes)
        : std::runtime_error(message), notes(std::move(notes)) {}
    // As PostList::notes: what was left out before the list failed.
    std::vector<std::string> notes;
};

// A --urls list read as its lines come, from the event loop. No time bound: it ends with
// its input (or a line that breaks a rule, or the caller).
class StreamedList {
public:
    // name: the list as --urls gave it ("-" for standard input); fd: its descriptor, closed
    // here unless it is standard input.
    StreamedList(std::string name, int fd);
    ~StreamedList();
    StreamedList(const StreamedList&) = delete;
    StreamedList& operator=(const StreamedList&) = delete;

    // From now on, each time the list can be read, calls readable (from the event loop),
    // until stop() or the list's end. Call while the application object exists.
    void watch(std::function<void()> readable);
    // Reads once what has come: the addresses of the lines now complete (at the end, of
    // the last one too). Throws PostListError with the --urls message; the list is stopped
    // then.
    std::vector<std::string> read();
    bool ended() const { return stream_.ended(); }
    // No more reading or watching.
    void stop();

private:
    std::string name_;
    int fd_;
    posts::ListStream stream_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

struct PostList {
    // The posts known now.
    std::vector<std::string> addresses;
    // Lines for standard error (without the program's name or a line end): the sitemap's
    // addresses left out, then how many they were.
    std::vector<std::string> notes;
    // The --urls list when it is read as its lines come: its posts follow `addresses`, and
    // after its end come those of afterList (the sitemap's).
    std::unique_ptr<StreamedList> stream;
    std::vector<std::string> afterList;
};

// Throws PostListError. A list that gives no post fails here, unless it is streamed: then
// noPostToGather() is its message, once it has ended with none. stopWhen, when given, may end
// the reading of the sitemap at once (the program's stop signals): it then gives no page.
PostList postAddresses(const cli::Command& command, const posts::SitemapStop& stopWhen = {});

// The message of a run whose list and sitemap gave no post, and no address was given.
std::string noPostToGather(const cli::Command& command);

} // namespace engine
