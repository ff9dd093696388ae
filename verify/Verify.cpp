// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/Verify.h"

#include "verify/HtmlDocument.h"
#include "verify/PageLinks.h"
#include "verify/ReasonText.h"
#include "verify/SameAddress.h"
#include "verify/SourceFetch.h"

#include "fetch/WebAddress.h"
#include "fetch/WebFetch.h"
#include "texts/SourceMessages.h"
#include "wait/Wait.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace verify {

namespace {

SourceVerdict judgeLinks(const HtmlDocument& document, const fetch::Response& page,
                         const QList<QUrl>& post, qint64 sizeLimit) {
    // The post's keys once, not once a link.
    QStringList postKeys;
    for (const QUrl& address : post)
        if (const QString key = comparisonKey(address); !key.isEmpty())
            postKeys.append(key);
    for (const QUrl& link : documentLinks(document, page.url))
        if (const QString key = comparisonKey(link); !key.isEmpty() && postKeys.contains(key))
            return {Finding::LinksBack, {}};
    if (page.truncated)
        return {Finding::NoLink,
                QString::fromStdString(lintwick::source_messages::noLinkToPostInFirst(sizeLimit))};
    return {Finding::NoLink, QString::fromStdString(lintwick::source_messages::noLinkToPost())};
}

// The report on a source whose page gave nothing to read: the verdict, and the address
// rule's endpoint for the same reason, as asked.
SourceReport failedReport(const SourceVerdict& verdict, const VerifyOptions& options) {
    SourceReport report;
    if (options.checkLinkBack)
        report.verdict = verdict;
    if (options.findEndpoint)
        report.endpoint = notReadEndpoint(verdict.reason);
    return report;
}

// One parse of the page serves both questions.
SourceReport readPage(const fetch::Response& page, const QUrl& given, const QList<QUrl>& post,
                      const VerifyOptions& options) {
    const std::unique_ptr<HtmlDocument> document = HtmlDocument::parse(page.body, page.contentType);
    if (!document)
        return failedReport({Finding::Unreadable,
                             QString::fromStdString(lintwick::source_messages::nestsTooDeeply())},
                            options);
    SourceReport report;
    if (options.checkLinkBack)
        report.verdict = judgeLinks(*document, page, post, options.sizeLimit);
    if (options.findEndpoint)
        report.endpoint = documentEndpoint(*document, given, page.url);
    return report;
}

// Qt Network's own bound on the connections of one manager to one host and port.
constexpr int kConnectionsPerManager = 6;

class Verifier;
// The runs under way on this thread, innermost last (cancelVerifications() ends them).
thread_local std::vector<Verifier*> running;

// One run of verifySources: the distinct sources, the queue and the jobs under way.
class Verifier {
public:
    Verifier(const QList<QUrl>& post, const VerifyOptions& options,
             const ProgressCallback& progress)
        : post_(post), options_(options), progress_(progress) {
        options_.jobs = std::max(1, options_.jobs);
        options_.jobsPerHost = std::max(1, options_.jobsPerHost);
        options_.overallTimeout = std::max(options_.overallTimeout, std::chrono::milliseconds(0));
        fetch::prepareManager(manager_);
        wholeBound_.setSingleShot(true);
        QObject::connect(&wholeBound_, &QTimer::timeout, &manager_, [this] {
            end({Finding::NotChecked, notCheckedReason(options_.overallTimeout)});
        });
        running.push_back(this);
        if (options_.cancel)
            options_.cancel->endRun = [this] { cancel(); };
    }
    ~Verifier() {
        std::erase(running, this);
        if (options_.cancel)
            options_.cancel->endRun = nullptr;
    }
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    QList<SourceReport> run(const QStringList& sources) {
        QList<int> distinctOf;
        distinctOf.reserve(sources.size());
        for (const QString& text : sources)
            distinctOf.append(add(text));
        for (int i = 0; i < int(distinct_.size()); ++i)
            if (!distinct_[i].report)
                queue_.push_back(i);
        if (options_.cancel && options_.cancel->cancelled)
            cancel();
        if (done_ < int(distinct_.size()) && !ended_) {
            wholeBound_.start(options_.overallTimeout);
            schedule();
            if (!ended_)
                loop_.exec();
        }

        QList<SourceReport> reports;
        reports.reserve(sources.size());
        for (int index : distinctOf)
            reports.append(distinct_[index].report.value_or(SourceReport{}));
        return reports;
    }

