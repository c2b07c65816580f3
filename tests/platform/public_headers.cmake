# The engine's public headers name no JSON library: a program using the
# engine sees data views (tidy/data.h), never the documents behind them.
file(GLOB_RECURSE headers "${SOURCE_DIR}/src/platform/include/*.h")
set(found "")
foreach(header ${headers})
  file(STRINGS "${header}" lines REGEX "nlohmann")
  if(lines)
    list(APPEND found "${header}")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "public headers that name the JSON library: ${found}")
endif()
