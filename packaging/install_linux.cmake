# The Debian layout: programs in bin, the table and the example bank in share/renzoku, and
# the papers a Debian package carries (copyright, changelog, manual pages, lintian's notes).
include(GNUInstallDirs)

install(TARGETS renzoku-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET renzoku)
  install(TARGETS renzoku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES renzoku.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES renzoku-32.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
          RENAME renzoku.png)
  install(FILES renzoku.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The table to copy next to a bank's oto.ini, and a small bank to try it on.
install(FILES ${PROJECT_SOURCE_DIR}/tables/tableroma.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/renzoku)
install(FILES ${PROJECT_SOURCE_DIR}/examples/oto.ini ${PROJECT_SOURCE_DIR}/examples/tableroma.txt
              ${PROJECT_SOURCE_DIR}/examples/oto.iniedit.expected
        DESTINATION ${CMAKE_INSTALL_DATADIR}/renzoku/examples)

install(FILES debian/copyright THIRD-PARTY-NOTICES.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME renzoku)

# Debian wants the changelog and the manual pages compressed, reproducibly (no name or
# time stamp in the gzip header).
set(papers ${CMAKE_CURRENT_BINARY_DIR}/papers)
function(renzoku_gzip source target)
  add_custom_command(
    OUTPUT ${papers}/${target}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${papers}/${target}
    COMMAND gzip -9nf ${papers}/${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()

renzoku_gzip(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog changelog)
set(gzipped ${papers}/changelog.gz)
install(FILES ${papers}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET renzoku)
  configure_file(man/renzoku.1.in ${CMAKE_CURRENT_BINARY_DIR}/renzoku.1 @ONLY)
  renzoku_gzip(${CMAKE_CURRENT_BINARY_DIR}/renzoku.1 renzoku.1)
  list(APPEND gzipped ${papers}/renzoku.1.gz)
  install(FILES ${papers}/renzoku.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# renzoku-cli's page is made from its --help, so the two cannot drift apart. It needs the
# built program to run here, which a cross build cannot do.
find_program(RENZOKU_HELP2MAN help2man)
if(CMAKE_CROSSCOMPILING OR NOT RENZOKU_HELP2MAN)
  message(STATUS "renzoku-cli.1 is not made: it needs help2man and a native build")
else()
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/renzoku-cli.1
    COMMAND ${RENZOKU_HELP2MAN} --no-info
            --version-string=${PROJECT_VERSION}
            "--name=sets up the aliases of UTAU VCV voice banks' oto files"
            --include=${CMAKE_CURRENT_SOURCE_DIR}/man/renzoku-cli.h2m
            --output=${CMAKE_CURRENT_BINARY_DIR}/renzoku-cli.1 $<TARGET_FILE:renzoku-cli>
    DEPENDS renzoku-cli ${CMAKE_CURRENT_SOURCE_DIR}/man/renzoku-cli.h2m
    VERBATIM)
  renzoku_gzip(${CMAKE_CURRENT_BINARY_DIR}/renzoku-cli.1 renzoku-cli.1)
  list(APPEND gzipped ${papers}/renzoku-cli.1.gz)
  install(FILES ${papers}/renzoku-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(debian_papers ALL DEPENDS ${gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font where "MS Sans Serif" is missing; the libraries are found by shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "renzoku fills in the oto.ini of a UTAU voice bank recorded in the VCV
(renzokuon) style: every sample line not yet set up becomes one alias line
per hiragana syllable of its file name, with offsets one beat apart.
It offers a window (renzoku) and a command (renzoku-cli) for whole
multi-pitch banks; the romaji syllable table and an example bank are in
/usr/share/renzoku.")
