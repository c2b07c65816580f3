# The engine's public headers name no JSON library: a program using the
# engine sees data views (tidy/data.h), never the documents behind them.
# And the game reaches the engine through those headers alone: no source
# under src/ outside the engine includes the JSON library or the engine's
# internal headers (tests, benches and fuzzers may).

# Fails with `what` and the offending lines when any of `files` has a line
# matching `regex`.
function(refuse_lines what regex)
  set(found "")
  foreach(file ${ARGN})
    file(STRINGS "${file}" lines REGEX "${regex}")
    if(lines)
      list(APPEND found "${file}: ${lines}")
    endif()
  endforeach()
  if(found)
    message(FATAL_ERROR "${what}: ${found}")
  endif()
endfunction()

file(GLOB_RECURSE headers "${SOURCE_DIR}/src/platform/include/*.h")
refuse_lines("public headers that name the JSON library" "nlohmann" ${headers})

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp")
list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/src/platform/")
refuse_lines("game sources that include the JSON library or the engine's internals"
             "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(nlohmann/|internal/)" ${sources})
