# kissfft (BSD-3) for the listening's spectra: Debian's libkissfft-dev ships the C++
# template header kissfft.hh, which needs no compiled library. It lives in /usr/include,
# which must never reach a MinGW compiler: the target offers a folder that holds a link to
# the kissfft header folder alone, for Linux and Windows builds alike.
find_path(KISSFFT_HEADER_DIR kissfft.hh
  PATHS /usr/include/kissfft
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KISSFFT_HEADER_DIR)
  message(FATAL_ERROR "kissfft.hh not found: install libkissfft-dev (scripts/install-deps)")
endif()
set(kissfft_include_dir ${CMAKE_BINARY_DIR}/kissfft-include)
file(MAKE_DIRECTORY ${kissfft_include_dir})
file(CREATE_LINK ${KISSFFT_HEADER_DIR} ${kissfft_include_dir}/kissfft SYMBOLIC)
add_library(renzoku_kissfft INTERFACE)
# A system folder: the template's own code is not held to the project's warnings.
target_include_directories(renzoku_kissfft SYSTEM INTERFACE ${kissfft_include_dir})
