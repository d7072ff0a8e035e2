# Third-party libraries, all from the distribution's packages (scripts/install-deps.sh).

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)

# TinyXML 2.6 ships neither a CMake nor a pkg-config file.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(tinyxml::tinyxml UNKNOWN IMPORTED)
set_target_properties(tinyxml::tinyxml PROPERTIES
  IMPORTED_LOCATION ${TINYXML_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TINYXML_INCLUDE_DIR})

if(ORBQUIZ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORBQUIZ_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
