#include "engine/platform/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

void (*readyCallback)(bool) = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lumivale_storage_mounted(int kept) {
    if (void (*ready)(bool) = readyCallback) {
        readyCallback = nullptr;
        ready(kept != 0);
    }
}

// The writes are coalesced: while one write-back runs, later changes wait for the next one,
// which starts as soon as it ends. A write-back runs across several of the browser's turns,
// so a file of the folder can be renamed away under it: that is the game's own file system
// moving on (an error of Emscripten's file system), and the write-back runs again. Only
// IndexedDB's own errors (refused, quota) are the browser refusing, which the page's
// onStorageRefused hears once. The folder's changes are watched once the kept data is in,
// so reading it in writes nothing back.
// clang-format off
EM_JS(void, lumivale_mount_storage, (const char* folderText), {
    var folder = UTF8ToString(folderText);
    var storage = Module.lumivaleStorage = {refused: false, busy: false, again: false};
    var refuse = function(why) {
        if (storage.refused) return;
        storage.refused = true;
        console.warn("lumivale: the browser keeps no data for this page: " + why);
        if (Module.onStorageRefused) Module.onStorageRefused();
    };
    var writeBack = function() {
        if (storage.refused) return;
        if (storage.busy) { storage.again = true; return; }
        storage.busy = true;
        FS.syncfs(false, function(error) {
            storage.busy = false;
            if (error && !(error instanceof FS.ErrnoError)) { refuse(error); return; }
            if (error || storage.again) { storage.again = false; writeBack(); }
        });
    };
    storage.writeBack = writeBack;
    var inFolder = function(path) {
        path = String(path);
        return path === folder || path.indexOf(folder + "/") === 0;
    };
    var watch = function() {
        var rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, close = FS.close;
        FS.rename = function(from, to) { rename(from, to); if (inFolder(from) || inFolder(to)) writeBack(); };
        FS.unlink = function(path) { unlink(path); if (inFolder(path)) writeBack(); };
        FS.rmdir = function(path) { rmdir(path); if (inFolder(path)) writeBack(); };
        FS.close = function(stream) {
            var wrote = stream.path && inFolder(stream.path) && (stream.flags & 3) !== 0;
            close(stream);
            if (wrote) writeBack();
        };
    };
    try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        refuse(error);
        _lumivale_storage_mounted(0);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) refuse(error);
        watch();
        _lumivale_storage_mounted(error ? 0 : 1);
    });
});

EM_JS(int, lumivale_storage_refused, (), {
    return Module.lumivaleStorage && Module.lumivaleStorage.refused ? 1 : 0;
});
// clang-format on

namespace engine {

void MountBrowserStorage(const char* folder, void (*ready)(bool kept)) {
    readyCallback = ready;
    lumivale_mount_storage(folder);
}

bool BrowserStorageRefused() {
    return lumivale_storage_refused() != 0;
}

}  // namespace engine

#else

namespace engine {

void MountBrowserStorage(const char*, void (*ready)(bool kept)) {
    ready(true);
}

bool BrowserStorageRefused() {
    return false;
}

}  // namespace engine

#endif
