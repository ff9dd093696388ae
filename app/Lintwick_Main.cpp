// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Lintwick_Main.h"
#include "ui_Lintwick_Main.h"

#include "app/Accessibility.h"
#include "app/AnchoredLayout.h"
#include "app/DroppedEntriesBox.h"
#include "app/ErrorBox.h"
#include "app/EscCancels.h"
#include "app/MemoLines.h"
#include "app/NoFocusForChildren.h"
#include "app/OncePerPress.h"
#include "app/PagesCappedBox.h"
#include "app/PressOnEnter.h"
#include "app/ReplaceOnDrop.h"
#include "app/ScreenPlacement.h"
#include "gather/EntryLines.h"
#include "texts/WindowTexts.h"
#include "trackbacks/ParseTrackbacks.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

namespace text = lintwick::window_texts;

// Memo1's description once a gather has put its result there.
QString resultDescription(int addresses) {
    return QString::fromStdString(text::foundAddresses(addresses));
}

// A checkable item of the text area's context menu whose state the user's settings keep
// under `setting` (off until checked once).
QAction* rememberedItem(QObject* owner, const char* caption, const QString& objectName,
                        const char* setting) {
    auto* item = new QAction(QString::fromUtf8(caption), owner);
    item->setObjectName(objectName);
    item->setCheckable(true);
    item->setChecked(QSettings().value(QLatin1String(setting), false).toBool());
    QObject::connect(item, &QAction::toggled, owner,
                     [setting](bool on) { QSettings().setValue(QLatin1String(setting), on); });
    return item;
}

} // namespace

TfrmTrackback::TfrmTrackback(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TfrmTrackback>()),
      Memo1((ui_->setupUi(this), ui_->Memo1)), btnGather(ui_->btnGather),
      editAddress(ui_->editAddress), WebBrowser1(ui_->WebBrowser1),
      engine_([this] { return makeEngine(); }) {
    lintwick::installAccessibility(this);
    lintwick::hideFromAssistiveTools(WebBrowser1);
    // The layout's anchors: the address box and the button stretch sideways, the text area
    // both ways; the browser keeps its place at the top left. Below the address box and
    // the button the window scrolls.
    layout_ = new lintwick::AnchoredLayout(this, kTopControlsHeight);
    using Stretch = lintwick::AnchoredLayout::Stretch;
    layout_->anchor(editAddress, Stretch::Sideways);
    layout_->anchor(btnGather, Stretch::Sideways);
    layout_->anchor(Memo1, Stretch::BothWays);
    layout_->anchor(WebBrowser1, Stretch::None);
    new lintwick::ScreenPlacement(this);
    // The engine's view, made in it, and the view's own children.
    WebBrowser1->installEventFilter(new lintwick::NoFocusForChildren(WebBrowser1));
    // The browser keeps its place but stays hidden: where the window is wider than the
    // layout it would stand on the address box's top edge, and nothing of a page may show.
    // A hidden view loads and reads pages as a shown one does (lintwick-gather's view is
    // never shown either), and assistive tools skip it.
    WebBrowser1->hide();

    editAddress->setAccessibleName(QString::fromUtf8(text::kAddressName));
    editAddress->setAccessibleDescription(QString::fromUtf8(text::kAddressDescription));
    // The button's accessible name is its caption.
    btnGather->setAccessibleDescription(QString::fromUtf8(text::kButtonDescription));
    Memo1->setAccessibleName(QString::fromUtf8(text::kMemoName));
    Memo1->setAccessibleDescription(QString::fromUtf8(text::kMemoDescription));

    btnGather->installEventFilter(new lintwick::PressOnEnter(btnGather));
    // Installed last, so it sees the keys first: a held key presses once.
    btnGather->installEventFilter(new lintwick::OncePerPress(
        {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select}, btnGather));
    editAddress->installEventFilter(
        new lintwick::OncePerPress({Qt::Key_Return, Qt::Key_Enter}, editAddress));
    editAddress->installEventFilter(new lintwick::ReplaceOnDrop(editAddress));
    connect(btnGather, &QPushButton::clicked, this,
            lintwick::guarded(this, [this] { btnGatherClick(); }));
    connect(editAddress, &QLineEdit::returnPressed, this,
            lintwick::guarded(this, [this] { btnGatherClick(); }));

    // The source check and each source's own trackback address, in the text area's context
    // menu; the user's settings remember them.
    sourceCheck_ = rememberedItem(this, text::kSourceCheckItem, QStringLiteral("sourceCheckAction"),
                                  kSourceCheckSetting);
    endpoints_ = rememberedItem(this, text::kEndpointsItem, QStringLiteral("endpointsAction"),
                                kEndpointsSetting);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showSourceCheckMenu(at); });
    qApp->installEventFilter(new lintwick::EscCancels(
        this, [this] { return isGathering(); }, [this] { cancelGathers(); }));
    // Ctrl+Q and Ctrl+W close the window as Alt+F4 does, during a gather too (which closing
    // the window ends).
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // The text area comes first in the tab order and has the focus when the window opens.
    Memo1->setFocus();
}

