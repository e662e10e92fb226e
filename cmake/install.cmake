# Installing: the program, its data, and what a desktop needs to list and show it.
#
#   bin/chipfall                                      the program
#   lib/chipfall/chipfall-sdl.so                      its window and sound back end, loaded when
#                                                     needed (found from bin/ as ../lib/chipfall;
#                                                     LIBDIR may hold the machine's triplet)
#   share/chipfall/                                   its data (found from bin/ as ../share/chipfall)
#   share/applications/org.chipfall.Chipfall.desktop  the menu entry
#   share/metainfo/org.chipfall.Chipfall.metainfo.xml the software centre's page
#   share/icons/hicolor/{scalable,NxN}/apps/chipfall  the icon, as SVG and PNGs
#   share/man/man6/chipfall.6.gz                      the manual, from `chipfall --help` and
#                                                     each command's --help
#
# The PNG icons are drawn from data/art/app_icon.svg with rsvg-convert and the manual is made
# with help2man (Debian's librsvg2-bin and help2man); without them the build says so and
# leaves them out, unless CHIPFALL_DESKTOP_FILES_REQUIRED (the package preset) makes that an error.
option(CHIPFALL_DESKTOP_FILES_REQUIRED "Fail to configure without the tools for the icons and the manual" OFF)
if(CHIPFALL_DESKTOP_FILES_REQUIRED)
  set(CHIPFALL_MISSING_TOOL FATAL_ERROR)
else()
  set(CHIPFALL_MISSING_TOOL WARNING)
endif()

set(CHIPFALL_APP_ID org.chipfall.Chipfall)
set(CHIPFALL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(CHIPFALL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CHIPFALL_INSTALL_OUT ${CMAKE_BINARY_DIR}/install-files)

install(TARGETS chipfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET chipfall_sdl_module)
  install(TARGETS chipfall_sdl_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/chipfall)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/chipfall
        PATTERN generator EXCLUDE PATTERN __pycache__ EXCLUDE PATTERN README.md EXCLUDE PATTERN app_icon.svg EXCLUDE)
install(FILES ${CHIPFALL_PACKAGING_DIR}/${CHIPFALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CHIPFALL_PACKAGING_DIR}/${CHIPFALL_APP_ID}.metainfo.xml.in
               ${CHIPFALL_INSTALL_OUT}/${CHIPFALL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CHIPFALL_INSTALL_OUT}/${CHIPFALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CHIPFALL_ICON_SVG ${CMAKE_SOURCE_DIR}/data/art/app_icon.svg)
install(FILES ${CHIPFALL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME chipfall.svg)

set(CHIPFALL_DESKTOP_FILES)
find_program(CHIPFALL_RSVG_CONVERT rsvg-convert)
if(CHIPFALL_RSVG_CONVERT)
  foreach(size IN LISTS CHIPFALL_ICON_SIZES)
    set(png ${CHIPFALL_INSTALL_OUT}/icons/${size}x${size}/chipfall.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CHIPFALL_INSTALL_OUT}/icons/${size}x${size}
      COMMAND ${CHIPFALL_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${CHIPFALL_ICON_SVG}
      DEPENDS ${CHIPFALL_ICON_SVG} COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
    list(APPEND CHIPFALL_DESKTOP_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(${CHIPFALL_MISSING_TOOL} "rsvg-convert not found (Debian: librsvg2-bin): the PNG icons are left out of the install")
endif()

find_program(CHIPFALL_HELP2MAN help2man)
find_program(CHIPFALL_GZIP gzip)
if(CHIPFALL_HELP2MAN AND CHIPFALL_GZIP)
  set(man ${CHIPFALL_INSTALL_OUT}/chipfall.6)
  # help2man runs the program for --help and --version; the page's date follows
  # SOURCE_DATE_EPOCH when it is set, and gzip -n leaves out the time stamp.
  add_custom_command(OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -DCHIPFALL=$<TARGET_FILE:chipfall> -DSTATIC=${CHIPFALL_PACKAGING_DIR}/chipfall.h2m
            -DOUT=${CHIPFALL_INSTALL_OUT}/chipfall-man.h2m -P ${CMAKE_SOURCE_DIR}/cmake/man_page_commands.cmake
    COMMAND ${CHIPFALL_HELP2MAN} --no-info --section=6 --name=${CHIPFALL_MAN_SUMMARY}
            --include=${CHIPFALL_INSTALL_OUT}/chipfall-man.h2m --output=${man} $<TARGET_FILE:chipfall>
    COMMAND ${CHIPFALL_GZIP} -9nf ${man}
    DEPENDS chipfall ${CHIPFALL_PACKAGING_DIR}/chipfall.h2m ${CMAKE_SOURCE_DIR}/cmake/man_page_commands.cmake
    COMMENT "Writing the manual page" VERBATIM)
  list(APPEND CHIPFALL_DESKTOP_FILES ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(${CHIPFALL_MISSING_TOOL} "help2man or gzip not found (Debian: help2man): the manual page is left out of the install")
endif()
add_custom_target(chipfall_desktop_files ALL DEPENDS ${CHIPFALL_DESKTOP_FILES})

# The Debian package: `cpack -G DEB` in a build folder configured for it (scripts/package.sh).
set(CPACK_PACKAGE_NAME chipfall)
set(CPACK_PACKAGE_VENDOR "Chipfall developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CHIPFALL_MAN_SUMMARY}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Chipfall developers" CACHE STRING "The Maintainer field of the Debian package")
# The long description, below the summary line; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Walk a map of numbered levels and swap neighbouring chips to line up three or\nmore. Fours, fives and crossed lines make bombs; each level sets a target (a\nscore, jelly, ice or sugar) within a number of moves or seconds.")
# The libraries come from what the program links (dpkg-shlibdeps); the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
