// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DroppedEntriesBox.h"

#include "app/NewPressesOnly.h"
#include "texts/UserMessages.h"
#include "texts/WindowTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintwick {

QString droppedEntriesSummary(int dropped, int entries) {
    return QString::fromStdString(window_texts::droppedEntriesSummary(dropped, entries));
}

QString droppedEntriesList(const std::vector<gather::DroppedEntry>& dropped) {
    QStringList lines;
    // The join puts breaks between entries only: two entries give two lines with one break and
    // none at the end, and no entries give an empty text.
    for (const gather::DroppedEntry& entry : dropped)
        lines << QString::fromStdString(entry.source) + QStringLiteral(": ") +
                     QString::fromStdString(entry.reason);
    return lines.join(QLatin1Char('\n'));
}

void showDroppedEntries(QWidget* window, const std::vector<gather::DroppedEntry>& dropped,
                        int entries) {
    QDialog box(window);
    box.setObjectName(QStringLiteral("droppedEntriesBox"));
    box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);

    auto* summary = new QLabel(&box);
    summary->setObjectName(QStringLiteral("droppedEntriesSummary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setText(droppedEntriesSummary(int(dropped.size()), entries));

    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("droppedEntriesList"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(droppedEntriesList(dropped));
    list->setAccessibleName(QString::fromUtf8(window_texts::kDroppedListName));
    summary->setBuddy(list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(summary);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    box.resize(520, 280);
    // The OK button has the focus, so that Enter closes the box at once; Tab reaches the list.
    ok->setFocus();
    const NewPressesOnly newPresses(&box);
    box.exec();
}

} // namespace lintwick
