# What a program using the engine sees of it: its public headers.
#
# 1. They name no JSON library: a program sees data views (tidy/data.h),
#    never the documents behind them.
# 2. The Engine class (tidy/engine.h) keeps no data of its own but the one
#    pointer to its state: what the engine keeps lives in EngineState
#    (src/platform/src/engine_state.h), so a change to the engine's
#    bookkeeping rebuilds no program. No field, private or public, may come
#    back into the class. (This reads the header as text and knows the usual
#    shapes of a field; engine.cpp's static_assert on the class's size is the
#    guard that no shape escapes.)
# 3. The game reaches the engine through those headers alone: no source
#    under src/ outside the engine includes the JSON library, the engine's
#    internal headers, or the private headers beside its sources
#    (engine_state.h and the like). Tests, benches and fuzzers may.
#
# ENGINE_HEADER (optional) checks another file in place of tidy/engine.h, so
# that a test can show the check catching a header that keeps data.
if(NOT ENGINE_HEADER)
  set(ENGINE_HEADER "${SOURCE_DIR}/src/platform/include/tidy/engine.h")
endif()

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

# The lines of one class's body, comments dropped; a semicolon is written
# @SEMI@ so that each line stays one list element.
function(class_lines file opening out)
  file(READ "${file}" text)
  string(FIND "${text}" "${opening}" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${file}: no \"${opening}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(FIND "${text}" "\n};" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line declaring fields ends in their names, each perhaps with a starting
# value; a function's declaration ends in ")" or a qualifier instead.
set(field_end "[ *&>]([A-Za-z_][A-Za-z0-9_]*(, [A-Za-z_][A-Za-z0-9_]*)*)[ \t]*(\\{[^}]*\\}|= [^=)]*)?@SEMI@[ \t]*$")
set(not_fields "^(const|override|final|delete|default|0)$")

class_lines("${ENGINE_HEADER}" "class Engine {" engine_lines)
set(kept "")
set(in_private FALSE)
set(private_lines "")
foreach(line IN LISTS engine_lines)
  string(STRIP "${line}" bare)
  if(bare MATCHES "^(public|protected):$")
    set(in_private FALSE)
  elseif(bare STREQUAL "private:")
    set(in_private TRUE)
  elseif(in_private AND NOT bare STREQUAL "")
    list(APPEND private_lines "${bare}")
  endif()
  if(NOT bare MATCHES "^(return|using|friend) " AND line MATCHES "${field_end}")
    string(REPLACE ", " ";" names "${CMAKE_MATCH_1}")
    foreach(name ${names})
      if(name MATCHES "${not_fields}")
        continue()
      endif()
      if(NOT name STREQUAL "state_")
        list(APPEND kept "${name}")
      endif()
    endforeach()
  endif()
endforeach()
if(kept)
  message(FATAL_ERROR "${ENGINE_HEADER}: the Engine class declares fields or types of its own: ${kept}; they belong in EngineState")
endif()
set(expected "friend struct EngineState@SEMI@" "std::unique_ptr<EngineState> state_@SEMI@")
if(NOT private_lines STREQUAL expected)
  string(REPLACE "@SEMI@" "\;" private_lines "${private_lines}")
  message(FATAL_ERROR "${ENGINE_HEADER}: the Engine class's private part holds more than its state pointer: ${private_lines}")
endif()

# The private headers beside the engine's sources, by name, those in its
# sub-folders too (ads/runtime.h).
file(GLOB_RECURSE private_headers RELATIVE "${SOURCE_DIR}/src/platform/src" "${SOURCE_DIR}/src/platform/src/*.h")
string(REPLACE "." "\\." private_headers "${private_headers}")
string(REPLACE ";" "|" private_headers "${private_headers}")
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.hpp" "${SOURCE_DIR}/src/*.cpp")
list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/src/platform/")
refuse_lines("game sources that include the JSON library or the engine's internals"
             "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(nlohmann/|internal/|platform/src/|(${private_headers})[>\"])" ${sources})
