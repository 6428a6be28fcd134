# The Windows build (scripts/windows.sh, with windows/toolchain.cmake): SDL2,
# SDL2_image and SDL2_ttf from their own CMake package files in
# TAVREL_WINDOWS_DEPS, under the name the native build's pkg-config target has,
# so the rest of the build is the same. SDL's pkg-config file for MinGW would
# rename main and make every program a GUI program; only the game is one.
if(NOT TAVREL_WINDOWS_DEPS OR NOT EXISTS "${TAVREL_WINDOWS_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 for Windows in TAVREL_WINDOWS_DEPS ('${TAVREL_WINDOWS_DEPS}'): "
                      "build the Windows version with scripts/windows.sh")
endif()
enable_language(RC)
# GCC 12's MinGW build sees through libstdc++'s inlined strings and vectors
# less well than the native one: it warns of overlapping copies in
# "text" + std::string and of uninitialised vectors in static tables of the
# tests, neither of which can happen (GCC bugs 105329 and 105562).
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static
  SDL2_image::SDL2_image-static SDL2::SDL2-static)
# The programs keep their own main().
target_compile_definitions(PkgConfig::SDL2 INTERFACE SDL_MAIN_HANDLED)
# The game's includes name SDL's headers without the SDL2/ folder, as pkg-config's do.
target_include_directories(PkgConfig::SDL2 INTERFACE "${TAVREL_WINDOWS_DEPS}/include/SDL2")

# libpng (built beside SDL) and zlib (Debian's MinGW package), static, for the
# game's own check of its pictures; threads from winpthread.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)
add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PNG INTERFACE PNG::PNG)

# The tests list and run their cases through wine (scripts/windows.sh test
# sets the emulator), when ctest runs rather than while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The game as a GUI program (no console window) with its icon and its
# manifest: DPI aware, and the UTF-8 code page so that the narrow Win32 calls
# take the paths of a player whose name or folder is not ASCII.
function(tavrel_windows_program target)
  find_program(ICOTOOL icotool REQUIRED)
  file(GLOB icons "${PROJECT_SOURCE_DIR}/data/icons/tavrel_*.png")
  # Each size as the PNG it is, which Windows takes since Vista: a fraction
  # of the bitmaps' size.
  list(TRANSFORM icons PREPEND "--raw=" OUTPUT_VARIABLE raw_icons)
  set(icon "${CMAKE_CURRENT_BINARY_DIR}/tavrel.ico")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${ICOTOOL} --create --output=${icon} ${raw_icons}
    DEPENDS ${icons}
    VERBATIM)
  set(TAVREL_ICON "${icon}")
  set(TAVREL_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/tavrel.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/windows/tavrel.manifest.in" "${TAVREL_MANIFEST}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/windows/tavrel.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/tavrel.rc" @ONLY)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/tavrel.rc")
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/tavrel.rc" PROPERTIES
    OBJECT_DEPENDS "${icon};${TAVREL_MANIFEST}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()
