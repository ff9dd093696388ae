// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/VerifyEntries.h"

#include "verify/ReasonText.h"
#include "verify/Verify.h"

#include <QStringList>

namespace gather {
namespace {

// The page's text made safe to print; an empty link target (a classic line whose first
// double quotes enclose nothing) is shown as those quotes.
std::string shownSource(const QString& source) {
    return source.isEmpty() ? std::string("\"\"") : verify::oneLine(source).toStdString();
}

} // namespace

CheckedEntries checkEntries(const std::vector<std::string>& targets, const QList<QUrl>& post,
                            const VerifyOptions& options, std::vector<DroppedEntry>& dropped) {
    if (targets.empty())
        return {};
    QStringList sources;
    sources.reserve(qsizetype(targets.size()));
    for (const std::string& target : targets)
        sources.append(QString::fromStdString(target));

    verify::VerifyOptions verifying;
    verifying.jobs = options.jobs;
    // "At most N at once" holds for one host as well as for all.
    verifying.jobsPerHost = options.jobs;
    verifying.sourceTimeout = options.sourceTimeout;
    verifying.overallTimeout = options.overallTimeout;
    verifying.cancel = options.cancel;
    verifying.checkLinkBack = options.enabled;
    verifying.findEndpoint = options.endpoints;

    VerifyProgress* progress = options.progress;
    if (progress)
        progress->begin();
    const QList<verify::SourceReport> reports =
        verify::checkSources(post, sources, verifying, [progress](int done, int total) {
            if (progress)
                progress->advance(done, total);
        });
    if (progress)
        progress->end();

    CheckedEntries checked;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const verify::SourceReport& report = reports.at(qsizetype(i));
        if (report.verdict && !report.verdict->kept()) {
            dropped.push_back({shownSource(sources.at(qsizetype(i))),
                               report.verdict->reason.toStdString()}); // safe already
            continue;
        }
        checked.targets.push_back(targets[i]);
        if (options.endpoints) {
            const verify::TrackbackEndpoint endpoint =
                report.endpoint.value_or(verify::TrackbackEndpoint{});
            checked.endpoints.push_back({shownSource(sources.at(qsizetype(i))),
                                         verify::trackbackAddressOf(targets[i], endpoint),
                                         endpoint.kind, endpoint.reason.toStdString()});
        }
    }
    return checked;
}

void cancelVerifications() {
    verify::cancelVerifications();
}

} // namespace gather
