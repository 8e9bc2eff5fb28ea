/*
 * Loads the desktop's notification library on the first call, keeps the outcome in one static
 * record for the rest of the run, and sends notifications through the function pointers held
 * there. A failed load is remembered with its reason, so later calls return false at once without
 * trying the library again.
 */
#include "platform/desktop_notify.h"

#include <dlfcn.h>

namespace engine {
namespace {

// The few libnotify entry points the game calls, looked up at run time so that a machine
// without the library still runs the game.
using InitFn = int (*)(const char*);
using NewFn = void* (*)(const char*, const char*, const char*);
using ShowFn = int (*)(void*, void**);
using UnrefFn = void (*)(void*);

struct Notify {
    bool tried = false;
    bool ready = false;
    std::string why;
    NewFn make = nullptr;
    ShowFn show = nullptr;
    UnrefFn unref = nullptr;
};

Notify& Lib() {
    static Notify n;
    if (n.tried) return n;
    n.tried = true;
    void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        n.why = "no libnotify on this machine";
        return n;
    }
    auto init = reinterpret_cast<InitFn>(dlsym(lib, "notify_init"));
    n.make = reinterpret_cast<NewFn>(dlsym(lib, "notify_notification_new"));
    n.show = reinterpret_cast<ShowFn>(dlsym(lib, "notify_notification_show"));
    // This symbol belongs to GObject, not libnotify itself; dlsym on a handle also searches the
    // libraries that one depends on.
    n.unref = reinterpret_cast<UnrefFn>(dlsym(lib, "g_object_unref"));
    if (!init || !n.make || !n.show || !n.unref) {
        n.why = "libnotify lacks what the game calls";
        return n;
    }
    if (!init("Tormalin")) {
        n.why = "libnotify did not start";
        return n;
    }
    n.ready = true;
    return n;
}

}  // namespace

bool ShowDesktopNotification(const std::string& title, const std::string& body, std::string& whyNot) {
    Notify& n = Lib();
    if (!n.ready) {
        whyNot = n.why;
        return false;
    }
    void* note = n.make(title.c_str(), body.c_str(), nullptr);
    if (!note) {
        whyNot = "libnotify made no notification";
        return false;
    }
    // The null second argument asks for no error object, so there is none to free.
    const bool shown = n.show(note, nullptr) != 0;
    // The new notification carries a reference owned by this function, dropped whether or not it
    // was shown.
    n.unref(note);
    if (!shown) whyNot = "no notification service answered";
    return shown;
}

}  // namespace engine
