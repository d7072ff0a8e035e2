# Project-wide compile settings and the helper that turns a source folder into a library.

add_compile_options(-Wall -Wextra)
# GCC 12 reports string concatenations at -O2 and above as overlapping copies
# (-Wrestrict inside libstdc++'s char_traits); the report is a known false positive
# of that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

if(ORBQUIZ_SANITIZE)
  add_compile_options(-fsanitize=${ORBQUIZ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORBQUIZ_SANITIZE})
endif()
# Every library carries the fuzzer's coverage counters; only the fuzz programs link the
# fuzzer itself.
if(ORBQUIZ_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

# orbquiz_library(<target> [DIRS <folder>...] [DEPS <target>...])
# Builds every .cpp of the given folders (the current one when none is named) into one
# library, static unless ORBQUIZ_LIBRARY_TYPE says otherwise. A folder without sources yet
# becomes an interface library, so the dependency graph stays in place while the
# subsystem fills.
function(orbquiz_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT ORBQUIZ_LIBRARY_TYPE)
    set(ORBQUIZ_LIBRARY_TYPE STATIC)
  endif()
  if(sources)
    add_library(${target} ${ORBQUIZ_LIBRARY_TYPE} ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
