// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Lintwick_Main.h"
#include "ui_Lintwick_Main.h"

#include "app/Accessibility.h"
#include "app/DroppedAddress.h"
#include "app/EngineGraphics.h"
#include "app/ErrorBox.h"
#include "app/HeldKeys.h"
#include "app/MemoLines.h"
#include "capture/PageCapture.h"
#include "gather/EntryLines.h"
#include "gather/GatherPost.h"
#include "trackbacks/ParseTrackbacks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <string_view>

namespace {

// Where the window's frame stands when it opens, in pixels.
constexpr QPoint kWindowPosition{187, 221};
// The layout's frame around the client area: 475 x 389 outside, 467 x 355 inside.
constexpr QMargins kLayoutFrame{4, 30, 4, 4};

// What assistive tools say of the controls.
const char kAddressName[] = "Address";
const char kAddressDescription[] = "The address of the blog post page to gather trackbacks from";
const char kButtonDescription[] =
    "Loads the page at the address and puts its trackback addresses into the text area";
const char kMemoName[] = "Trackback addresses";
const char kMemoDescription[] =
    "After a gather, the trackback addresses of the page, in lines ready to copy";
const char kGatheringDescription[] =
    "Gathering: loading the page at the address and reading its trackback addresses";

// Memo1's description once a gather has put its result there.
QString resultDescription(int addresses) {
    if (addresses == 0)
        return QStringLiteral("The last gather found no trackback address");
    if (addresses == 1)
        return QStringLiteral("The last gather found 1 trackback address");
    return QStringLiteral("The last gather found %1 trackback addresses").arg(addresses);
}

// A design rectangle with its right edge moved by dx and its bottom edge by dy.
QRect stretched(const QRect& design, int dx, int dy) {
    return {design.topLeft(),
            QSize(std::max(0, design.width() + dx), std::max(0, design.height() + dy))};
}

// Keeps the browser out of the focus chain: the engine puts widgets of its own into the
// view (one per page it renders), and those would take the focus by Tab otherwise.
class NoFocusForChildren : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(child);
                widget->setFocusPolicy(Qt::NoFocus);
                widget->installEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Presses a button with Enter or Return (also the keypad's Enter), as Space does: once per
// press, so a held key does not start one gather after another.
class PressOnEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (!key->isAutoRepeat())
                    static_cast<QAbstractButton*>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TfrmTrackback::TfrmTrackback(QWidget* parent)
    // How the engine draws is settled before its view exists.
    : QWidget(parent), ui_((lintwick::useSoftwareEngine(), std::make_unique<Ui::TfrmTrackback>())),
      Memo1((ui_->setupUi(this), ui_->Memo1)), btnGather(ui_->btnGather),
      editAddress(ui_->editAddress), WebBrowser1(ui_->WebBrowser1),
      capture_([this] { return makePageCapture(); }) {
    // Installed once the engine's view exists, which installs its own: ours come first.
    lintwick::installAccessibility();
    // The layout's anchors: the controls keep their distances to the edges they are
    // anchored at. The address box and the button stretch sideways, the text area both
    // ways; the browser keeps its place at the top left.
    designSize_ = size();
    designAddress_ = editAddress->geometry();
    designButton_ = btnGather->geometry();
    designMemo_ = Memo1->geometry();
    designBrowser_ = WebBrowser1->geometry();
    move(kWindowPosition);
    WebBrowser1->installEventFilter(new NoFocusForChildren(WebBrowser1));
    // The browser keeps its place but stays hidden: where the window is wider than the
    // layout it would stand on the address box's top edge, and nothing of a page may show.
    // A hidden view loads and reads pages as a shown one does (lintwick-gather's view is
    // never shown either), and assistive tools skip it.
    WebBrowser1->hide();

    // The window's own scrolling: a vertical bar at the right edge, after the controls.
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("verticalScrollBar"));
    scrollBar_->setSingleStep(8);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { layoutControls(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->parentWidget() == this)
            scrollIntoView(now);
    });

