// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PagesCappedBox.h"

#include "app/NewPressesOnly.h"
#include "gather/CommentPagePlan.h"
#include "texts/UserMessages.h"
#include "texts/WindowTexts.h"

#include <QMessageBox>

namespace lintwick {

// Takes the page limit it names from CommentPagePlan::kMostPages, so the text follows that
// constant, and blocks in the box's own event loop.
void showPagesCapped(QWidget* window) {
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(kApplicationTitle),
                    QString::fromStdString(
                        window_texts::pagesCappedBoxText(gather::CommentPagePlan::kMostPages)),
                    QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("pagesCappedBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // Window modality needs a parent to block; without one the whole application is blocked.
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Must exist before exec(), or a Return still held could press OK.
    const NewPressesOnly newPresses(&box);
    box.exec();
}

} // namespace lintwick
