#include "app/Lintwick_Main.h"
#include "ui_Lintwick_Main.h"

#include "app/ErrorBox.h"
#include "app/MemoLines.h"
#include "capture/PageCapture.h"
#include "gather/GatherPage.h"
#include "trackbacks/ParseTrackbacks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <string_view>

namespace {

// Where the window's frame stands when it opens, in pixels.
constexpr QPoint kWindowPosition{187, 221};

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

} // namespace

TfrmTrackback::TfrmTrackback(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TfrmTrackback>()),
      Memo1((ui_->setupUi(this), ui_->Memo1)), btnGather(ui_->btnGather),
      editAddress(ui_->editAddress), WebBrowser1(ui_->WebBrowser1),
      capture_(std::make_unique<capture::PageCapture>(WebBrowser1)) {
    // The layout's anchors: the controls keep their distances to the edges they are
    // anchored at. The address box and the button stretch sideways, the text area both
    // ways; the browser keeps its place at the top left.
    designSize_ = size();
    designAddress_ = editAddress->geometry();
    designButton_ = btnGather->geometry();
    designMemo_ = Memo1->geometry();
    move(kWindowPosition);
    WebBrowser1->installEventFilter(new NoFocusForChildren(WebBrowser1));

    connect(btnGather, &QPushButton::clicked, this,
            lintwick::guarded([this] { btnGatherClick(); }));
    connect(editAddress, &QLineEdit::returnPressed, this,
            lintwick::guarded([this] { btnGatherClick(); }));
    connect(capture_.get(), &capture::PageCapture::loadingChanged, this,
            [this](bool loading) { setBusy(loading); });

    // The text area comes first in the tab order and has the focus when the window opens.
    Memo1->setFocus();
}

TfrmTrackback::~TfrmTrackback() {
    setBusy(false);
}

namespace {

// Memo1 receives the markup, then the builder edits its lines in place.
class Memo1MarkupLines final : public gather::MarkupLines {
public:
    explicit Memo1MarkupLines(TfrmTrackback& window) : window_(window) {}
    void receive(const QByteArray& markup) override { window_.showMarkup(markup); }
    void parseTrackbacks() override { window_.ParseTrackbacks(); }

private:
    TfrmTrackback& window_;
};

} // namespace

void TfrmTrackback::btnGatherClick() {
    // Without a document, or when the window closed while the page loaded, nothing changes.
    Memo1MarkupLines lines(*this);
    gather::gatherPage(*capture_, editAddress->text(), lines);
}

void TfrmTrackback::ParseTrackbacks() {
    lintwick::MemoLines lines(*Memo1);
    trackbacks::ParseTrackbacks(lines);
}

void TfrmTrackback::showMarkup(const QByteArray& markup) {
    lintwick::showMarkupIn(
        *Memo1, std::string_view(markup.constData(), static_cast<std::size_t>(markup.size())));
}

void TfrmTrackback::resizeEvent(QResizeEvent* event) {
    const int dx = width() - designSize_.width();
    const int dy = height() - designSize_.height();
    editAddress->setGeometry(stretched(designAddress_, dx, 0));
    btnGather->setGeometry(stretched(designButton_, dx, 0));
    Memo1->setGeometry(stretched(designMemo_, dx, dy));
    QWidget::resizeEvent(event);
}

void TfrmTrackback::closeEvent(QCloseEvent* event) {
    // Every waiting load returns at once; its command ends without touching anything.
    capture_->cancel();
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
