// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/Address.h"

#include "texts/CaptureMessages.h"

#include <QRegularExpression>

namespace capture {
namespace {

namespace text = lintwick::capture_messages;

// Turns typed text into a URL in stages and throws at the first stage that fails. The trimmed text
// gets one of two parses, chosen by whether a scheme leads it. The result is then checked against
// the accepted schemes and, for http and https, for a host. One list of schemes drives both the
// check and the wording of the refusal. The patterns and lists are function-local statics, built
// on first use and shared by later calls.
CaptureError invalid(const QString& typed, std::string_view why = {}) {
    return CaptureError(text::invalidAddress(typed.toStdString(), why));
}

// "scheme:" at the start, unless what follows the colon is a port ("localhost:8080/").
const QRegularExpression& schemePattern() {
    // For "localhost:8080/" the lookahead finds digits up to a "/", so nothing matches. "data:1x"
    // does match, because its digits run into a letter.
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(?:[/?#]|$))"));
    return pattern;
}

// "//authority" right after the scheme, up to the path, query or fragment.
const QRegularExpression& authorityPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*)"));
    return pattern;
}

} // namespace

const QStringList& loadableSchemes() {
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("file"), QStringLiteral("data")};
    return schemes;
}

const std::vector<std::string>& loadableSchemeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const QString& scheme : loadableSchemes())
            list.push_back(scheme.toStdString());
        return list;
    }();
    return names;
}

QUrl readAddress(const QString& address) {
    const QString typed = address.trimmed();
    if (typed.isEmpty())
        throw CaptureError(text::noAddress());

    QUrl url;
    if (schemePattern().match(typed).hasMatch()) {
        // The server and port as written: QUrl's strict reading of them alone.
        const QRegularExpressionMatch authority = authorityPattern().match(typed);
        if (authority.hasMatch()) {
            const QUrl server(typed.left(authority.capturedEnd(0)), QUrl::StrictMode);
            if (!server.isValid())
                throw invalid(typed);
        }
        url = QUrl(typed, QUrl::TolerantMode);
    } else {
        url = QUrl::fromUserInput(typed);
    }
    if (!url.isValid() || url.isEmpty())
        throw invalid(typed);

    const QString scheme = url.scheme().toLower();
    if (!loadableSchemes().contains(scheme))
        throw CaptureError(text::notAPageAddress(typed.toStdString(), loadableSchemeNames()));
    // A file or data address may have no host, so only the two web schemes are held to this.
    if ((scheme == u"http" || scheme == u"https") && url.host().isEmpty())
        throw invalid(typed, "it names no server");
    return url;
}

} // namespace capture
