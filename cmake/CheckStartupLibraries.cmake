# Run as a test: cmake -DPROGRAM=<the game program> -P CheckStartupLibraries.cmake
# Every shared library the program needs, and everything those need in turn, is loaded and
# relocated at each start. The game reads only PNG and SVG pictures, so the other image codecs
# must not come back (calling one of SDL2_image's generic loaders would bring them all); SQLite,
# SDL2_ttf and cairo are linked from their archives, and cairo's X11 surfaces stay out. SDL2 is
# the build of scripts/build-sdl2, which opens its window and sound back-ends (X11, Wayland, DRM,
# PulseAudio) only when it starts them, and libdbus is opened with the first notification.
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${PROGRAM}
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR missing)
set(problems "")
foreach(library IN LISTS libraries)
    get_filename_component(name ${library} NAME)
    if(name MATCHES "^lib(SDL2_image|tiff|jpeg|webp|jxl|avif|sqlite3|SDL2_ttf|cairo|xcb-shm|xcb-render|SDL2-2|X11|wayland-|pulse|drm|gbm|decor-|dbus-|systemd)[-.]")
        string(APPEND problems "${name} is loaded at every start\n")
    endif()
endforeach()
if(missing)
    string(APPEND problems "not found: ${missing}\n")
endif()
if(problems)
    message(FATAL_ERROR "Start-up libraries:\n${problems}")
endif()
list(LENGTH libraries count)
message(STATUS "${count} shared libraries at start")
