#pragma once

namespace engine {

// In a browser the data folder lives in memory and is kept in the browser's IndexedDB
// (Emscripten's IDBFS): what the browser kept is read in before the game starts, and every
// file written, renamed or removed under the folder is written back to IndexedDB at once,
// as the desktop's rename is. A browser that refuses its storage (private mode, a full
// quota) leaves the folder in memory: play goes on, nothing lasts past the visit, and the
// page is told once. Outside a browser these do nothing.

// Mounts `folder` and reads the kept data in; `ready(kept)` is called once that is done
// (kept false when the browser refused). The folder must not be in use before then.
void MountBrowserStorage(const char* folder, void (*ready)(bool kept));

// True once the browser refused to keep the data (at the mount or at a later write).
bool BrowserStorageRefused();

}  // namespace engine
