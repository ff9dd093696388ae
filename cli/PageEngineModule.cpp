// The page engine module: the load and serialize halves of page capture, run in an
// application object of their own on Qt's offscreen platform. Nothing here is shown.
#include "cli/CapturedPage.h"

#include "capture/EngineOutput.h"
#include "capture/PageCapture.h"
#include "capture/StopSignals.h"

#include <QApplication>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Keeps the engine's diagnostics off standard error while it exists. A fatal message
// (the engine cannot start, say) still says on one line why the program ends, and the
// program ends as a failed page does, with exit code 1.
class QuietEngine {
public:
    QuietEngine() : previous_(qInstallMessageHandler(&QuietEngine::handle)) {}
    ~QuietEngine() { qInstallMessageHandler(previous_); }
    QuietEngine(const QuietEngine&) = delete;
    QuietEngine& operator=(const QuietEngine&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtFatalMsg)
            return;
        const QByteArray line = message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit();
        capture::SilencedEngineOutput::restore();
        std::fprintf(stderr, "lintwick-gather: %s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }

    QtMessageHandler previous_;
};

void capturePage(const cli::PageRequest& request, cli::CapturedPage& page) {
    // The view is never shown: no display is needed unless the caller asks for one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    capture::prepareEngine();
    // SIGINT and SIGTERM stop the load; the program ends by the signal once the engine
    // is gone.
    capture::StopSignals stopSignals;
    // The engine's own diagnostics are not the user's business: standard error carries the
    // one line that says what failed. Kept quiet until the engine is gone.
    const QuietEngine quiet;
    const capture::SilencedEngineOutput silenced;

    // The program's own arguments are not the engine's: it sees the program name only.
    QByteArray programPath = QByteArray::fromStdString(request.programPath);
    char* argv[] = {programPath.data(), nullptr};
    int argc = 1;
    QApplication application(argc, argv);

    QWebEngineView view;
    capture::PageCapture pageCapture(&view);
    pageCapture.setTimeout(std::chrono::seconds(request.timeoutSeconds));
    stopSignals.stopCapture(&pageCapture);

    capture::LoadResult loaded;
    try {
        loaded = pageCapture.load(QString::fromLocal8Bit(request.address));
    } catch (const std::exception& error) {
        page.kind = cli::CapturedPage::Kind::LoadFailed;
        page.message = error.what();
        return;
    }
    if (loaded.kind == capture::LoadResult::Kind::NoDocument) {
        page.kind = cli::CapturedPage::Kind::NoDocument;
        return;
    }
    if (loaded.kind == capture::LoadResult::Kind::Cancelled) {
        page.kind = cli::CapturedPage::Kind::Cancelled;
        return;
    }

    try {
        const QByteArray markup = pageCapture.serialize(loaded.body);
        page.markup.assign(markup.constData(), static_cast<std::size_t>(markup.size()));
        page.kind = cli::CapturedPage::Kind::Markup;
    } catch (...) {
        page.kind = cli::CapturedPage::Kind::SerializeFailed;
        page.markup.clear();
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
