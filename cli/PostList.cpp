// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PostList.h"

#include "capture/Address.h"
#include "posts/AddressList.h"
#include "posts/ListFile.h"
#include "posts/SitemapReader.h"
#include "process/StopSignals.h"
#include "texts/PostsMessages.h"
#include "texts/ShownText.h"

#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace cli {
namespace {

using Clock = std::chrono::steady_clock;

std::string listName(const std::string& file) {
    return file == "-" ? std::string("standard input") : "'" + lintwick::shownText(file) + "'";
}

// The whole file (or standard input), within the list's bounds.
std::string readList(const std::string& file, Clock::time_point deadline) {
    const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PostListError("--urls cannot read " + listName(file) + ": " + std::strerror(errno));
    // Closes the descriptor on every way out, the throws below included, but leaves standard input
    // open, as it was not opened here.
    struct Closed {
        int fd;
        ~Closed() {
            if (fd != STDIN_FILENO)
                ::close(fd);
        }
    } closed{fd};
    try {
        return posts::readListFile(fd, {.deadline = deadline});
    } catch (const posts::ListTimeoutError& error) {
        // A timeout keeps its own message, without the file's name; the other errors get the
        // option and the list's name in front.
        throw PostListError(error.what());
    } catch (const posts::PostsError& error) {
        throw PostListError("--urls cannot read " + listName(file) + ": " + error.what());
    }
}

// The pages of the sitemap, read as posts::readSitemap() reads them, but given up at once
// (no pages) when a stop signal comes meanwhile. The lines of the addresses left out go to
// notes.
std::vector<QUrl> readSitemap(const QUrl& sitemap, Clock::time_point deadline,
                              std::vector<std::string>& notes) {
    posts::SitemapOptions options;
    options.deadline = deadline;
    posts::SitemapReader reader(sitemap, options);
    QEventLoop loop;
    // Connected before start(), so that the reader's end is sure to leave the loop.
    QObject::connect(&reader, &posts::SitemapReader::finished, &loop, &QEventLoop::quit);
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, &loop, [&loop] {
        // A caught signal does not wake the event loop by itself, so its flag is polled every 100
        // ms; a stop therefore takes effect within about that time.
        if (process::StopSignals::caught() != 0)
            loop.quit();
    });
    signalWatch.start(100);
    reader.start();
    loop.exec();
    // Tested before the reader's results are used: after a signal the loop may have ended with the
    // reader still at work, and its error and addresses would be incomplete. notes stays untouched
    // then.
    if (process::StopSignals::caught() != 0)
        return {};
    notes = reader.leftOut();
    if (!reader.error().empty())
        throw posts::PostsError(reader.error());
    // The count is taken before the summary is added: three lines left out give a summary that
    // says three, and notes then holds four lines.
    if (!notes.empty())
        notes.push_back(
            lintwick::posts_messages::leftOutSummary(notes.size(), reader.addresses().size()));
    return reader.addresses();
}

} // namespace

// Collects the posts in a fixed order: the command's own addresses, the --urls list, then the
// sitemap. One address, a list of two and a sitemap of three give indexes 0, 1 to 2 and 3 to 5.
// Failures from each source leave as PostListError.
PostList postAddresses(const Command& command) {
    // One bound for the whole list: the address list and every sitemap together.
    const Clock::time_point deadline = Clock::now() + posts::kListTimeout;
    PostList list;
    std::vector<std::string>& addresses = list.addresses;
    addresses = command.addresses;
    if (!command.urlsFile.empty()) {
        const std::string text = readList(command.urlsFile, deadline);
        try {
            for (std::string& address : posts::readAddressList(text))
                addresses.push_back(std::move(address));
        } catch (const posts::PostsError& error) {
            throw PostListError("--urls " + listName(command.urlsFile) + ": " + error.what());
        }
    }
    if (!command.sitemap.empty()) {
        try {
            const QUrl sitemap = capture::readAddress(QString::fromLocal8Bit(command.sitemap));
            // The fully encoded form is plain ASCII (a path /é becomes /%C3%A9), so the string
            // reads the same in whatever local encoding it is decoded later.
            for (const QUrl& page : readSitemap(sitemap, deadline, list.notes))
                addresses.push_back(page.toString(QUrl::FullyEncoded).toStdString());
        } catch (const capture::CaptureError& error) {
            throw PostListError(std::string("--sitemap: ") + error.what());
        } catch (const posts::PostsError& error) {
            throw PostListError(error.what());
        }
    }
    // Tested only after all sources are read, so an empty list is no error while another source
    // gives a post. The reason names the sources that were asked, and the notes travel with the
    // error, so that a sitemap whose addresses were all left out still tells which.
    if (addresses.empty())
        throw PostListError(std::string("no post to gather: ") +
                                (command.sitemap.empty()    ? "the list holds no address"
                                 : command.urlsFile.empty() ? "the sitemap lists no page"
                                                            : "the list and the sitemap hold none"),
                            std::move(list.notes));
    return list;
}

} // namespace cli
