#pragma once
// Links and the clipboard on the desktop, through SDL: web links open in the system's
// browser; a store link ("market://") has no store to go to here, so it is logged and the
// player is told by a toast. The share link goes to the system clipboard.
#include <string>

namespace engine {
class World;
}

// Makes the system's browser the app's link opener (Application::OpenURL), toasting store
// links in `world`'s overlay. Call once the window exists.
void InstallDesktopLinks(engine::World& world);
void RemoveDesktopLinks();
// Puts `text` on the system clipboard; false without a video system or on failure.
bool CopyToSystemClipboard(const std::string& text);
