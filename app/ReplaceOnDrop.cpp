// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReplaceOnDrop.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace lintwick {

ReplaceOnDrop::ReplaceOnDrop(QLineEdit* addressBox)
    : QObject(addressBox), addressBox_(addressBox) {}

QString ReplaceOnDrop::droppedAddress(const QMimeData& data) {
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            if (!url.isEmpty())
                return url.toString();
    }
    if (data.hasText())
        return data.text().section(QLatin1Char('\n'), 0, 0).trimmed();
    return {};
}

bool ReplaceOnDrop::eventFilter(QObject* watched, QEvent* event) {
    const bool entering = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
    if (watched != addressBox_ || (!entering && event->type() != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    // Text dragged within the box moves as the line edit moves it.
    if (drop->source() == addressBox_ || addressBox_->isReadOnly())
        return QObject::eventFilter(watched, event);
    const QString address = droppedAddress(*drop->mimeData());
    if (address.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (!entering) {
        // Selecting all and inserting keeps the old address in the undo history.
        addressBox_->selectAll();
        addressBox_->insert(address);
        addressBox_->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

} // namespace lintwick
