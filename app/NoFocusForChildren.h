// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a widget's children out of the focus chain, those added later too: the browser
// engine puts widgets of its own into its view (one per page it renders), and those would
// take the focus by Tab otherwise.
//
//   WebBrowser1->installEventFilter(new lintwick::NoFocusForChildren(WebBrowser1));
#pragma once

#include <QObject>

namespace lintwick {

class NoFocusForChildren : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lintwick
