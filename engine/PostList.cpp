// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PostList.h"

#include "capture/Address.h"
#include "posts/AddressList.h"
#include "posts/ListFile.h"
#include "posts/SitemapReader.h"
#include "texts/PostsMessages.h"
#include "texts/ProgramMessages.h"
#include "texts/ShownText.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// A file name goes through shownText and stands in single quotes; "-" is named in words, without
// quotes.
std::string listName(const std::string& file) {
    return file == "-" ? std::string("standard input") : "'" + lintwick::shownText(file) + "'";
}

PostListError cannotRead(const std::string& file, const std::string& why) {
    return PostListError("--urls cannot read " + listName(file) + ": " + why);
}

// The descriptor of the list, to be closed by the caller unless it is standard input.
int openList(const std::string& file) {
    // "-" stands for standard input, which is already open, so nothing is opened for it. O_CLOEXEC
    // keeps a descriptor opened here from passing to programs the process executes.
    const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw cannotRead(file, std::strerror(errno));
    return fd;
}

void closeList(int fd) {
    if (fd != STDIN_FILENO)
        ::close(fd);
}

// The addresses of the whole regular file (or standard input), within the list's bounds.
std::vector<std::string> readWholeList(const std::string& file, int fd,
                                       Clock::time_point deadline) {
    std::string text;
    try {
        // A timeout's message goes out as it stands; other read errors get the "--urls cannot
        // read" opening.
        text = posts::readListFile(fd, {.deadline = deadline});
    } catch (const posts::ListTimeoutError& error) {
        throw PostListError(error.what());
    } catch (const posts::PostsError& error) {
        throw cannotRead(file, error.what());
    }
    try {
        return posts::readAddressList(text);
    } catch (const posts::PostsError& error) {
        // The list was read but its text was refused, so the message names the list without saying
        // "cannot read".
        throw PostListError("--urls " + listName(file) + ": " + error.what());
    }
}

// The pages of the sitemap, within the whole list's deadline, given up at once (no pages)
// when stopWhen stops it. The lines of the addresses left out go to notes.
std::vector<QUrl> readSitemap(const QUrl& sitemap, Clock::time_point deadline,
                              const posts::SitemapStop& stopWhen, std::vector<std::string>& notes) {
    posts::SitemapOptions options;
    options.deadline = deadline;
    posts::SitemapPages read = posts::readSitemap(sitemap, options, stopWhen);
    // An empty result may leave postAddresses() with no address at all, and it then throws;
    // gatherEveryPost() looks for a caught signal before it reports that error.
    if (read.stopped)
        return {};
    notes = std::move(read.leftOut);
    // The size is taken before the summary is added: 2 lines left out and 10 addresses kept give
    // leftOutSummary(2, 10), which becomes the third note.
    if (!notes.empty())
        notes.push_back(
            lintwick::posts_messages::leftOutSummary(notes.size(), read.addresses.size()));
    return std::move(read.addresses);
}

} // namespace

// Takes over fd, which the destructor closes; stream_ reads from the same descriptor.
StreamedList::StreamedList(std::string name, int fd)
    : name_(std::move(name)), fd_(fd), stream_(fd) {}

// The notifier goes first, as it must not watch a descriptor that is closed.
StreamedList::~StreamedList() {
    stop();
    closeList(fd_);
}

// The notifier is also the connection's context, so the callback ends with it. Calls come from the
// event loop, again and again while there is something to read.
void StreamedList::watch(std::function<void()> readable) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [readable = std::move(readable)] { readable(); });
}

std::vector<std::string> StreamedList::read() {
    try {
        std::vector<std::string> addresses = stream_.read();
        // At its end a pipe stays readable, so a notifier left on would keep calling back with
        // nothing to read.
        if (stream_.ended())
            stop();
        return addresses;
    } catch (const posts::ListLineError& error) {
        stop();
        throw PostListError("--urls " + listName(name_) + ": " + error.what());
    } catch (const posts::PostsError& error) {
        stop();
        throw cannotRead(name_, error.what());
    }
}

// Ends only the watching; the descriptor stays open until the destructor. May be called
// repeatedly, or before watch(), when there is no notifier.
void StreamedList::stop() {
    if (notifier_)
        notifier_->setEnabled(false);
    notifier_.reset();
}

std::string noPostToGather(const cli::Command& command) {
    return lintwick::program_messages::noPostToGather(!command.urlsFile.empty(),
                                                      !command.sitemap.empty());
}

// The order is the command's addresses, the list's, then the sitemap's: 2, 3 and 4 of them make 9
// in that order. With a streamed list, the sitemap's pages wait in afterList instead.
PostList postAddresses(const cli::Command& command, const posts::SitemapStop& stopWhen) {
    PostList list;
    std::vector<std::string>& addresses = list.addresses;
    addresses = command.addresses;
    // One bound for the whole list, the address list and every sitemap together; for the
    // sitemap alone when the list comes as it is written.
    const Clock::time_point deadline = Clock::now() + posts::kListTimeout;
    if (!command.urlsFile.empty()) {
        const int fd = openList(command.urlsFile);
        bool whole = false;
        try {
            whole = posts::isRegularFile(fd);
        } catch (const posts::PostsError& error) {
            // Nothing owns the descriptor yet, so it is closed by hand before the error leaves.
            closeList(fd);
            throw cannotRead(command.urlsFile, error.what());
        }
        if (whole) {
            // Closes the descriptor when the block is left, also when readWholeList() throws.
            struct Closed {
                int fd;
                ~Closed() { closeList(fd); }
            } closed{fd};
            for (std::string& address : readWholeList(command.urlsFile, fd, deadline))
                addresses.push_back(std::move(address));
        } else {
            // The StreamedList owns the descriptor from here, so an error in the sitemap below
            // closes it along with the list.
            list.stream = std::make_unique<StreamedList>(command.urlsFile, fd);
        }
    }
    if (!command.sitemap.empty()) {
        std::vector<std::string>& pages = list.stream ? list.afterList : addresses;
        try {
            const QUrl sitemap = capture::readAddress(QString::fromLocal8Bit(command.sitemap));
            // Fully encoded addresses are plain ASCII, so postOf() reads them back the same from
            // the local 8-bit encoding.
            for (const QUrl& page : readSitemap(sitemap, deadline, stopWhen, list.notes))
                pages.push_back(page.toString(QUrl::FullyEncoded).toStdString());
        } catch (const capture::CaptureError& error) {
            throw PostListError(std::string("--sitemap: ") + error.what());
        } catch (const posts::PostsError& error) {
            throw PostListError(error.what());
        }
    }
    // The notes travel in the error because the list is lost with the throw. A streamed list can't
    // be judged yet: gatherEveryPost() reports it if it ends without a post.
    if (addresses.empty() && !list.stream)
        throw PostListError(noPostToGather(command), std::move(list.notes));
    return list;
}

} // namespace engine
