# GoogleTest for the Windows cross build: Debian ships its sources for building for any
# target (package googletest); its prebuilt libraries are for Linux only. GoogleTest's
# own build defines the GTest:: targets.
if(NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    # GoogleTest's own code is not held to this project's warning options.
    set_target_properties(${library} PROPERTIES COMPILE_OPTIONS "")
  endforeach()
endif()
set(GTest_FOUND TRUE)
