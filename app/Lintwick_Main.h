// The main window frmTrackback: an address box, the gather button, the text area that
// holds first the page markup and then the trackback chunks, and the 1 x 1 browser that
// loads the page. Its layout comes from Lintwick_Main.ui.
//
//   lintwick::Application app(argc, argv);
//   TfrmTrackback frmTrackback;
//   frmTrackback.show();
//   app.exec();
//
// The gather command (btnGatherClick, run by the button and by Enter in the address box):
// load the typed address (a failure here reaches the error box with its own message;
// the text area stays as it was), end silently without a document, then under one guard
// serialize the document, replace the whole text area with the markup and run
// ParseTrackbacks; any failure there becomes kGatherFailedMessage.
// While a page loads the window keeps handling input (a second press runs a nested
// command) and shows the busy cursor. Closing the window cancels every pending load: those
// commands end without touching the text area or showing a box, and the program can end.
#pragma once

#include <QWidget>

#include <memory>

class QByteArray;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWebEngineView;

namespace Ui {
class TfrmTrackback;
}
namespace capture {
class PageCapture;
}

class TfrmTrackback : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTrackback(QWidget* parent = nullptr);
    ~TfrmTrackback() override;

    // Page capture behind the gather command (tests adjust its time bound).
    capture::PageCapture& pageCapture() { return *capture_; }

public slots:
    // The gather command. Raises what fails; the connections run it through the error box.
    void btnGatherClick();

public:
    // The trackback list builder over Memo1's lines, in place.
    void ParseTrackbacks();
    // Replaces Memo1's whole text with the markup (UTF-8), handed over as zero-terminated
    // text: a NUL character ends what the text area receives.
    void showMarkup(const QByteArray& markup);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setBusy(bool busy);

    std::unique_ptr<Ui::TfrmTrackback> ui_;

public:
    // The controls, in the form's order.
    QPlainTextEdit* const Memo1;
    QPushButton* const btnGather;
    QLineEdit* const editAddress;
    QWebEngineView* const WebBrowser1;

private:
    std::unique_ptr<capture::PageCapture> capture_;
    QSize designSize_;
    QRect designAddress_, designButton_, designMemo_;
    bool busy_ = false;
};
