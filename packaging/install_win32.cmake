# The Windows layout: one flat folder to unzip anywhere, the programs beside the table to
# copy next to a bank's oto.ini, an example bank, the licence, the notices of the libraries built in and a read-me. The programs
# are linked statically, so they need no DLL beside them.
install(TARGETS renzoku-cli RUNTIME DESTINATION .)
if(TARGET renzoku)
  install(TARGETS renzoku RUNTIME DESTINATION .)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/tables/tableroma.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/oto.ini ${PROJECT_SOURCE_DIR}/examples/tableroma.txt
              ${PROJECT_SOURCE_DIR}/examples/oto.iniedit.expected
        DESTINATION example)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES THIRD-PARTY-NOTICES.txt DESTINATION .)
install(FILES README-ja-en.txt DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
