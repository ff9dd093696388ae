// The program's identity: name, version and icon, set on the application at start-up.
// The application title, the caption of every error box, is kApplicationTitle in
// app/UserMessages.h. The window's own caption stays "frmTrackback": no display name is
// set, so Qt appends nothing to window titles.
#pragma once

#include <QIcon>

class QApplication;

namespace lintwick {

inline constexpr char kVersion[] = "0.1.0.0";
// The program's name: its executable and its icon are called so.
inline constexpr char kProgramName[] = "lintwick";
// The desktop entry's name (without ".desktop"), also the AppStream component id.
inline constexpr char kDesktopId[] = "org.marrowfen.lintwick";

// The application icon with its 16, 32 and 64 pixel images.
QIcon applicationIcon();

// Sets the application's name, version, desktop entry and icon.
void setIdentity(QApplication& app);

} // namespace lintwick