void TfrmTrackback::showSourceCheckMenu(const QPoint& at) {
    // The text area's own menu (undo, cut, copy, paste, select all), then the sources' own
    // addresses and the source check, last as it always was.
    const std::unique_ptr<QMenu> menu(Memo1->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("memoContextMenu"));
    menu->addSeparator();
    menu->addAction(endpoints_);
    menu->addAction(sourceCheck_);
    menu->exec(Memo1->viewport()->mapToGlobal(at));
}

TfrmTrackback::~TfrmTrackback() {
    // A gather still under way (the window closed, the program ending) ends before the
    // capture it runs on, without a word to the window.
    if (job_)
        job_->endNow();
    job_.reset();
    setBusy(false);
}

QScrollBar* TfrmTrackback::verticalScrollBar() const {
    return layout_->scrollBar();
}

capture::PageCapture& TfrmTrackback::pageCapture() {
    return engine_->pageCapture();
}

std::unique_ptr<lintwick::WindowEngine> TfrmTrackback::makeEngine() {
    std::unique_ptr<lintwick::WindowEngine> engine = lintwick::makeWindowEngine(WebBrowser1);
    // The view installed the engine's interfaces for assistive tools: ours come first again.
    lintwick::hideFromAssistiveTools(engine->view());
    // Announced once the capture is in place (the receivers may use it).
    QTimer::singleShot(0, this, &TfrmTrackback::pageCaptureMade);
    return engine;
}

void TfrmTrackback::btnGatherClick() {
    if (job_) {
        // While the page loads (or the gather is stopping already), the press starts over
        // with the address in the box then. The sources a check fetches are taken from the
        // page already read, and a press while the page is read would navigate the page
        // under its scripts: then it does nothing.
        if (startOver_)
            return;
        if (job_->phase() == gather::Phase::Loading || cancelling_) {
            startOver_ = true;
            job_->cancel();
        } else {
            QApplication::beep();
        }
        return;
    }
    startJob();
    showGatherStarts();
}

void TfrmTrackback::startJob() {
    gather::Request request{editAddress->text(), entryReading_, pingbacks_};
    request.everyCommentPage = everyCommentPage_;
    request.verify.enabled = sourceCheck_->isChecked();
    request.verify.endpoints = endpoints_->isChecked();
    checksLinksBack_ = request.verify.enabled;
    lintwick::GatherRunEvents events;
    events.phaseChanged = [this](gather::Phase phase) {
        if (phase == gather::Phase::Checking)
            Memo1->setAccessibleDescription(QString::fromUtf8(
                checksLinksBack_ ? text::kCheckingDescription : text::kReadingSourcesDescription));
    };
    events.finished = [this](const gather::Result& result) { jobFinished(result); };
    events.failed = [this](const QString& message) { jobFailed(message); };
    events.stopped = [this] { jobStopped(); };
    job_ = engine_->makeGather(std::move(request), std::move(events));
    cancelling_ = false;
    job_->start();
}

void TfrmTrackback::cancelGathers() {
    startOver_ = false;
    if (job_ && !cancelling_) {
        cancelling_ = true;
        job_->cancel();
    }
}

void TfrmTrackback::jobFinished(const gather::Result& result) {
    letGoOfTheJob();
    // Nothing a failure here raises may unwind into the job's signal.
    try {
        if (result.gathered == gather::Gathered::Lines) {
            showResult(result.content);
            outcome_ = Outcome::Lines;
            showResultStart();
        }
        showGatherEnds();
        // Once the window is idle again.
        if (!result.dropped.empty())
            lintwick::showDroppedEntries(this, result.dropped, result.entries);
        if (result.pagesCapped)
            lintwick::showPagesCapped(this);
    } catch (...) {
        if (busy_)
            showGatherEnds();
        lintwick::showErrorBoxForCurrentException(this);
    }
    emit gatherEnded();
}

void TfrmTrackback::jobFailed(const QString& message) {
    letGoOfTheJob();
    showGatherEnds();
    try {
        lintwick::showErrorBox(message, this);
    } catch (...) {
        // Nothing sensible is left to do when the box itself cannot be shown.
    }
    emit gatherEnded();
}

void TfrmTrackback::jobStopped() {
    letGoOfTheJob();
    if (std::exchange(startOver_, false)) {
        try {
            startJob();
            return; // the window stays busy for the new job
        } catch (...) {
            showGatherEnds();
            lintwick::showErrorBoxForCurrentException(this);
            emit gatherEnded();
            return;
        }
    }
    outcome_ = Outcome::Stopped;
    showGatherEnds();
    emit gatherEnded();
}

