// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CommentsOfPage.h"

#include "capture/PageCapture.h"

#include <QVariantList>

namespace capture {
namespace {

// Both scripts in one: entries.js's reply and, unless it is that of a page without
// comment items, commentpages.js's after it (null otherwise). Each is an expression.
QString bothScripts(CommentSteps steps) {
    return QStringLiteral("(function () {\n'use strict';\nconst entries =\n") +
           commentEntriesScript(steps) +
           QStringLiteral(";\nif (typeof entries !== 'string' || "
                          "entries.startsWith('{\"classic\":true'))\n"
                          "    return [entries, null];\n"
                          "return [entries,\n") +
           commentPageLinksScript() + QStringLiteral("];\n})()");
}

} // namespace

CommentsOfPage readCommentsOfPage(PageCapture& capture, CommentSteps steps, bool withPageLinks) {
    CommentsOfPage read;
    if (!withPageLinks) {
        read.entries = readCommentEntries(capture, steps);
        return read;
    }
    static const QString all = bothScripts(CommentSteps::All);
    static const QString marksOnly = bothScripts(CommentSteps::MarksOnly);
    const QVariantList replies =
        capture.runScript(steps == CommentSteps::MarksOnly ? marksOnly : all).toList();
    read.entries = commentEntriesOf(replies.value(0), steps);
    if (!read.entries.classic)
        read.pageLinks = commentPageLinksOf(replies.value(1));
    return read;
}

} // namespace capture
