# Run as a test: cmake -DROOT=<source dir> -P CheckIncludes.cmake
# The compiler keeps each engine module to the modules it links, but the game's targets have all
# of src/ on their include path, so they could reach a module's internal headers by a longer
# path. This check closes that gap: every "platform/..." include names a public header, as
# platform/<module>/<Header>.h, and nothing outside a module includes from its src/ folder.
file(GLOB_RECURSE files
    ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/apps/*.h ${ROOT}/apps/*.cpp
    ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
    ${ROOT}/fuzz/*.cpp)
set(problems "")
foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(NOT header MATCHES "^platform/([a-z]+)/([A-Za-z0-9_]+\\.h)$")
            string(APPEND problems "${file}: ${header} is not platform/<module>/<Header>.h\n")
            continue()
        endif()
        if(NOT EXISTS ${ROOT}/src/platform/${CMAKE_MATCH_1}/include/${header})
            if(NOT EXISTS ${ROOT}/tests/${header})
                string(APPEND problems "${file}: ${header} is no public header of a module\n")
            endif()
        endif()
    endforeach()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/src/")
    foreach(line IN LISTS lines)
        string(APPEND problems "${file}: ${line} reaches into a module's internal folder\n")
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "Include rules broken:\n${problems}")
endif()
list(LENGTH files count)
message(STATUS "Include rules hold in ${count} files")
