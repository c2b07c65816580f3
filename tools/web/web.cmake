# The browser build (emcmake): the libraries come from tools/web/deps.sh,
# whose cache folder is passed as TIDY_WEB_DEPS, instead of the system's.
if(NOT TIDY_WEB_DEPS)
  message(FATAL_ERROR "The browser build needs -DTIDY_WEB_DEPS=<folder printed by tools/web/deps.sh>")
endif()

# Smaller code downloads faster; a frame's work is far below its budget.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "" FORCE)
add_link_options($<$<CONFIG:Release>:-Oz>)

# The game catches JSON parse errors, so C++ exceptions stay on: as
# WebAssembly's own exceptions (browsers of 2022 on), which cost nothing
# until one is thrown. The older kind (-fexceptions) sends every call that
# may unwind through a JavaScript trampoline, and made 2 % more code
# (971 KB of wasm as gzip against 950 KB). Link-time optimisation on top
# saved another 0.4 %, not worth its slower builds.
add_compile_options(-fwasm-exceptions)
# This toolchain's libc++ has coroutines only under std::experimental.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

function(tidy_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${TIDY_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TIDY_WEB_DEPS}/include/SDL2;${TIDY_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
tidy_web_library(SDL2::SDL2 SDL2)
tidy_web_library(SDL2_image::SDL2_image SDL2_image webp)
tidy_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
tidy_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TIDY_WEB_DEPS}/include")

# The page: our shell, the game's assets packed beside the wasm, the saved
# progress in IndexedDB, and the few entry points the page calls.
# TIDY_WEB_ASSETS: the folder packed as the game's assets (tools/web/build.sh
# stages a lighter copy of assets/, the part the first download carries);
# its ".stamp" file changes with it.
set(TIDY_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Assets folder packed into the browser build")
function(tidy_web_app target)
  set(web "${CMAKE_SOURCE_DIR}/tools/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--pre-js ${web}/packages.js"
    "SHELL:--preload-file ${TIDY_WEB_ASSETS}@/assets"
    -lidbfs.js
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_tidy_web_dump','_tidy_web_back','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS','IDBFS']"
    "SHELL:--js-library ${web}/library.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/pre.js;${web}/packages.js;${web}/library.js")
  if(EXISTS "${TIDY_WEB_ASSETS}.stamp")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${TIDY_WEB_ASSETS}.stamp")
  endif()
  target_compile_definitions(${target} PRIVATE TIDY_WEB_ASSETS="/assets")
endfunction()