void TfrmTrackback::letGoOfTheJob() {
    // Its event under way is safe: the run's job goes once the event has returned.
    job_.reset();
    cancelling_ = false;
}

void TfrmTrackback::showGatherStarts() {
    descriptionBefore_ = Memo1->accessibleDescription();
    Memo1->setAccessibleDescription(QString::fromUtf8(text::kGatheringDescription));
    outcome_ = Outcome::None;
    lintwick::setAccessibleBusy(this, true);
    announceWhereFocused(QString::fromUtf8(text::kGatherStartedAnnouncement));
    setBusy(true);
}

void TfrmTrackback::announceWhereFocused(const QString& said) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == editAddress || focus == btnGather)
        lintwick::announce(focus, said);
}

void TfrmTrackback::showGatherEnds() {
    // Without a result the description is what it was before.
    const QString description = Memo1->accessibleDescription();
    if (description == QString::fromUtf8(text::kGatheringDescription) ||
        description == QString::fromUtf8(text::kCheckingDescription) ||
        description == QString::fromUtf8(text::kReadingSourcesDescription))
        Memo1->setAccessibleDescription(descriptionBefore_);
    setBusy(false);
    lintwick::setAccessibleBusy(this, false);
    // A failure says itself in its error box; a load without a document says nothing.
    if (outcome_ == Outcome::Stopped) {
        announceWhereFocused(QString::fromUtf8(text::kStoppedAnnouncement));
    } else if (outcome_ == Outcome::Lines) {
        int lines = 0;
        for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
            lines += block.text().isEmpty() ? 0 : 1;
        announceWhereFocused(addresses_ == 0
                                 ? QString::fromUtf8(text::kNoAddressesAnnouncement)
                                 : QString::fromStdString(text::gatheredLines(addresses_, lines)));
    }
    outcome_ = Outcome::None;
}

void TfrmTrackback::showResult(const gather::LinesContent& content) {
    switch (content.kind) {
    case gather::LinesContent::Kind::None:
        return;
    case gather::LinesContent::Kind::Markup:
        showMarkup(content.markup);
        return ParseTrackbacks();
    case gather::LinesContent::Kind::Targets:
        return showTargets(content.items);
    case gather::LinesContent::Kind::Addresses:
        return showAddresses(content.items);
    }
}

void TfrmTrackback::ParseTrackbacks() {
    // Until both passes are done the text area holds no result to describe.
    Memo1->setAccessibleDescription(QString::fromUtf8(text::kMemoDescription));
    int addresses = 0;
    {
        lintwick::MemoLines lines(*Memo1);
        addresses = trackbacks::ParseTrackbacks(lines);
    }
    addresses_ = addresses;
    Memo1->setAccessibleDescription(resultDescription(addresses));
}

void TfrmTrackback::showTargets(const std::vector<std::string>& targets) {
    Memo1->setAccessibleDescription(QString::fromUtf8(text::kMemoDescription));
    Memo1->clear();
    {
        lintwick::MemoLines lines(*Memo1);
        gather::receiveTargets(lines, targets);
    }
    addresses_ = int(targets.size());
    Memo1->setAccessibleDescription(resultDescription(addresses_));
}

void TfrmTrackback::showAddresses(const std::vector<std::string>& addresses) {
    Memo1->setAccessibleDescription(QString::fromUtf8(text::kMemoDescription));
    Memo1->clear();
    {
        lintwick::MemoLines lines(*Memo1);
        gather::receiveAddresses(lines, addresses);
    }
    addresses_ = int(addresses.size());
    Memo1->setAccessibleDescription(resultDescription(addresses_));
}

void TfrmTrackback::showResultStart() {
    QTextCursor start = Memo1->textCursor();
    start.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(start);
    Memo1->horizontalScrollBar()->setValue(0);
    Memo1->verticalScrollBar()->setValue(0);
}

void TfrmTrackback::showMarkup(const QByteArray& markup) {
    lintwick::showMarkupIn(
        *Memo1, std::string_view(markup.constData(), static_cast<std::size_t>(markup.size())));
}

bool TfrmTrackback::event(QEvent* event) {
    // Once the window has been painted, the engine starts as soon as the loop is idle.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] { pageCapture(); });
        // The address given at start is gathered as soon as the window shows it.
        if (std::exchange(gatherWhenShown_, false))
            QTimer::singleShot(0, this, lintwick::guarded(this, [this] { btnGatherClick(); }));
    }
    return QWidget::event(event);
}

void TfrmTrackback::closeEvent(QCloseEvent* event) {
    // The gather ends at once without touching anything.
    cancelGathers();
    setBusy(false);
    QWidget::closeEvent(event);
}

void TfrmTrackback::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}
