# The web build (emcmake, see scripts/web.sh): SDL2, SDL2_image, SDL2_ttf,
# FreeType, libpng and zlib come from TAVREL_WEB_DEPS, built there from
# Debian's sources, and the game becomes tavrel.js, tavrel.wasm and
# tavrel.data for the page in web/.
set(TAVREL_WEB_DEPS "" CACHE PATH "Install prefix of the libraries built for the web")
if(NOT EXISTS "${TAVREL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 for the web in TAVREL_WEB_DEPS ('${TAVREL_WEB_DEPS}'): "
                      "build the web version with scripts/web.sh")
endif()

# Static libraries with their own dependencies after them, under the name the
# native build's pkg-config target has, so the rest of the build is the same.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${TAVREL_WEB_DEPS}/include/SDL2")
foreach(library SDL2_ttf SDL2_image freetype SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE "${TAVREL_WEB_DEPS}/lib/lib${library}.a")
endforeach()
add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG INTERFACE "${TAVREL_WEB_DEPS}/include")
target_link_libraries(PkgConfig::PNG INTERFACE "${TAVREL_WEB_DEPS}/lib/libpng16.a")
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE "${TAVREL_WEB_DEPS}/include")
target_link_libraries(ZLIB::ZLIB INTERFACE "${TAVREL_WEB_DEPS}/lib/libz.a")
# No threads on the page (they would need cross-origin isolation from the
# server): the pictures are checked as they load instead.
add_library(Threads::Threads INTERFACE IMPORTED)

# Emscripten's own system headers hold SDL 1's SDL.h: SDL2's must come first,
# as a plain -I rather than a system folder searched after them.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

# The game throws and catches its fatal errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The game waits as it does on the desktop (the frame loop, the seed entry),
# and Asyncify turns those waits into returns to the browser. What may pause is
# what Asyncify's whole-program analysis finds can be on the stack during a
# wait, through direct and indirect calls alike and through the JavaScript
# that exceptions pass (invoke_*): no list of names decides it, so a new frame
# driver, a rename or a wait through a std::function stays covered.
# web/check_waits.py checks the built wasm, named by its symbol map.
function(tavrel_web_waits target)
  target_link_options(${target} PRIVATE -sASYNCIFY "-sASYNCIFY_IMPORTS=['invoke_*']"
    --emit-symbol-map)
endfunction()

# The page's files: the game's script, wasm and data beside index.html.
function(tavrel_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  tavrel_web_waits(${target})
  target_link_options(${target} PRIVATE
    # The whole program optimised for size, on the small allocator: making
    # every function that can wait able to pause costs bytes, won back here.
    -Oz
    -sMALLOC=emmalloc
    -sALLOW_MEMORY_GROWTH=1
    # The page's buttons press keys through tavrel_press_key (SDL back end),
    # with the key's name in memory of its own.
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['allocateUTF8']"
    # The player's data folder, kept in the browser's IndexedDB.
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/data_folder.js"
    -lidbfs.js
    -sENVIRONMENT=web
    # The pictures, the key map and the font, where the game looks for them
    # in its working folder (/).
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/data/icons"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config/keymap.txt@/config/keymap.txt"
    "SHELL:--preload-file ${font}@/data/fonts/DejaVuSansMono.ttf")
  file(GLOB_RECURSE data CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/*.png")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${data} "${PROJECT_SOURCE_DIR}/config/keymap.txt" "${PROJECT_SOURCE_DIR}/web/data_folder.js")
endfunction()
