# Windows: the installed window needs the Qt DLLs and plugins beside it, which windeployqt
# (shipped with Qt) copies. Without windeployqt the install still runs, without them.
set(CPACK_GENERATOR ZIP)

# Qt's imported targets are local to the folder that found Qt, so it is found again here.
find_package(Qt6 QUIET COMPONENTS Core)
if(TARGET Qt6::qmake)
  get_target_property(_renzoku_qmake Qt6::qmake IMPORTED_LOCATION)
  get_filename_component(_renzoku_qt_bin "${_renzoku_qmake}" DIRECTORY)
endif()
find_program(RENZOKU_WINDEPLOYQT windeployqt HINTS "${_renzoku_qt_bin}")

if(TARGET renzoku AND RENZOKU_WINDEPLOYQT)
  install(CODE "
    execute_process(
      COMMAND \"${RENZOKU_WINDEPLOYQT}\" --no-translations
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:renzoku>\"
      COMMAND_ERROR_IS_FATAL ANY)
  ")
endif()
