// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PostList.h"

#include "capture/Address.h"
#include "posts/AddressList.h"
#include "posts/SitemapReader.h"
#include "process/StopSignals.h"
#include "texts/ShownText.h"

#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {
namespace {

// Well above a list of the most addresses a run takes (posts::kMaxAddresses) of 1 KB each.
constexpr std::size_t kMaxListBytes = 64u << 20;

// Standard input goes without quotes, so that it cannot be taken for a file of that name.
std::string listName(const std::string& file) {
    return file == "-" ? std::string("standard input") : "'" + lintwick::shownText(file) + "'";
}

// The whole file (or standard input), within kMaxListBytes.
std::string readList(const std::string& file) {
    // The descriptor is the function's own only when open() gave it: standard input is left open
    // on every way out.
    const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PostListError("--urls cannot read " + listName(file) + ": " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is tested before the append, so text never grows past it: 67108864 bytes in
        // all are accepted, one more is refused. n < 0 comes first, since a cast of -1 would give
        // a huge size.
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > kMaxListBytes) {
            // Taken before close(), which may change errno.
            const std::string why = n < 0 ? std::strerror(errno) : "it holds over 64 MB";
            if (fd != STDIN_FILENO)
                ::close(fd);
            throw PostListError("--urls cannot read " + listName(file) + ": " + why);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd != STDIN_FILENO)
        ::close(fd);
    return text;
}

// The pages of the sitemap, read as posts::readSitemap() reads them, but given up at once
// (no pages) when SIGINT or SIGTERM comes meanwhile.
std::vector<QUrl> readSitemap(const QUrl& sitemap) {
    posts::SitemapReader reader(sitemap);
    QEventLoop loop;
    // Connected before start(), so that a finish cannot come before the loop listens for it.
    QObject::connect(&reader, &posts::SitemapReader::finished, &loop, &QEventLoop::quit);
    // The loop does not wake for a signal by itself, so the timer looks for one every 100 ms;
    // either the reader's end or a caught signal quits the loop.
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, &loop, [&loop] {
        if (process::StopSignals::caught() != 0)
            loop.quit();
    });
    signalWatch.start(100);
    reader.start();
    loop.exec();
    // Asked before the reader's error and addresses: after a signal the reader may be half done,
    // and neither is to be used.
    if (process::StopSignals::caught() != 0)
        return {};
    if (!reader.error().empty())
        throw posts::PostsError(reader.error());
    return reader.addresses();
}

} // namespace

// Appends the three sources in a fixed order and drops no duplicates between them. Failures of the
// list and the sitemap leave as PostListError, whichever layer raised them.
std::vector<std::string> postAddresses(const Command& command) {
    std::vector<std::string> addresses = command.addresses;
    if (!command.urlsFile.empty()) {
        try {
            for (std::string& address : posts::readAddressList(readList(command.urlsFile)))
                addresses.push_back(std::move(address));
        } catch (const posts::PostsError& error) {
            // Only what is wrong in the list's content comes here. A PostListError from readList()
            // already names the list and passes this handler unchanged.
            throw PostListError("--urls " + listName(command.urlsFile) + ": " + error.what());
        }
    }
    if (!command.sitemap.empty()) {
        try {
            // The option's bytes are in the locale's encoding, as the command line gave them.
            const QUrl sitemap = capture::readAddress(QString::fromLocal8Bit(command.sitemap));
            for (const QUrl& page : readSitemap(sitemap))
                addresses.push_back(page.toString(QUrl::FullyEncoded).toStdString());
        } catch (const capture::CaptureError& error) {
            throw PostListError(std::string("--sitemap: ") + error.what());
        } catch (const posts::PostsError& error) {
            throw PostListError(error.what());
        }
    }
    // The message names the source that came up empty: --urls alone gives the first text,
    // --sitemap alone the second, both together the third. A sitemap reading ended by a signal
    // also arrives here when nothing else gave an address.
    if (addresses.empty())
        throw PostListError(std::string("no post to gather: ") +
                            (command.sitemap.empty()    ? "the list holds no address"
                             : command.urlsFile.empty() ? "the sitemap lists no page"
                                                        : "the list and the sitemap hold none"));
    return addresses;
}

} // namespace cli