    void cancel() {
        end({Finding::NotChecked,
             QString::fromStdString(lintwick::source_messages::checkCancelled())});
    }

private:
    struct Source {
        QUrl url;
        QString host;
        std::optional<SourceReport> report; // set once decided
    };

    // The index of the distinct source for `text`; an address that cannot be fetched is
    // decided at once.
    int add(const QString& text) {
        const QUrl url(text.trimmed(), QUrl::TolerantMode);
        const QString key = fetch::requestKey(url);
        if (!key.isEmpty())
            if (auto it = byKey_.constFind(key); it != byKey_.constEnd())
                return it.value();
        Source source{url, hostKey(url), std::nullopt};
        if (const QString why = unfetchable(url); !why.isEmpty()) {
            source.report = failedReport({Finding::Unreachable, why}, options_);
            ++done_;
        }
        distinct_.push_back(std::move(source));
        const int index = int(distinct_.size()) - 1;
        if (!key.isEmpty())
            byKey_.insert(key, index);
        return index;
    }

    // What the bound on one host counts: its name and port (another port is another server).
    static QString hostKey(const QUrl& url) {
        return url.host().toLower() + u':' +
               QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
    }

    // The manager that carries the fetch in this slot of its host: Qt Network opens at most
    // six connections to one host and port from one manager, so each six slots of a host
    // have a manager of their own, made when first needed.
    QNetworkAccessManager* managerOfSlot(int slot) {
        const std::size_t index = std::size_t(slot / kConnectionsPerManager);
        if (index == 0)
            return &manager_;
        while (moreManagers_.size() < index) {
            moreManagers_.push_back(std::make_unique<QNetworkAccessManager>());
            fetch::prepareManager(*moreManagers_.back());
        }
        return moreManagers_[index - 1].get();
    }

    // The lowest slot free at the source's host, taken.
    int takeSlot(const QString& host) {
        QSet<int>& taken = slotsAtHost_[host];
        int slot = 0;
        while (taken.contains(slot))
            ++slot;
        taken.insert(slot);
        return slot;
    }

    static QString unfetchable(const QUrl& url) {
        if (!url.isValid() || url.isRelative())
            return QString::fromStdString(lintwick::source_messages::invalidSourceAddress());
        if (url.scheme() != u"http" && url.scheme() != u"https")
            return QString::fromStdString(lintwick::source_messages::notWebSourceAddress());
        if (url.host().isEmpty())
            return QString::fromStdString(lintwick::source_messages::invalidSourceAddress());
        return {};
    }

    // Starts queued sources, in order, while jobs are free and not too many pages wait to be
    // read, passing over those whose host is asked as often as it may be.
    void schedule() {
        while (running_ < options_.jobs && reading_ < options_.jobs) {
            const auto next = std::find_if(queue_.begin(), queue_.end(), [this](int index) {
                return runningAtHost_.value(distinct_[index].host) < options_.jobsPerHost;
            });
            if (next == queue_.end())
                return;
            const int index = *next;
            queue_.erase(next);
            ++runningAtHost_[distinct_[index].host];
            ++running_;
            const int slot = takeSlot(distinct_[index].host);
            slotOf_.insert(index, slot);
            // The manager owns the fetch until it is done.
            QNetworkAccessManager* manager = managerOfSlot(slot);
            auto* job = new fetch::WebFetch(manager, distinct_[index].url,
                                            sourceFetchOptions(options_), manager);
            fetching_.insert(index, job);
            QObject::connect(job, &fetch::WebFetch::finished, job,
                             [this, index, job] { finish(index, job); });
            job->start();
        }
    }

