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
// A press of the button (or Return in the address box) starts a gather (gather::GatherJob)
// and returns; the window follows it by its signals, and gatherEnded() says it is over. A
// press while the page loads starts over with the address then in the box; a press while
// the page is read or its sources are checked beeps and does nothing. Esc, or closing the
// window (also with Ctrl+Q or Ctrl+W), cancels the gather at once, in every phase. The text
// area's context menu turns the source check on and off (sourceCheckAction()), and the use
// of each source's own trackback address (endpointsAction()).
//
// The browser engine (app/WindowEngine.h) is made once the window has been painted, or at
// the first gather if that comes first: its hidden view stands in WebBrowser1's place.
#pragma once

#include "app/OnDemand.h"
#include "app/WindowEngine.h"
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

    // Page capture behind the gather command (tests adjust its time bound), made with the
    // engine on the first call unless the window made it after its first paint. Raises
    // when the engine cannot be had.
    capture::PageCapture& pageCapture();
    // True from the press that starts a gather until gatherEnded() (a start over included).
    bool isGathering() const { return job_ != nullptr; }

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
    // Page capture, and with it the browser engine, has just been made (its view is
    // WebBrowser1's one child).
    void pageCaptureMade();
    // A gather has ended, however it ended (its result shown, its box closed, stopped),
    // and the window is idle again.
    void gatherEnded();

public slots:
    // The gather command: starts a gather of the address in the address box and returns
    // (or starts over, or beeps, as above). Raises what fails to start; the connections
    // run it through the error box.
    void btnGatherClick();
    // Ends the gather under way at once (Esc): the text area keeps what it held, and no
    // box shows.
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
    void showSourceCheckMenu(const QPoint& at);
    // A job for the address in the box now, started; its signals lead to the ends below.
    void startJob();
    // How the job ended: the result in the text area, then its boxes; the error box; or,
    // stopped, nothing (or the next job, when a press started over).
    void jobFinished(const gather::Result& result);
    void jobFailed(const QString& message);
    void jobStopped();
    // The ended job, deleted once its signal has returned.
    void letGoOfTheJob();
    // Shown to assistive tools and the user at a gather's start and its end.
    void showGatherStarts();
    void showGatherEnds();
    // The result's lines into Memo1, as the gather made them: the classic markup and the
    // builder over it, or pass 2 over the entries' link targets or addresses.
    void showResult(const gather::LinesContent& content);
    // Says how the gather ended where the focus is (the address box or the button; the text
    // area describes its result itself).
    void announceWhereFocused(const QString& text);
    std::unique_ptr<lintwick::WindowEngine> makeEngine();
    void setBusy(bool busy);
    // After a gather: Memo1's first line in view from its start, the caret at the start.
    void showResultStart();

    std::unique_ptr<Ui::TfrmTrackback> ui_;

public:
    // The controls, in the form's order, under the long-standing names the window keeps.
    QPlainTextEdit* const Memo1;
    QPushButton* const btnGather;
    QLineEdit* const editAddress;
    // The place of the engine's hidden view, which is made in it.
    QWidget* const WebBrowser1;

private:
    lintwick::OnDemand<lintwick::WindowEngine> engine_;
    lintwick::AnchoredLayout* layout_ = nullptr;
    gather::EntryReading entryReading_ = gather::EntryReading::Auto;
    bool pingbacks_ = false;
    bool everyCommentPage_ = true;
    QAction* sourceCheck_ = nullptr;
    QAction* endpoints_ = nullptr;
    std::unique_ptr<lintwick::GatherRun> job_; // the gather under way
    bool cancelling_ = false;                  // the job was cancelled; its stopped() is to come
    bool startOver_ = false;                   // a new job follows once the cancelled one stopped
    bool checksLinksBack_ = false; // the job's source check keeps sources that link back
    // How the gather ended, said as it ends.
    enum class Outcome { None, Lines, Stopped };
    Outcome outcome_ = Outcome::None;
    bool gatherWhenShown_ = false;
    int addresses_ = 0;
    bool busy_ = false;
    bool painted_ = false;
    QString descriptionBefore_; // Memo1's accessible description before the gather began
};
