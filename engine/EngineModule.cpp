// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module (cli/EngineModule.h): the gather of a post (gather/GatherPost.h)
// in an application object of its own on Qt's offscreen platform, or for --dump-markup the
// page's classic markup; a run's posts, listed as they come (PostList.h), through the same
// engine, --parallel pages at once (ParallelGathers.h: a gather::GatherJob for each, its
// result made a CapturedPage for the program's sink). Here: the engine set up, the command
// into a gather::Request for each address, the stop policy (a signal or a reader gone ends
// the run), and the progress on a terminal (RunProgress.h).
#include "cli/EngineModule.h"
#include "cli/RunReport.h"
#include "engine/ParallelGathers.h"
#include "engine/PostList.h"
#include "engine/RunProgress.h"

#include "capture/PageCapture.h"
#include "gather/GatherPost.h"
#include "process/EngineOutput.h"
#include "process/FatalMessageGuard.h"
#include "process/PrepareEngine.h"
#include "process/StopSignals.h"
#include "texts/ProgramMessages.h"
#include "texts/ProgramNames.h"
#include "verify/Verify.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// The option table states the defaults for --help and the parser, which need no Qt; they
// are the bounds the page capture and the verification have of their own.
static_assert(std::chrono::seconds(lintwick::options::kTimeout.defaultValue) ==
              capture::PageCapture::kDefaultTimeout);
static_assert(lintwick::options::kJobs.defaultValue == verify::VerifyOptions{}.jobs);
static_assert(std::chrono::seconds(lintwick::options::kSourceTimeout.defaultValue) ==
              verify::VerifyOptions{}.sourceTimeout);
static_assert(std::chrono::seconds(lintwick::options::kVerifyTimeout.defaultValue) ==
              verify::VerifyOptions{}.overallTimeout);

