// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module: the gather command (gather/), run in an application object of
// its own on Qt's offscreen platform, on a plain text list in place of the text area; for
// --entries wordpress and --verify, the link targets of the entries instead (WordPress's
// items, or what pass 1 finds), checked against the post when asked (VerifyEntries.h),
// then the address rule and pass 2. Nothing here is shown.
#include "cli/CapturedPage.h"
#include "cli/Gather.h"
#include "cli/VerifyEntries.h"

#include "capture/EngineOutput.h"
#include "capture/PageCapture.h"
#include "gather/FatalMessageGuard.h"
#include "gather/GatherEntries.h"
#include "gather/GatherPage.h"
#include "texts/ProgramNames.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"
#include "trackbacks/TextLines.h"
#include "capture/StopSignals.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <exception>
#include <string>
#include <vector>

namespace {

// The plain text list that receives the markup, as the text area would: lintwick-gather's
// stand-in for Memo1.
class PlainMarkupLines final : public gather::MarkupLines {
public:
    void receive(const QByteArray& markup) override {
        markup_ = markup;
        lines_ = trackbacks::TextLines::viewing(trackbacks::receivedText(
            {markup_.constData(), static_cast<std::size_t>(markup_.size())}));
    }
    void parseTrackbacks() override { trackbacks::ParseTrackbacks(lines_); }
    const trackbacks::TextLines& lines() const { return lines_; }

private:
    QByteArray markup_; // what lines_ views
    trackbacks::TextLines lines_;
};

// For --dump-markup: keeps the markup as the engine gave it and builds nothing.
class KeptMarkup final : public gather::MarkupLines {
public:
    void receive(const QByteArray& markup) override { markup_ = markup; }
    void parseTrackbacks() override {}
    std::string text() const { return markup_.toStdString(); }

private:
    QByteArray markup_;
};

// For --verify on classic entries: the link targets that pass 1 finds, before the address
// rule; the lines stay as they are.
class ClassicTargets final : public gather::MarkupLines {
public:
    void receive(const QByteArray& markup) override { lines_.receive(markup); }
    void parseTrackbacks() override { targets_ = trackbacks::TrackbackTargets(lines_.lines()); }
    const std::vector<std::string>& targets() const { return targets_; }

private:
    PlainMarkupLines lines_;
    std::vector<std::string> targets_;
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

// --entries wordpress, --verify: the link targets of the page's entries, those whose
// source links back when asked, then the address rule and pass 2.
void gatherEntries(capture::PageCapture& pageCapture, const QString& address,
                   const cli::PageRequest& request, cli::CapturedPage& page) {
    gather::Gathered gathered = gather::Gathered::NoDocument;
    std::vector<std::string> targets;
    if (request.wordpressEntries) {
        const gather::GatheredEntries entries =
            gather::gatherWordPressEntries(pageCapture, address, request.pingbacks);
        gathered = entries.gathered;
        for (const QString& source : entries.sources)
            targets.push_back(source.toStdString());
    } else {
        ClassicTargets classic;
        gathered = gather::gatherPage(pageCapture, address, classic);
        targets = classic.targets();
    }
    page.kind = kindOf(gathered, false);
    if (page.kind != cli::CapturedPage::Kind::Lines)
        return;
    // The rest of the gather is under the same failure guard.
    try {
        // The post as given (read as page capture reads it) and as loaded, after redirects.
        if (request.verify)
            targets = cli::keepLinkingBack(
                targets, {QUrl::fromUserInput(address.trimmed()), pageCapture.page()->url()},
                request, page.dropped);
        page.text = cli::linesOfTargets(targets);
    } catch (...) {
        throw gather::GatherFailed();
    }
}

// What the request asks for, into page. Throws what the gather command throws.
void gatherInto(capture::PageCapture& pageCapture, const QString& address,
                const cli::PageRequest& request, cli::CapturedPage& page) {
    if (request.wordpressEntries || request.verify)
        return gatherEntries(pageCapture, address, request, page);
    PlainMarkupLines lines;
    KeptMarkup markup;
    const gather::Gathered gathered = request.dumpMarkup
                                          ? gather::gatherPage(pageCapture, address, markup)
                                          : gather::gatherPage(pageCapture, address, lines);
    page.kind = kindOf(gathered, request.dumpMarkup);
    if (page.kind == cli::CapturedPage::Kind::Lines)
        page.text = cli::writtenLines(lines.lines());
    else if (page.kind == cli::CapturedPage::Kind::Markup)
        page.text = markup.text();
}

void capturePage(const cli::PageRequest& request, cli::CapturedPage& page) {
    // The view is never shown: no display is needed unless the caller asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    capture::prepareEngine();
    // SIGINT and SIGTERM stop the load; the program ends by the signal once the engine
    // is gone.
    capture::StopSignals stopSignals;
    // The engine's own diagnostics are not the user's business: standard error carries the
    // one line that says what failed (a fatal message too: the program then ends as a
    // failed page does, with exit code 1). Kept quiet until the engine is gone.
    const gather::FatalMessageGuard quiet(QByteArray(lintwick::kGatherProgramName) + ": ",
                                          gather::FatalMessageGuard::Others::Dropped);
    const capture::SilencedEngineOutput silenced;

    // The program's own arguments are not the engine's: it sees the program name only.
    QByteArray programPath = QByteArray::fromStdString(request.programPath);
    char* argv[] = {programPath.data(), nullptr};
    int argc = 1;
    QApplication application(argc, argv);

    QWebEngineView view;
    capture::PageCapture pageCapture(&view);
    pageCapture.setTimeout(std::chrono::seconds(request.timeoutSeconds));
    const QString address = QString::fromLocal8Bit(request.address);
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
