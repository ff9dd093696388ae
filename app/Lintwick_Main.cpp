// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Lintwick_Main.h"
#include "ui_Lintwick_Main.h"

#include "app/Accessibility.h"
#include "app/AnchoredLayout.h"
#include "app/DroppedEntriesBox.h"
#include "app/EngineGraphics.h"
#include "app/ErrorBox.h"
#include "app/EscCancels.h"
#include "app/MemoLines.h"
#include "app/NoFocusForChildren.h"
#include "app/OncePerPress.h"
#include "app/PagesCappedBox.h"
#include "app/PressOnEnter.h"
#include "app/ReplaceOnDrop.h"
#include "app/ScreenPlacement.h"
#include "capture/PageCapture.h"
#include "gather/EntryLines.h"
#include "gather/GatherPost.h"
#include "gather/VerifyEntries.h"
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
#include <QWebEngineView>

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
    // How the engine draws is settled before its view exists.
    : QWidget(parent), ui_((lintwick::useSoftwareEngine(), std::make_unique<Ui::TfrmTrackback>())),
      Memo1((ui_->setupUi(this), ui_->Memo1)), btnGather(ui_->btnGather),
      editAddress(ui_->editAddress), WebBrowser1(ui_->WebBrowser1),
      capture_([this] { return makePageCapture(); }) {
    // Installed once the engine's view exists, which installs its own: ours come first.
    lintwick::installAccessibility(this);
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
            lintwick::guarded(this, [this] { runGatherCommand(); }));
    connect(editAddress, &QLineEdit::returnPressed, this,
            lintwick::guarded(this, [this] { runGatherCommand(); }));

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
    setBusy(false);
}

QScrollBar* TfrmTrackback::verticalScrollBar() const {
    return layout_->scrollBar();
}

capture::PageCapture& TfrmTrackback::pageCapture() {
    return *capture_;
}

std::unique_ptr<capture::PageCapture> TfrmTrackback::makePageCapture() {
    auto capture = std::make_unique<capture::PageCapture>(WebBrowser1);
    // The page is read taking the user's input, so that Esc ends the read at once (a press
    // of the button meanwhile is refused).
    capture->setUserInput(true);
    // Announced once the capture is in place (the receivers may use it).
    QTimer::singleShot(0, this, &TfrmTrackback::pageCaptureMade);
    return capture;
}

void TfrmTrackback::runGatherCommand() {
    // The sources a check fetches are taken from the page already read: a command nested
    // in the check (or in the last look at the input before a result) would see its own
    // result replaced by an older one. A command nested in the read of the page would
    // navigate the page under it.
    const capture::PageCapture* capture = capture_.made();
    if (refusingPresses_ > 0 || (capture && capture->isReading())) {
        QApplication::beep();
        return;
    }
    std::vector<gather::DroppedEntry> dropped;
    int entries = 0;
    {
        if (gathers_++ == 0)
            gatherStarts();
        // However the command ends (a result, nothing, a failure on its way to the error box).
        struct Ended {
            TfrmTrackback* window;
            ~Ended() {
                if (--window->gathers_ == 0)
                    window->gatherEnded();
            }
        } ended{this};
        dropped_.clear();
        pagesCapped_ = false;
        btnGatherClick();
        dropped.swap(dropped_);
        entries = droppedOf_;
    }
    // Once the window is idle again.
    if (!dropped.empty())
        lintwick::showDroppedEntries(this, dropped, entries);
    if (std::exchange(pagesCapped_, false))
        lintwick::showPagesCapped(this);
}

void TfrmTrackback::cancelGathers() {
    for (bool* cancelled : cancelled_)
        *cancelled = true;
    // Every waiting load returns at once, and every source check ends.
    if (capture::PageCapture* capture = capture_.made())
        capture->cancel();
    gather::cancelVerifications();
}

