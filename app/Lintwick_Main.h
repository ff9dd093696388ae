// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window frmTrackback: the address box, the gather button, the text area that
// holds the page's markup and then its trackback chunks, and the hidden browser.
//
//   lintwick::Application app(argc, argv);
//   TfrmTrackback frmTrackback;
//   frmTrackback.show();
//   app.exec();
//
// Esc, or closing the window (also with Ctrl+Q or Ctrl+W), cancels every gather under way at
// once, while the page loads, while it is read and while the sources are checked; the text area's
// context menu turns the source check on and off (sourceCheckAction()), and the use of each
// source's own trackback address (endpointsAction()).
#pragma once

#include "app/OnDemand.h"
#include "gather/Request.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QByteArray;
class QLineEdit;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QScrollBar;
class QWebEngineView;

namespace Ui {
class TfrmTrackback;
}
namespace capture {
class PageCapture;
}
namespace lintwick {
class AnchoredLayout;
}

class TfrmTrackback : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTrackback(QWidget* parent = nullptr);
    ~TfrmTrackback() override;

    // Page capture behind the gather command (tests adjust its time bound), made on the
    // first call unless the window made it after its first paint.
    capture::PageCapture& pageCapture();
    // True from the start of a gather command until it ends (nested ones included).
    bool isGathering() const { return gathers_ > 0; }

    // Which entries of a post the gather command takes (the command line's --entries),
    // and whether the pings marked as pingbacks count too (--pingbacks).
    void setEntryReading(gather::EntryReading reading) { entryReading_ = reading; }
    gather::EntryReading entryReading() const { return entryReading_; }
    void setPingbacks(bool pingbacks) { pingbacks_ = pingbacks; }
    bool pingbacks() const { return pingbacks_; }
    // Whether a gather reads every comment page of the post (the default), or the typed one.
    void setEveryCommentPage(bool every) { everyCommentPage_ = every; }
    bool everyCommentPage() const { return everyCommentPage_; }

    // The context menu's item "Keep only trackbacks whose source links back".
    QAction* sourceCheckAction() const { return sourceCheck_; }
    // The settings key that remembers it.
    static constexpr char kSourceCheckSetting[] = "gather/keepOnlyTrackbacksLinkingBack";
    // The context menu's item "Use each source's own trackback address", beside it:
    // each source's page is read for the address it takes trackbacks at.
    QAction* endpointsAction() const { return endpoints_; }
    static constexpr char kEndpointsSetting[] = "gather/useEachSourcesOwnTrackbackAddress";

    // Gathers the address in the address box at once once the window is shown (`lintwick
    // URL`), as the button does.
    void gatherWhenShown() { gatherWhenShown_ = true; }

signals:
    // Page capture, and with it the browser engine, has just been made.
    void pageCaptureMade();

public slots:
    // The gather command. Raises what fails; the connections run it through the error box.
    void btnGatherClick();
    // Ends every gather command under way at once (Esc): the text area keeps what it
    // held, and no box shows.
    void cancelGathers();

public:
    // The trackback list builder over Memo1's lines, in place.
    void ParseTrackbacks();
    // Replaces Memo1's whole text with the markup (UTF-8), handed over as zero-terminated
    // text: a NUL character ends what the text area receives.
    void showMarkup(const QByteArray& markup);
    // Replaces Memo1's whole text with the lines of the entries' link targets, in page
    // order: the builder's address rule, then pass 2 (gather/EntryLines.h).
    void showTargets(const std::vector<std::string>& targets);
    // The same with the entries' trackback addresses made already: pass 2 alone.
    void showAddresses(const std::vector<std::string>& addresses);
    // How many trackback addresses the last ParseTrackbacks or showTargets left.
    int addressCount() const { return addresses_; }

    // The window's vertical scroll bar, shown only while the window is lower than the
    // address box and the button together (kTopControlsHeight).
    QScrollBar* verticalScrollBar() const;
    // The height of the address box and the button together: a lower window scrolls.
    static constexpr int kTopControlsHeight = 46;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Memo1Lines;
    class SourceCheckProgress;

    // The gather command as the button and the address box run it: announced to
    // assistive tools at its start and its end, followed by the box of the entries the
    // source check dropped.
    void runGatherCommand();
    void showSourceCheckMenu(const QPoint& at);
    // Dispatches the input still waiting before a result is shown (an Esc, for instance);
    // a press of the button meanwhile does nothing.
    void takeWaitingInput();
    void gatherStarts();
    void gatherEnded();
    // Says how the gather ended where the focus is (the address box or the button; the text
    // area describes its result itself).
    void announceWhereFocused(const QString& text);
    std::unique_ptr<capture::PageCapture> makePageCapture();
    void setBusy(bool busy);
    // After a gather: Memo1's first line in view from its start, the caret at the start.
    void showResultStart();

    std::unique_ptr<Ui::TfrmTrackback> ui_;

public:
    // The controls, in the form's order, under the long-standing names the window keeps.
    QPlainTextEdit* const Memo1;
    QPushButton* const btnGather;
    QLineEdit* const editAddress;
    QWebEngineView* const WebBrowser1;

private:
    lintwick::OnDemand<capture::PageCapture> capture_;
    lintwick::AnchoredLayout* layout_ = nullptr;
    gather::EntryReading entryReading_ = gather::EntryReading::Auto;
    bool pingbacks_ = false;
    bool everyCommentPage_ = true;
    QAction* sourceCheck_ = nullptr;
    QAction* endpoints_ = nullptr;
    std::vector<bool*> cancelled_; // of each gather command under way, innermost last
    int refusingPresses_ = 0;      // source checks and looks at the input under way
    // What the last gather's source check dropped, of how many entries.
    std::vector<gather::DroppedEntry> dropped_;
    int droppedOf_ = 0;
    bool pagesCapped_ = false; // the last gather read the most comment pages it may
    // How the gathers under way ended, said once the last of them ends.
    enum class Outcome { None, Lines, Stopped };
    Outcome outcome_ = Outcome::None;
    bool gatherWhenShown_ = false;
    int addresses_ = 0;
    bool busy_ = false;
    bool painted_ = false;
    int gathers_ = 0;           // gather commands under way
    QString descriptionBefore_; // Memo1's accessible description before they began
};
