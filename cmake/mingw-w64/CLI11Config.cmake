# CLI11 for the Windows cross build. Debian's CLI11 is header-only, but its package
# points at /usr/include, which must not reach a MinGW compiler: the headers are offered
# through a folder that holds them alone.
if(NOT TARGET CLI11::CLI11)
  set(include_dir ${CMAKE_BINARY_DIR}/cli11-include)
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK /usr/include/CLI ${include_dir}/CLI SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endif()
set(CLI11_FOUND TRUE)
