// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CommentPages.h"

#include "capture/CaptureError.h"
#include "capture/CaptureScript.h"
#include "capture/PageCapture.h"

#include "texts/CaptureMessages.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace capture {
namespace {

// A page number the script gave, or 0: numbers are whole and at most six digits.
int pageNumber(const QVariant& value) {
    bool whole = false;
    const double number = value.toDouble(&whole);
    // `whole` only says that the value converted; wholeness is tested by the round trip through
    // int, which the range check before it keeps defined. 12 gives 12, 3.5 gives 0.
    return whole && number >= 1 && number <= 999'999 && number == double(int(number)) ? int(number)
                                                                                      : 0;
}

} // namespace

QString commentPageLinksScript() {
    // Static, so the resource is read once; if that throws, the next call tries again.
    static const QString script = captureScript(QStringLiteral("commentpages.js"));
    return script;
}

CommentPageLinks readCommentPageLinks(PageCapture& capture) {
    return commentPageLinksOf(capture.runScript(commentPageLinksScript()));
}

CommentPageLinks commentPageLinksOf(const QVariant& replied) {
    // A reply that is no map becomes an empty one and fails the key test below.
    const QVariantMap reply = replied.toMap();
    if (!reply.contains(QStringLiteral("numbers")) || !reply.contains(QStringLiteral("current")))
        throw CaptureError(lintwick::capture_messages::entriesNotRead());
    CommentPageLinks links;
    links.current = pageNumber(reply.value(QStringLiteral("current")));
    // Needs links.current set first: with current 3, the numbers 4, 2, 3, 2 leave 4, 2, 2 here and
    // 2, 4 at the end.
    for (const QVariant& value : reply.value(QStringLiteral("numbers")).toList())
        if (const int number = pageNumber(value); number != 0 && number != links.current)
            links.numbers.push_back(number);
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(links.numbers.begin(), links.numbers.end());
    links.numbers.erase(std::unique(links.numbers.begin(), links.numbers.end()),
                        links.numbers.end());
    const QVariant pretty = reply.value(QStringLiteral("pretty"));
    // The type is tested because toBool() would turn a missing value into false, and so into Query
    // instead of Unknown.
    if (pretty.typeId() == QMetaType::Bool)
        links.form = pretty.toBool() ? PageNumberForm::Path : PageNumberForm::Query;
    const QVariant responses = reply.value(QStringLiteral("responses"));
    bool known = false;
    const double count = responses.toDouble(&known);
    // The upper bound keeps the cast within int; a count of 0 is kept, distinct from -1.
    if (known && count >= 0 && count < 1e9)
        links.responses = int(count);
    return links;
}

} // namespace capture
