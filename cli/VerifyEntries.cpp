// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VerifyEntries.h"

#include "texts/ProgramNames.h"
#include "verify/ReasonText.h"
#include "verify/Verify.h"

#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace cli {
namespace {

// One line on a terminal, each new text written over the last one.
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

std::string progressText(int done, int total) {
    return std::string(lintwick::kGatherProgramName) + ": verified " + std::to_string(done) +
           " of " + std::to_string(total) + (total == 1 ? " source" : " sources");
}

// The page's text made safe to print; an empty link target (a classic line whose first
// double quotes enclose nothing) is shown as those quotes.
std::string shownSource(const QString& source) {
    return source.isEmpty() ? std::string("\"\"") : verify::oneLine(source).toStdString();
}

} // namespace

std::vector<std::string> keepLinkingBack(const std::vector<std::string>& targets,
                                         const QList<QUrl>& post, const PageRequest& request,
                                         std::vector<CapturedPage::Dropped>& dropped) {
    if (targets.empty())
        return {};
    QStringList sources;
    sources.reserve(qsizetype(targets.size()));
    for (const std::string& target : targets)
        sources.append(QString::fromStdString(target));

    verify::VerifyOptions options;
    options.jobs = request.jobs;
    // "At most N at once" holds for one host as well as for all.
    options.jobsPerHost = request.jobs;
    options.sourceTimeout = std::chrono::seconds(request.sourceTimeoutSeconds);

    ProgressLine progress(request.progressFd);
    progress.show(std::string(lintwick::kGatherProgramName) + ": verifying the sources");
    const QList<verify::SourceVerdict> verdicts =
        verify::verifySources(post, sources, options, [&progress](int done, int total) {
            progress.show(progressText(done, total));
        });
    progress.clear();

    std::vector<std::string> kept;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const verify::SourceVerdict& verdict = verdicts.at(qsizetype(i));
        if (verdict.kept())
            kept.push_back(targets[i]);
        else
            dropped.push_back({shownSource(sources.at(qsizetype(i))),
                               verdict.reason.toStdString()}); // the reason is safe already
    }
    return kept;
}

} // namespace cli
