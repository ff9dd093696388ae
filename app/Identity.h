// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's identity: name, version and icon, set on the application at start-up.
// The name and the version (generated from the build's project version) are shared with
// lintwick-gather in texts/ProgramNames.h; the application title, the caption of every
// error box, is kApplicationTitle in texts/UserMessages.h. The window's own caption stays
// "frmTrackback": no display name is set, so Qt appends nothing to window titles.
#pragma once

#include "texts/ProgramNames.h"
#include "texts/UserMessages.h"

#include <QIcon>

class QApplication;

namespace lintwick {

// The maker's name, under which the user's settings are kept.
inline constexpr char kOrganizationName[] = "Marrowfen";
// The desktop entry's name (without ".desktop"), also the AppStream component id.
inline constexpr char kDesktopId[] = "org.marrowfen.lintwick";

// The application icon with its 16, 32 and 64 pixel images.
QIcon applicationIcon();

// Sets the application's maker, name, version, desktop entry and icon.
void setIdentity(QApplication& app);

} // namespace lintwick
