// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module (EngineModule.h): the gather of a post (gather/GatherPost.h) in an
// application object of its own on Qt's offscreen platform, or for --dump-markup the page's
// classic markup; a batch's posts one after another through the same engine. Glue only:
// the command into a gather::Request for each address, the gather::Result into a
// CapturedPage for the program's sink, and the progress on a terminal.
#include "cli/EngineModule.h"
#include "cli/PostList.h"
#include "cli/RunReport.h"

#include "capture/PageCapture.h"
#include "gather/GatherPage.h"
#include "gather/GatherPost.h"
#include "process/EngineOutput.h"
#include "process/FatalMessageGuard.h"
#include "process/PrepareEngine.h"
#include "process/StopSignals.h"
#include "texts/ProgramNames.h"
#include "verify/Verify.h"

#include <QApplication>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// The command line states its defaults for --help and the parser, which need no Qt; they
// are the bounds the page capture and the verification have of their own.
static_assert(std::chrono::seconds(cli::Command::kDefaultTimeoutSeconds) ==
              capture::PageCapture::kDefaultTimeout);
static_assert(cli::Command::kDefaultJobs == verify::VerifyOptions{}.jobs);
static_assert(std::chrono::seconds(cli::Command::kDefaultSourceTimeoutSeconds) ==
              verify::VerifyOptions{}.sourceTimeout);
static_assert(std::chrono::seconds(cli::Command::kDefaultVerifyTimeoutSeconds) ==
              verify::VerifyOptions{}.overallTimeout);

namespace {

// For --dump-markup: keeps the markup as the engine gave it and builds nothing.
class KeptMarkup final : public gather::MarkupLines {
public:
    void receive(const QByteArray& markup) override { markup_ = markup; }
    void parseTrackbacks() override {}
    std::string text() const { return markup_.toStdString(); }

private:
    QByteArray markup_;
};

// A line of a terminal that shows how the run is going, each new text written over the
// last one, and cleared when done.
class ProgressLine {
public:
    explicit ProgressLine(int fd) : fd_(fd) {}
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(const std::string& text) {
        if (fd_ < 0)
            return;
        // Spaces wipe what a longer text before left.
        std::string line = "\r" + text;
        if (text.size() < shown_)
            line += std::string(shown_ - text.size(), ' ');
        shown_ = std::max(shown_, text.size());
        write(line);
    }
    void clear() {
        if (fd_ < 0 || shown_ == 0)
            return;
        write("\r" + std::string(shown_, ' ') + "\r");
        shown_ = 0;
    }

private:
    void write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // progress is not worth a failure
            done += static_cast<std::size_t>(n);
        }
    }

    int fd_;
    std::size_t shown_ = 0;
};

// What the progress line says: the posts done of a batch ("lintwick-gather: 3 of 12 posts
// done"), and while a post's sources are checked, how far that is ("lintwick-gather:
// verified 2 of 5 sources", after the posts done in a batch). A single post without
// --verify shows nothing.
class RunProgress final : public gather::VerifyProgress {
public:
    RunProgress(int fd, std::size_t posts) : line_(fd), posts_(posts) {}

    // done posts are written; the next one is under way.
    void postsDone(std::size_t done) {
        done_ = done;
        verifying_.clear();
        update();
    }
    // Before a post's own lines go to standard error.
    void clear() { line_.clear(); }

    void begin() override {
        verifying_ = "verifying the sources";
        update();
    }
    void advance(int done, int total) override {
        verifying_ = "verified " + std::to_string(done) + " of " + std::to_string(total) +
                     (total == 1 ? " source" : " sources");
        update();
    }
    void end() override {
        verifying_.clear();
        line_.clear();
    }

private:
    void update() {
        std::string text;
        if (posts_ > 1)
            text = std::to_string(done_) + " of " + std::to_string(posts_) + " posts done";
        if (!verifying_.empty())
            text += (text.empty() ? "" : ", ") + verifying_;
        if (!text.empty())
            line_.show(std::string(lintwick::kGatherProgramName) + ": " + text);
    }

    ProgressLine line_;
    std::size_t posts_;
    std::size_t done_ = 0;
    std::string verifying_;
};

cli::CapturedPage::Kind kindOf(gather::Gathered gathered, bool dumpMarkup) {
    switch (gathered) {
    case gather::Gathered::NoDocument:
        return cli::CapturedPage::Kind::NoDocument;
    case gather::Gathered::Cancelled:
        return cli::CapturedPage::Kind::Cancelled;
    case gather::Gathered::Lines:
        break;
    }
    return dumpMarkup ? cli::CapturedPage::Kind::Markup : cli::CapturedPage::Kind::Lines;
}

// What the request asks for of one address. Throws what the gather throws.
void gatherInto(capture::PageCapture& pageCapture, const QString& address,
                const cli::Command& command, RunProgress& progress, cli::CapturedPage& page) {
    if (command.action == cli::Action::DumpMarkup) {
        KeptMarkup markup;
        page.kind = kindOf(gather::gatherPage(pageCapture, address, markup), true);
        if (page.kind == cli::CapturedPage::Kind::Markup)
            page.text = markup.text();
        return;
    }
    gather::Request post{address, command.entries, command.pingbacks};
    post.verify.enabled = command.verify;
    post.verify.jobs = command.jobs;
    post.verify.sourceTimeout = std::chrono::seconds(command.sourceTimeoutSeconds);
    post.verify.overallTimeout = std::chrono::seconds(command.verifyTimeoutSeconds);
    post.verify.progress = &progress;
    gather::PlainResultLines lines;
    const gather::Result result = gather::gatherPost(pageCapture, post, lines);
    page.kind = kindOf(result.gathered, false);
    if (page.kind != cli::CapturedPage::Kind::Lines)
        return;
    page.text = cli::writtenLines(lines.lines());
    page.step = result.step;
    page.entries = result.entries;
    for (const gather::DroppedEntry& dropped : result.dropped)
        page.dropped.push_back({dropped.source, dropped.reason});
}