    editAddress->setAccessibleName(QString::fromUtf8(kAddressName));
    editAddress->setAccessibleDescription(QString::fromUtf8(kAddressDescription));
    // The button's accessible name is its caption.
    btnGather->setAccessibleDescription(QString::fromUtf8(kButtonDescription));
    Memo1->setAccessibleName(QString::fromUtf8(kMemoName));
    Memo1->setAccessibleDescription(QString::fromUtf8(kMemoDescription));

    btnGather->installEventFilter(new PressOnEnter(btnGather));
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

    // The text area comes first in the tab order and has the focus when the window opens.
    Memo1->setFocus();
}

TfrmTrackback::~TfrmTrackback() {
    setBusy(false);
}

capture::PageCapture& TfrmTrackback::pageCapture() {
    return *capture_;
}

std::unique_ptr<capture::PageCapture> TfrmTrackback::makePageCapture() {
    auto capture = std::make_unique<capture::PageCapture>(WebBrowser1);
    connect(capture.get(), &capture::PageCapture::loadingChanged, this,
            [this](bool loading) { setBusy(loading); });
    // Announced once the capture is in place (the receivers may use it).
    QTimer::singleShot(0, this, &TfrmTrackback::pageCaptureMade);
    return capture;
}

void TfrmTrackback::runGatherCommand() {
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
    btnGatherClick();
}

void TfrmTrackback::gatherStarts() {
    descriptionBefore_ = Memo1->accessibleDescription();
    Memo1->setAccessibleDescription(QString::fromUtf8(kGatheringDescription));
    lintwick::setAccessibleBusy(this, true);
}

void TfrmTrackback::gatherEnded() {
    // Without a result the description is what it was before.
    if (Memo1->accessibleDescription() == QString::fromUtf8(kGatheringDescription))
        Memo1->setAccessibleDescription(descriptionBefore_);
    lintwick::setAccessibleBusy(this, false);
}

namespace {

// Memo1 receives the markup, then the builder edits its lines in place; or it receives
// the addresses of the entries and pass 2 packs them.
class Memo1Lines final : public gather::ResultLines {
public:
    explicit Memo1Lines(TfrmTrackback& window) : window_(window) {}
    void receive(const QByteArray& markup) override { window_.showMarkup(markup); }
    void parseTrackbacks() override { window_.ParseTrackbacks(); }
    void receiveTargets(const std::vector<std::string>& targets) override {
        window_.showTargets(targets);
    }
    int addresses() const override { return window_.addressCount(); }

private:
    TfrmTrackback& window_;
};

} // namespace

void TfrmTrackback::btnGatherClick() {
    // Without a document, or when the window closed while the page loaded, nothing changes.
    Memo1Lines lines(*this);
    gather::Request request{editAddress->text(), entryReading_};
    if (gather::gatherPost(*capture_, request, lines).gathered == gather::Gathered::Lines)
        showResultStart();
}

void TfrmTrackback::ParseTrackbacks() {
    // Until both passes are done the text area holds no result to describe.
    Memo1->setAccessibleDescription(QString::fromUtf8(kMemoDescription));
    int addresses = 0;
    {
        lintwick::MemoLines lines(*Memo1);
        addresses = trackbacks::ParseTrackbacks(lines);
    }
    addresses_ = addresses;
    Memo1->setAccessibleDescription(resultDescription(addresses));
}

