// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: each control keeps its distances to the edges it is anchored at, as
// the window's design (its .ui) placed it; a window lower than its top controls scrolls,
// with a vertical bar of its own at the right edge.
//
//   auto* layout = new lintwick::AnchoredLayout(window, kTopControlsHeight);
//   layout->anchor(editAddress, lintwick::AnchoredLayout::Stretch::Sideways);
//   layout->anchor(Memo1, lintwick::AnchoredLayout::Stretch::BothWays);
//   layout->anchor(WebBrowser1, lintwick::AnchoredLayout::Stretch::None);
//
// It watches the window's resizes and its wheel (over the controls that take none, the
// wheel scrolls the window), and the focus: the control that takes it is scrolled into view.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QScrollBar;
class QWidget;

namespace lintwick {

class AnchoredLayout : public QObject {
public:
    enum class Stretch {
        None,     // keeps its place and size, whatever the size and the scrolling
        Sideways, // its right edge follows the window's
        BothWays, // its right and bottom edges follow the window's
    };

    // The window's size now is the design's; a window lower than topControlsHeight scrolls.
    AnchoredLayout(QWidget* window, int topControlsHeight);

    // Anchors a child of the window at its place now.
    void anchor(QWidget* control, Stretch stretch);

    // The window's vertical scroll bar, shown only while the window scrolls.
    QScrollBar* scrollBar() const { return scrollBar_; }

    // Places the controls for the window's size and the scroll bar's value.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        QRect design;
        Stretch stretch;
    };
    // Scrolls the window so that control is in view.
    void scrollIntoView(QWidget* control);

    QWidget* window_;
    int topControlsHeight_;
    QSize designSize_;
    QScrollBar* scrollBar_;
    std::vector<Anchored> anchored_;
};

} // namespace lintwick
