# Installing and packaging: the program, its manual page, its licence; from the same files a
# Debian package and an archive, and on Windows a zip.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS plateau RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  install(FILES ${PLATEAU_FICHIERS_DEFIS} ${PLATEAU_LISTE_DU_PACK} DESTINATION defis)
  set(CPACK_GENERATOR ZIP)
else()
  # A game: Debian puts the program in games/, beside the manual's section 6.
  install(TARGETS plateau RUNTIME DESTINATION games)
  # Debian wants its manual pages and changelog compressed, without a time stamp inside.
  find_program(PLATEAU_GZIP gzip REQUIRED)
  set(documents ${PROJECT_BINARY_DIR}/documents)
  configure_file(man/plateau.6.in ${documents}/plateau.6 @ONLY)
  configure_file(packaging/changelog.in ${documents}/changelog @ONLY)
  add_custom_command(OUTPUT ${documents}/plateau.6.gz ${documents}/changelog.gz
                     COMMAND ${PLATEAU_GZIP} -9nkf ${documents}/plateau.6 ${documents}/changelog
                     DEPENDS ${documents}/plateau.6 ${documents}/changelog
                     COMMENT "Compressing the manual page and the changelog")
  add_custom_target(documents ALL DEPENDS ${documents}/plateau.6.gz ${documents}/changelog.gz)
  # Built with the program itself, so that installing after the README's first command (which
  # builds only the program) finds the compressed manual page.
  add_dependencies(plateau documents)
  # The challenges that come with the game, as the files they are, and the pack's list of their
  # codes.
  install(FILES ${PLATEAU_FICHIERS_DEFIS} ${PLATEAU_LISTE_DU_PACK}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/plateau/defis)
  install(FILES ${documents}/plateau.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES packaging/copyright ${documents}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_PACKAGE_NAME plateau)
set(CPACK_PACKAGE_VENDOR "the plateau authors")
set(CPACK_PACKAGE_CONTACT "the plateau authors <plateau@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block-stacking puzzle on a 6 x 6 board, in French")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program, with French prompts on standard input
and output, for setting up and playing a block-stacking puzzle on an
upright 6 x 6 board. Pieces fall down the columns they cover; the knight
and the princess may not be covered; staircases turn six ways. The whole
state is shown after every turn and can be saved as an XML file, opened
again, drawn at the terminal or pictured as SVG.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/plateau")
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

include(CPack)
