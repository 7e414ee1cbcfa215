/*
 * Opens libdbus at run time and fills a table of function pointers, so callers reach the library
 * through the LibDBus that LoadLibDBus returns, or get null and a reason.
 */
#include "LibDBus.h"

#include <dlfcn.h>

namespace crashlab {
namespace {

constexpr const char* kLibrary = "libdbus-1.so.3";

struct Loaded {
    LibDBus functions;
    std::string failure;
};

Loaded Load() {
    Loaded loaded;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.failure =
            std::string("cannot open ") + kLibrary + (why ? ": " + std::string(why) : "");
        return loaded;
    }
// Every name is looked up even after one has failed, but the failure text keeps only the first
// missing one.
#define CRASHLAB_DBUS_RESOLVE(name)                                                     \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!loaded.functions.name && loaded.failure.empty())                               \
        loaded.failure = std::string(kLibrary) + " has no " #name;
    CRASHLAB_DBUS_FUNCTIONS(CRASHLAB_DBUS_RESOLVE)
#undef CRASHLAB_DBUS_RESOLVE
    // The library stays open: the bus connection and its messages live in it.
    return loaded;
}

}  // namespace

const LibDBus* LoadLibDBus(std::string* reason) {
    // A function-local static is initialised once, even with several threads calling, so a failed
    // load is remembered, not retried.
    static const Loaded loaded = Load();
    if (!loaded.failure.empty()) {
        *reason = loaded.failure;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace crashlab