void TfrmTrackback::showTargets(const std::vector<std::string>& targets) {
    Memo1->setAccessibleDescription(QString::fromUtf8(kMemoDescription));
    Memo1->clear();
    {
        lintwick::MemoLines lines(*Memo1);
        gather::receiveTargets(lines, targets);
    }
    addresses_ = int(targets.size());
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

void TfrmTrackback::resizeEvent(QResizeEvent* event) {
    layoutControls();
    QWidget::resizeEvent(event);
}

void TfrmTrackback::layoutControls() {
    // Below the address box and the button the window scrolls: the bar takes its width
    // from the client area (the anchored controls follow) and scrolls the rest of it.
    const bool scrolls = height() < kTopControlsHeight;
    const int barWidth = scrolls ? scrollBar_->sizeHint().width() : 0;
    const int clientWidth = width() - barWidth;
    {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, scrolls ? kTopControlsHeight - height() : 0);
        scrollBar_->setPageStep(std::max(1, height()));
        scrollBar_->setGeometry(clientWidth, 0, barWidth, height());
    }
    scrollBar_->setVisible(scrolls);

    // The layout's anchors: the controls keep their distances to the edges they are
    // anchored at. The browser keeps its place whatever the scrolling.
    const int dx = clientWidth - designSize_.width();
    const int dy = height() - designSize_.height();
    const int top = -scrollBar_->value();
    editAddress->setGeometry(stretched(designAddress_, dx, 0).translated(0, top));
    btnGather->setGeometry(stretched(designButton_, dx, 0).translated(0, top));
    Memo1->setGeometry(stretched(designMemo_, dx, dy).translated(0, top));
    WebBrowser1->setGeometry(designBrowser_);
}

void TfrmTrackback::scrollIntoView(QWidget* control) {
    if (!scrollBar_->isVisibleTo(this))
        return;
    // The control's place in the scrolled content; its top wins when it is the taller.
    const int top = control->y() + scrollBar_->value();
    const int bottom = top + control->height();
    if (bottom > scrollBar_->value() + height())
        scrollBar_->setValue(bottom - height());
    if (top < scrollBar_->value())
        scrollBar_->setValue(top);
}

void TfrmTrackback::wheelEvent(QWheelEvent* event) {
    // The wheel over the address box or the button (which take none) scrolls the window.
    if (scrollBar_->isVisibleTo(this))
        QCoreApplication::sendEvent(scrollBar_, event);
    else
        event->ignore();
}

void TfrmTrackback::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

bool TfrmTrackback::event(QEvent* event) {
    // Once the window has been painted, the engine starts as soon as the loop is idle.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] { pageCapture(); });
    }
    // The first time the window manager's frame is known (it frames the window before it
    // maps it, but tells the frame's size a little later, when busy), the frame's top left
    // comes on the screen. Later the user places the window.
    const QEvent::Type type = event->type();
    if (!frameKnown_ && placed_ &&
        (type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize ||
         type == QEvent::WindowActivate || type == QEvent::UpdateRequest) &&
        windowHandle() && !windowHandle()->frameMargins().isNull()) {
        frameKnown_ = true;
        keepTheFrameOnScreen();
    }
    return QWidget::event(event);
}

void TfrmTrackback::placeOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(kWindowPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame as far as the platform knows it before the window is mapped. A window
    // manager tells its frame only later: without a frame known, the layout's own (475 x
    // 389 outside a 467 x 355 client area) stands in for it.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = kLayoutFrame;
    const QSize outer = size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    // Just enough: the right and bottom edges come in first, then the left and top ones,
    // so that a window larger than the area keeps its top left (and title bar) on it.
    const int x =
        std::max(area.left(), std::min(kWindowPosition.x(), area.right() + 1 - outer.width()));
    const int y =
        std::max(area.top(), std::min(kWindowPosition.y(), area.bottom() + 1 - outer.height()));
    move(x, y);
}

void TfrmTrackback::keepTheFrameOnScreen() {
    // A manager may have moved the window on its own: one that keeps a window larger than
    // the screen at the screen's top left puts the client area there, and the title bar
    // above it, off the screen. The frame's top left comes back on the area.
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = windowHandle()->frameGeometry();
    const QPoint shift(std::max(0, area.left() - frame.left()),
                       std::max(0, area.top() - frame.top()));
    if (!shift.isNull())
        move(pos() + shift);
}

void TfrmTrackback::closeEvent(QCloseEvent* event) {
    // Every waiting load returns at once; its command ends without touching anything.
    if (capture::PageCapture* capture = capture_.made())
        capture->cancel();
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