    // A fetch ended, and with it its job: the next source starts at once, its host's slot
    // with it. The page is read on a worker thread meanwhile (a large page takes the parser
    // a while, and the other fetches go on).
    void finish(int index, fetch::WebFetch* job) {
        fetching_.remove(index);
        job->deleteLater();
        release(index);
        if (!job->response())
            return decided(index,
                           failedReport(failedFetchVerdict(job->failure(), options_), options_));
        ++reading_;
        pool_.start([this, index, page = *job->response(), given = distinct_[index].url] {
            SourceReport report = readPage(page, given, post_, options_);
            QMetaObject::invokeMethod(
                &manager_,
                [this, index, report = std::move(report)] {
                    --reading_;
                    decided(index, report);
                },
                Qt::QueuedConnection);
        });
        schedule();
    }

    // The job of a source whose fetch ended, and its slot at its host, made free.
    void release(int index) {
        const QString& host = distinct_[index].host;
        --runningAtHost_[host];
        slotsAtHost_[host].remove(slotOf_.take(index));
        --running_;
    }

    void decided(int index, const SourceReport& report) {
        if (ended_)
            return; // judged after the whole bound: already dropped
        distinct_[index].report = report;
        ++done_;
        if (progress_)
            progress_(done_, int(distinct_.size()));
        if (done_ == int(distinct_.size())) {
            wholeBound_.stop();
            loop_.quit();
        } else {
            schedule();
        }
    }

    // The whole bound came, or a cancel: every source not judged yet is dropped with
    // `dropped`, the fetches under way are aborted (their replies with them), and pages not
    // yet being read are never read.
    void end(const SourceVerdict& dropped) {
        if (ended_)
            return;
        ended_ = true;
        wholeBound_.stop();
        pool_.clear();
        for (fetch::WebFetch* job : std::as_const(fetching_)) {
            QObject::disconnect(job, nullptr, nullptr, nullptr);
            delete job;
        }
        fetching_.clear();
        queue_.clear();
        for (Source& source : distinct_)
            if (!source.report)
                source.report = failedReport(dropped, options_);
        loop_.quit();
    }

    QList<QUrl> post_;
    VerifyOptions options_;
    ProgressCallback progress_;
    QNetworkAccessManager manager_;
    wait::Wait loop_; // on a fiber, other posts go on meanwhile
    QTimer wholeBound_;
    bool ended_ = false;
    std::vector<Source> distinct_;
    QHash<QString, int> byKey_;
    std::deque<int> queue_;
    QHash<QString, int> runningAtHost_;
    QHash<QString, QSet<int>> slotsAtHost_; // the slots in use at each host
    QHash<int, int> slotOf_;                // by distinct source under way
    std::vector<std::unique_ptr<QNetworkAccessManager>> moreManagers_; // slots from six on
    QHash<int, fetch::WebFetch*> fetching_;                            // by distinct source
    int running_ = 0;                                                  // fetches under way
    int reading_ = 0; // pages fetched, not read yet
    int done_ = 0;
    // Last, so that it is gone (its work done) before anything its work uses.
    QThreadPool pool_;
};

} // namespace

QList<SourceReport> checkSources(const QList<QUrl>& post, const QStringList& sources,
                                 const VerifyOptions& options, const ProgressCallback& progress) {
    Verifier verifier(post, options, progress);
    return verifier.run(sources);
}

QList<SourceVerdict> verifySources(const QList<QUrl>& post, const QStringList& sources,
                                   const VerifyOptions& options, const ProgressCallback& progress) {
    VerifyOptions verdictsOnly = options;
    verdictsOnly.checkLinkBack = true;
    verdictsOnly.findEndpoint = false;
    const QList<SourceReport> reports = checkSources(post, sources, verdictsOnly, progress);
    QList<SourceVerdict> verdicts;
    verdicts.reserve(reports.size());
    for (const SourceReport& report : reports)
        verdicts.append(report.verdict.value_or(SourceVerdict{}));
    return verdicts;
}

void cancelVerifications() {
    // A copy: ending a run lets no other run begin or end before this returns.
    const std::vector<Verifier*> runs = running;
    for (Verifier* run : runs)
        run->cancel();
}

} // namespace verify
