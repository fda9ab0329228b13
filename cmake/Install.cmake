# What `cmake --install` puts in place (the Debian package is built from it):
#   bin/marvindo2                                the program
#   share/marvindo2/designs                      the screen designs and their pictures
#   share/marvindo2/voice                        the voice pack (Ogg Vorbis clips and their manifest)
#   share/applications, share/metainfo, share/icons   the menu entry, its AppStream data, the icon
#   share/man/man1/marvindo2.1                   the manual page (MARVINDO_MANPAGE, needs help2man)
# The fonts come from Debian's font packages (the paths in engine/backend/sdl_canvas.cpp).
include(GNUInstallDirs)

option(MARVINDO_MANPAGE "Write the manual page from --help with help2man" OFF)

install(PROGRAMS $<TARGET_FILE:marvindo> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME marvindo2)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/designs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marvindo2/designs)
# The voice pack the build makes in <build>/voice; the installed program finds it beside its
# designs.
install(DIRECTORY ${MARVINDO_VOICE_PACK_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/marvindo2/voice)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marvindo2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marvindo2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/designs/art/roulette_wheel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME marvindo2.svg)

if(MARVINDO_MANPAGE)
  find_program(HELP2MAN help2man REQUIRED)
  # help2man names the page after the program it runs: a link called marvindo2.
  set(_man ${PROJECT_BINARY_DIR}/man/marvindo2.1)
  add_custom_command(OUTPUT ${_man}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:marvindo> ${PROJECT_BINARY_DIR}/man/marvindo2
    COMMAND ${HELP2MAN} --no-info --section=1 --name "English practice games for children"
            --include ${PROJECT_SOURCE_DIR}/packaging/marvindo2.h2m
            --output ${_man} ${PROJECT_BINARY_DIR}/man/marvindo2
    # --help and --version name the program as the source tree does (marvindo).
    COMMAND sed -i -e "s/\\bmarvindo\\b/marvindo2/g" -e "s/\\bMARVINDO\\b/MARVINDO2/g" ${_man}
    DEPENDS marvindo ${PROJECT_SOURCE_DIR}/packaging/marvindo2.h2m
    COMMENT "Writing the manual page marvindo2.1"
    VERBATIM)
  add_custom_target(marvindo_manpage ALL DEPENDS ${_man})
  install(FILES ${_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
