// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowengine/WindowPageEngine.h"

#include "capture/PageCapture.h"
#include "windowengine/SoftwareEngine.h"
#include "windowengine/WindowGatherRun.h"

#include <QWebEngineView>

#include <memory>
#include <utility>

namespace windowengine {
namespace {

class WindowPageEngine final : public lintwick::WindowEngine {
public:
    explicit WindowPageEngine(QWidget* placeholder)
        // How the engine draws is settled before its view exists.
        : view_((useSoftwareEngine(), new QWebEngineView(placeholder))), capture_(view_) {
        view_->setObjectName(QStringLiteral("browserView"));
        view_->setFocusPolicy(Qt::NoFocus);
        // The placeholder keeps its place and size (the window's layout holds it there).
        view_->setGeometry(placeholder->rect());
    }
    // The capture goes first, then the view it loads pages in.
    ~WindowPageEngine() override = default;

    QWidget* view() const override { return view_; }
    capture::PageCapture& pageCapture() override { return capture_; }
    std::unique_ptr<lintwick::GatherRun> makeGather(gather::Request request,
                                                    lintwick::GatherRunEvents events) override {
        return std::make_unique<WindowGatherRun>(capture_, std::move(request), std::move(events));
    }

private:
    QWebEngineView* view_; // a child of the placeholder
    capture::PageCapture capture_;
};

} // namespace

lintwick::WindowEngine* makeWindowEngine(QWidget* placeholder) {
    return new WindowPageEngine(placeholder);
}

} // namespace windowengine