namespace {

// What the command asks of one address: its gather, or for --dump-markup the page's classic
// markup alone (the classic reading, nothing checked).
engine::ParallelGathers::Post postOf(const std::string& address, const cli::Command& command) {
    gather::Request post{QString::fromLocal8Bit(address), command.entries, command.pingbacks};
    if (command.action == cli::Action::DumpMarkup) {
        post.reading = gather::EntryReading::Classic;
        return {post, true};
    }
    post.everyCommentPage = !command.singlePage;
    post.verify.enabled = command.verify;
    post.verify.endpoints = command.endpoints;
    post.verify.jobs = command.jobs;
    post.verify.sourceTimeout = std::chrono::seconds(command.sourceTimeoutSeconds);
    post.verify.overallTimeout = std::chrono::seconds(command.verifyTimeoutSeconds);
    return {post, false};
}

// Every post of the request through one engine, --parallel pages at once; taken counts
// the pages handed over, of total.
void gatherEveryPost(const cli::PageRequest& request, std::size_t& taken, std::size_t& total) {
    // The view is never shown: no display is needed unless the caller asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // SIGINT, SIGTERM and SIGHUP stop the load; the program ends by the signal once the
    // engine is gone, and its private folder with it. (Caught before the folder is made.)
    process::StopSignals stopSignals;
    process::prepareEngine();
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

    engine::PostList list;
    list.addresses = request.command.addresses;
    if (request.command.listsPosts()) {
        std::string listError;
        {
            // Fetching a sitemap index and its sitemaps may take a while.
            engine::ProgressLine reading(request.progressFd);
            if (!request.command.sitemap.empty())
                reading.show(std::string(lintwick::kGatherProgramName) + ": reading the sitemap");
            try {
                // A stop signal ends the reading of a sitemap at once.
                list = engine::postAddresses(
                    request.command, [&stopSignals](QObject* context, std::function<void()> stop) {
                        stopSignals.whenCaught(context, std::move(stop));
                    });
            } catch (const engine::PostListError& error) {
                listError = error.what();
                list.notes = error.notes;
            }
        }
        if (process::StopSignals::caught() != 0)
            return;
        request.sink->notes(list.notes);
        if (!listError.empty()) {
            request.sink->fail(listError);
            return;
        }
        request.sink->posts(list.addresses, !list.stream);
    }
    // (A deque: the address of a post stays where it is while more come.)
    std::deque<std::string> addresses(list.addresses.begin(), list.addresses.end());
    total = addresses.size();
    bool allKnown = !list.stream;
    if (total == 0 && allKnown)
        return;

    std::size_t pages = std::size_t(std::max(request.command.parallel, 1));
    if (allKnown)
        pages = std::min(pages, total);
    engine::RunProgress progress(request.progressFd, total, pages, request.command.verify);
    progress.postsKnown(total, allKnown);
    progress.postsDone(0);
    auto prepare = [&](capture::PageCapture& pageCapture) {
        // The bound is each page's own: every load() starts it afresh.
        pageCapture.setTimeout(std::chrono::seconds(request.command.timeoutSeconds));
        stopSignals.stopCapture(&pageCapture);
        // Each post gets a fresh capture, and the old one goes once its post is gathered:
        // ending its page process first (a discard makes a page of its own) is work for
        // nothing on the engine's main thread.
        pageCapture.setKeepsPageBetweenGathers(true);
    };
    auto post = [&](std::size_t post) { return postOf(addresses[post], request.command); };
    auto take = [&](std::size_t post, const cli::CapturedPage& result) {
        // A signal ends the whole run as it ends a single page: nothing more is written.
        if (process::StopSignals::caught() != 0)
            return false;
        progress.clear();
        if (!request.sink->take(post, result))
            return false;
        taken = post + 1;
        if (taken < total || !allKnown)
            progress.postsDone(taken);
        return true;
    };
    engine::ParallelGathers gathers(
        pages, prepare, post, take, [&](std::size_t page) { progress.pageEnded(page); },
        [&](std::size_t page) -> gather::VerifyProgress& { return progress.ofPage(page); });
    if (allKnown) {
        gathers.run(total);
        return;
    }

    // The list read as its lines come: each post starts once its line is read. The
    // command's addresses wait for the list's first read, so that a list whose first lines
    // break a rule gathers nothing, as a list read whole does.
    engine::StreamedList& stream = *list.stream;
    bool started = false;
    std::string listError;
    auto read = [&] {
        std::vector<std::string> more;
        try {
            more = stream.read();
        } catch (const engine::PostListError& error) {
            // No post follows: those started are gathered and written, then this line.
            listError = error.what();
            gathers.close();
            return;
        }
        const bool ended = stream.ended();
        if (ended) // the sitemap's pages come after the list's end
            more.insert(more.end(), list.afterList.begin(), list.afterList.end());
        if (more.empty() && !ended && started)
            return;
        addresses.insert(addresses.end(), more.begin(), more.end());
        const std::size_t added = started ? more.size() : total + more.size();
        started = true;
        total = addresses.size();
        allKnown = ended;
        progress.postsKnown(total, allKnown);
        request.sink->morePosts(std::move(more), allKnown);
        gathers.add(added);
        if (allKnown) {
            gathers.close();
            if (taken < total)
                progress.postsDone(taken);
            else
                progress.clear();
        }
    };
    QObject stopContext; // (goes before the gathers)
    stopSignals.whenCaught(&stopContext, [&] {
        stream.stop();
        gathers.stop();
    });
    stream.watch(read);
    gathers.runOpen(0);
    stream.stop();
    if (process::StopSignals::caught() != 0)
        return;
    if (!listError.empty())
        request.sink->fail(listError);
    else if (total == 0)
        request.sink->fail(engine::noPostToGather(request.command));
}

} // namespace

extern "C" Q_DECL_EXPORT void
lintwick_gather_capture_pages(const cli::PageRequest& request) noexcept {
    std::size_t taken = 0;
    std::size_t total = request.command.addresses.size();
    cli::CapturedPage failed;
    failed.kind = cli::CapturedPage::Kind::LoadFailed;
    try {
        gatherEveryPost(request, taken, total);
        return;
    } catch (const std::exception& error) {
        // Raised outside a page's gather: the engine could not be set up, or went wrong.
        failed.message = error.what();
    } catch (...) {
        failed.message = std::string(lintwick::program_messages::kEngineFailed);
    }
    // The run ends with the page under way, as a failure; or, before any, as the run's.
    if (taken < total)
        request.sink->take(taken, failed);
    else
        request.sink->fail(failed.message);
}

// The entry point has the type the program looks up.
[[maybe_unused]] constexpr cli::CapturePagesFunction kEntryPointType =
    &lintwick_gather_capture_pages;
