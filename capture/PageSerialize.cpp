// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PageCapture's scripts on the page and its serialize half: a script of ours run in the
// isolated world within the gather's bound, and the classic markup of the document taken
// (following the page when it replaced its document since).
#include "capture/PageCapture.h"

#include "capture/CaptureScript.h"
#include "capture/ClassicMarkup.h"
#include "capture/PageCaptureParts.h"
#include "capture/UnattendedPage.h"
#include "texts/UserMessages.h"

#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <cstdint>
#include <optional>

namespace capture {

QVariant PageCapture::runScript(const QString& script) {
    // The wait ends with the result, the gather's bound, or cancel().
    if (rendererGone_)
        throw EngineStoppedError(text::engineStopped());
    if (loads_ != 0 && cancelledLoad_ == loads_ && !stopped_)
        throw CancelledError(lintwick::cancelledLoadMessage(shown(requested_)));
    ScriptWait wait;
    wait::Wait& loop = wait.loop;
    std::optional<QVariant> result;
    bool ended = false;
    QPointer<wait::Wait> guard(&loop);
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [&result, guard](const QVariant& value) {
                             if (!guard)
                                 return;
                             result = value;
                             guard->quit();
                         });
    const BoundOnWait bound(deadline_, loop);
    connect(page_, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
        ended = true;
        loop.quit();
    });
    scriptWaits_.push_back(&wait);
    if (!result && !bound.expired() && !stopped_)
        loop.exec();
    std::erase(scriptWaits_, &wait);
    if (!result) {
        if (ended)
            throw EngineStoppedError(text::engineStoppedReading());
        if (bound.expired())
            throw TimeoutError(readTimeoutMessage(timeout_));
        if (wait.cancelled && !stopped_)
            throw CancelledError(lintwick::cancelledLoadMessage(shown(requested_)));
        throw error(text::programEnding());
    }
    return *result;
}

QVariantMap PageCapture::runSerializeScript(const BodyElement& body) {
    BodyElement current = body;
    for (;;) {
        const quint64 startsBefore = loadStarts_;
        const bool scripting =
            page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
        QVariantMap reply =
            runScript(serializerScript(current.document, scripting, true, markupLimit_)).toMap();
        // A document the page put in place by itself since the latest load() took its
        // document, or one on its way out (the page started a navigation meanwhile):
        // serialize the one the engine holds once complete again.
        const bool replaced = reply.value(QStringLiteral("error")).toString() == u"changed" ||
                              loadStarts_ != startsBefore || page_->isLoading();
        if (!replaced || current.load != loads_)
            return reply;
        qCDebug(lcCapture) << "the page replaced its document; waiting again";
        throwUnlessComplete(waitUntilComplete(), requested_);
        const LoadResult again = takeDocument();
        if (again.kind == LoadResult::Kind::Cancelled)
            throw CancelledError(text::pageChanged());
        if (again.kind != LoadResult::Kind::Body)
            throw error(text::pageChanged());
        current = again.body;
    }
}

QByteArray PageCapture::serialize(const BodyElement& body) {
    const QVariantMap reply = runSerializeScript(body);
    if (reply.isEmpty())
        throw error(text::notSerialized());
    const QString failure = reply.value(QStringLiteral("error")).toString();
    if (failure == u"nobody")
        throw error(text::noBody());
    if (failure == u"changed")
        throw error(text::pageChanged());
    if (failure == u"toolarge")
        throw TooLargeError(text::tooLarge(std::uint64_t(markupLimit_)));
    if (failure == u"malformed") {
        const QString reason = reply.value(QStringLiteral("reason")).toString();
        throw error(text::notWellFormed(utf8(reason)));
    }
    const QVariant markup = reply.value(QStringLiteral("markup"));
    if (markup.typeId() != QMetaType::QString)
        throw error(text::notSerialized());
    try {
        return writeClassicMarkup(markup.toString());
    } catch (const ClassicMarkupError& e) {
        throw error(text::notSerializedBecause(e.what()));
    }
}

} // namespace capture