void TfrmTrackback::gatherStarts() {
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

void TfrmTrackback::gatherEnded() {
    // Without a result the description is what it was before.
    const QString description = Memo1->accessibleDescription();
    if (description == QString::fromUtf8(text::kGatheringDescription) ||
        description == QString::fromUtf8(text::kCheckingDescription) ||
        description == QString::fromUtf8(text::kReadingSourcesDescription))
        Memo1->setAccessibleDescription(descriptionBefore_);
    refusingPresses_ = 0; // (also after a check that failed on its way)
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
}

void TfrmTrackback::takeWaitingInput() {
    ++refusingPresses_;
    QCoreApplication::processEvents();
    --refusingPresses_;
}

namespace {

// A gather cancelled while its page was read: it goes no further.
struct GatherCancelled : std::exception {};

} // namespace

// Memo1 receives the markup, then the builder edits its lines in place; or it receives
// the addresses of the entries and pass 2 packs them. Before the result replaces what
// Memo1 holds, the input still waiting is taken, and nothing reaches Memo1 once the
// command was cancelled (by an Esc that came then, for instance).
class TfrmTrackback::Memo1Lines final : public gather::ResultLines {
public:
    Memo1Lines(TfrmTrackback& window, const bool& cancelled)
        : window_(window), cancelled_(cancelled) {}
    void receive(const QByteArray& markup) override {
        goOn();
        window_.showMarkup(markup);
    }
    void parseTrackbacks() override { window_.ParseTrackbacks(); }
    void receiveTargets(const std::vector<std::string>& targets) override {
        goOn();
        window_.showTargets(targets);
    }
    void receiveAddresses(const std::vector<std::string>& addresses) override {
        goOn();
        window_.showAddresses(addresses);
    }
    int addresses() const override { return window_.addressCount(); }

private:
    void goOn() const {
        window_.takeWaitingInput();
        if (cancelled_)
            throw GatherCancelled();
    }
    TfrmTrackback& window_;
    const bool& cancelled_;
};

// Counts the source checks under way (a command pressed meanwhile does nothing), and ends
// a cancelled command before and after its check.
class TfrmTrackback::SourceCheckProgress final : public gather::VerifyProgress {
public:
    // linksBack: the check keeps only the sources that link back; otherwise the sources are
    // read for their own trackback addresses alone.
    SourceCheckProgress(TfrmTrackback& window, const bool& cancelled, bool linksBack)
        : window_(window), cancelled_(cancelled), linksBack_(linksBack) {}
    void begin() override {
        if (cancelled_)
            throw GatherCancelled();
        ++window_.refusingPresses_;
        window_.Memo1->setAccessibleDescription(QString::fromUtf8(
            linksBack_ ? text::kCheckingDescription : text::kReadingSourcesDescription));
    }
    void advance(int, int) override {}
    void end() override {
        --window_.refusingPresses_;
        if (cancelled_)
            throw GatherCancelled();
    }

private:
    TfrmTrackback& window_;
    const bool& cancelled_;
    bool linksBack_;
};

void TfrmTrackback::btnGatherClick() {
    // Cancelled (Esc, or the window closed), or without a document, nothing changes.
    bool cancelled = false;
    cancelled_.push_back(&cancelled);
    struct Unlisted {
        std::vector<bool*>& list;
        bool* flag;
        ~Unlisted() { std::erase(list, flag); }
    } unlisted{cancelled_, &cancelled};

    Memo1Lines lines(*this, cancelled);
    SourceCheckProgress progress(*this, cancelled, sourceCheck_->isChecked());
    gather::Request request{editAddress->text(), entryReading_, pingbacks_};
    request.everyCommentPage = everyCommentPage_;
    request.verify.enabled = sourceCheck_->isChecked();
    request.verify.endpoints = endpoints_->isChecked();
    request.verify.progress = &progress;
    request.verify.userInput = true; // Esc ends the check
    gather::Result result;
    try {
        result = gather::gatherPost(*capture_, request, lines);
    } catch (...) {
        if (cancelled) {
            outcome_ = Outcome::Stopped;
            return; // whatever a cancelled command stopped with, the user asked it to stop
        }
        throw;
    }
    if (cancelled) {
        outcome_ = Outcome::Stopped;
        return;
    }
    if (result.gathered != gather::Gathered::Lines)
        return;
    outcome_ = Outcome::Lines;
    pagesCapped_ = result.pagesCapped;
    showResultStart();
    dropped_ = std::move(result.dropped);
    droppedOf_ = result.entries;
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
            QTimer::singleShot(0, this, lintwick::guarded(this, [this] { runGatherCommand(); }));
    }
    return QWidget::event(event);
}

void TfrmTrackback::closeEvent(QCloseEvent* event) {
    // Every command ends at once without touching anything.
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
