// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module (EngineModule.h): the gather of a post (gather/GatherPost.h) in an
// application object of its own on Qt's offscreen platform, or for --dump-markup the page's
// classic markup. Glue only: the command into a gather::Request, the gather::Result into a
// CapturedPage, and the progress of verifying on a terminal.
#include "cli/EngineModule.h"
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
#include <string>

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

// The progress of verifying, on one line of a terminal ("lintwick-gather: verified 3 of 12
// sources"), each new text written over the last one and cleared at the end.
class ProgressLine final : public gather::VerifyProgress {
public:
    explicit ProgressLine(int fd) : fd_(fd) {}
    ~ProgressLine() override { end(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void begin() override {
        show(std::string(lintwick::kGatherProgramName) + ": verifying the sources");
    }
    void advance(int done, int total) override {
        show(std::string(lintwick::kGatherProgramName) + ": verified " + std::to_string(done) +
             " of " + std::to_string(total) + (total == 1 ? " source" : " sources"));
    }
    void end() override {
        if (fd_ < 0 || shown_ == 0)
            return;
        write("\r" + std::string(shown_, ' ') + "\r");
        shown_ = 0;
    }

private:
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

// What the request asks for, into page. Throws what the gather throws.
void gatherInto(capture::PageCapture& pageCapture, const QString& address,
                const cli::PageRequest& request, cli::CapturedPage& page) {
    const cli::Command& command = request.command;
    if (command.action == cli::Action::DumpMarkup) {
        KeptMarkup markup;
        page.kind = kindOf(gather::gatherPage(pageCapture, address, markup), true);
        if (page.kind == cli::CapturedPage::Kind::Markup)
            page.text = markup.text();
        return;
    }
    ProgressLine progress(request.progressFd);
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

void capturePage(const cli::PageRequest& request, cli::CapturedPage& page) {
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

    QWebEngineView view;
    capture::PageCapture pageCapture(&view);
    pageCapture.setTimeout(std::chrono::seconds(request.command.timeoutSeconds));
    const QString address = QString::fromLocal8Bit(request.command.address);
    stopSignals.stopCapture(&pageCapture);

    try {
        gatherInto(pageCapture, address, request, page);
    } catch (const gather::GatherFailed&) {
        page.kind = cli::CapturedPage::Kind::GatherFailed;
    } catch (const std::exception& error) {
        page.kind = cli::CapturedPage::Kind::LoadFailed; // the load half's own message
        page.message = error.what();
    }
}

} // namespace

extern "C" Q_DECL_EXPORT void lintwick_gather_capture_page(const cli::PageRequest& request,
                                                           cli::CapturedPage& page) noexcept {
    try {
        capturePage(request, page);
    } catch (const std::exception& error) {
        // Raised before the load half could start (the engine could not be set up).
        page.kind = cli::CapturedPage::Kind::LoadFailed;
        page.message = error.what();
    } catch (...) {
        page.kind = cli::CapturedPage::Kind::LoadFailed;
        page.message = "the page engine failed";
    }
}

// The entry point has the type the program looks up.
[[maybe_unused]] constexpr cli::CapturePageFunction kEntryPointType = &lintwick_gather_capture_page;