cli::CapturedPage gatherOne(capture::PageCapture& pageCapture, const std::string& address,
                            const cli::Command& command, RunProgress& progress) {
    cli::CapturedPage page;
    try {
        gatherInto(pageCapture, QString::fromLocal8Bit(address), command, progress, page);
    } catch (const gather::GatherFailed&) {
        page.kind = cli::CapturedPage::Kind::GatherFailed;
    } catch (const std::exception& error) {
        page.kind = cli::CapturedPage::Kind::LoadFailed; // the load half's own message
        page.message = error.what();
    }
    return page;
}

// Every post of the request through one engine, one after another; next counts the pages
// handed over, of total.
void capturePages(const cli::PageRequest& request, std::size_t& next, std::size_t& total) {
    // The view is never shown: no display is needed unless the caller asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    process::prepareEngine();
    // SIGINT and SIGTERM stop the load; the program ends by the signal once the engine
    // is gone.
    process::StopSignals stopSignals;
    // The engine's own diagnostics are not the user's business: standard error carries the
    // one line that says what failed (a fatal message too: the program then ends as a
    // failed page does, with exit code 1). Kept quiet until the engine is gone.
    const process::FatalMessageGuard quiet(QByteArray(lintwick::kGatherProgramName) + ": ",
                                           process::FatalMessageGuard::Others::Dropped);
    const process::SilencedEngineOutput silenced;

    // The program's own arguments are not the engine's: it sees the program name only.
    QByteArray programPath = QByteArray::fromStdString(request.programPath);
    char* argv[] = {programPath.data(), nullptr};
    int argc = 1;
    QApplication application(argc, argv);

    // One page for all the posts, but a fresh one after a post that failed: in a profile
    // and so a page process of its own, since the failed page's process may still be busy
    // (a script that never ends would hold up every later post of the same site).
    std::unique_ptr<QWebEngineView> view;
    std::unique_ptr<capture::PageCapture> pageCapture;
    auto freshCapture = [&] {
        pageCapture.reset();
        view = std::make_unique<QWebEngineView>();
        pageCapture = std::make_unique<capture::PageCapture>(view.get());
        // The bound is each page's own: every load() starts it afresh.
        pageCapture->setTimeout(std::chrono::seconds(request.command.timeoutSeconds));
        stopSignals.stopCapture(pageCapture.get());
    };
    freshCapture();

    std::vector<std::string> addresses = request.command.addresses;
    if (request.command.listsPosts()) {
        std::string listError;
        {
            // Fetching a sitemap index and its sitemaps may take a while.
            ProgressLine reading(request.progressFd);
            if (!request.command.sitemap.empty())
                reading.show(std::string(lintwick::kGatherProgramName) + ": reading the sitemap");
            try {
                addresses = cli::postAddresses(request.command);
            } catch (const cli::PostListError& error) {
                listError = error.what();
            }
        }
        if (process::StopSignals::caught() != 0)
            return;
        if (!listError.empty()) {
            request.sink->fail(listError);
            return;
        }
        request.sink->posts(addresses);
    }
    total = addresses.size();
    RunProgress progress(request.progressFd, addresses.size());
    progress.postsDone(0);
    while (next < addresses.size()) {
        // The next post's load replaces this page at once; the last one ends it.
        pageCapture->setKeepsPageBetweenGathers(next + 1 < addresses.size());
        const cli::CapturedPage page =
            gatherOne(*pageCapture, addresses[next], request.command, progress);
        // A signal ends the whole run as it ends a single page: nothing more is written.
        if (process::StopSignals::caught() != 0)
            return;
        progress.clear();
        if (!request.sink->take(next++, page))
            return;
        if (next == addresses.size())
            break;
        if (page.kind != cli::CapturedPage::Kind::Lines &&
            page.kind != cli::CapturedPage::Kind::Markup)
            freshCapture();
        progress.postsDone(next);
    }
}

} // namespace

extern "C" Q_DECL_EXPORT void
lintwick_gather_capture_pages(const cli::PageRequest& request) noexcept {
    std::size_t next = 0;
    std::size_t total = request.command.addresses.size();
    cli::CapturedPage failed;
    failed.kind = cli::CapturedPage::Kind::LoadFailed;
    try {
        capturePages(request, next, total);
        return;
    } catch (const std::exception& error) {
        // Raised outside a page's gather: the engine could not be set up, or went wrong.
        failed.message = error.what();
    } catch (...) {
        failed.message = "the page engine failed";
    }
    // The run ends with the page under way, as a failure; or, before any, as the run's.
    if (next < total)
        request.sink->take(next, failed);
    else
        request.sink->fail(failed.message);
}

// The entry point has the type the program looks up.
[[maybe_unused]] constexpr cli::CapturePagesFunction kEntryPointType =
    &lintwick_gather_capture_pages;
