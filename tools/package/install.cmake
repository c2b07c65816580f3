# Install rules (included by the top CMakeLists.txt). debian/ builds the
# Debian package from them (tools/package/build-deb.sh).
#
#   cmake --install build --prefix DIR     the game under DIR
#
# Layout under the prefix (TIDY_BIN_DESTINATION and TIDY_DATA_DESTINATION
# move the first two; the Debian package puts them in games/ and
# share/games/tidy-rooms/):
#   bin/tidy-rooms                                   the program
#   share/tidy-rooms/                                the assets it uses
#   share/applications/<app id>.desktop              the menu entry
#   share/icons/hicolor/<n>x<n>/apps/<app id>.png    its icon, 48 to 512 px
#   share/metainfo/<app id>.metainfo.xml             software-centre metadata
#   share/man/man6/tidy-rooms.6.gz                   the manual page
#   share/doc/tidy-rooms/                            copyright, licence texts, changelog

set(TIDY_PACKAGE_DIR "${CMAKE_SOURCE_DIR}/tools/package")
# Where the game's pages and the pictures of docs/ are served; the desktop
# metadata links its screenshots there.
set(TIDY_HOMEPAGE "https://tidyrooms.example/" CACHE STRING "The game's home page")
set(TIDY_DOCS_URL "${TIDY_HOMEPAGE}docs" CACHE STRING "Where the pictures of docs/ are served")
# A distribution that packages the fonts links the game's fonts to its files
# instead of installing copies (the build tree and the browser build keep the
# game's own).
option(TIDY_SYSTEM_FONTS "Install links to the system's font files instead of the game's copies" OFF)
set(TIDY_SYSTEM_FONT_DIR "/usr/share/fonts/truetype" CACHE PATH
    "Folder of the system's TrueType fonts, one sub-folder per family (TIDY_SYSTEM_FONTS)")

install(TARGETS tidy-rooms RUNTIME DESTINATION "${TIDY_BIN_DESTINATION}")

# The assets: the list of files the game uses, made from its data (a
# picture no scene, template or code names stays out).
add_executable(tidy-asset-manifest tools/package/asset_manifest.cpp)
target_compile_options(tidy-asset-manifest PRIVATE ${TIDY_WARNINGS})
target_link_libraries(tidy-asset-manifest PRIVATE tidy_game)
file(GLOB_RECURSE TIDY_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set(TIDY_ASSET_MANIFEST "${CMAKE_BINARY_DIR}/installed-assets.txt")
add_custom_command(OUTPUT "${TIDY_ASSET_MANIFEST}"
  COMMAND tidy-asset-manifest "${CMAKE_SOURCE_DIR}/assets" "${TIDY_ASSET_MANIFEST}"
  DEPENDS tidy-asset-manifest ${TIDY_ASSET_FILES}
  COMMENT "Listing the assets to install" VERBATIM)
add_custom_target(tidy-asset-list ALL DEPENDS "${TIDY_ASSET_MANIFEST}")
# The system's file of each of the game's fonts, in its family's folder
# (TIDY_SYSTEM_FONT_FAMILIES: a file name's start and the folder). A system
# font that is not the very same file would change how every text fits, so
# it stops the configuration.
set(TIDY_SYSTEM_FONT_FAMILIES "Quicksand=quicksand;DejaVu=dejavu" CACHE STRING
    "The system's folder of each font family, as name-start=folder pairs (TIDY_SYSTEM_FONTS)")
set(TIDY_LINKED_FONTS "")
if(TIDY_SYSTEM_FONTS)
  file(GLOB _tidy_fonts RELATIVE "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_SOURCE_DIR}/assets/fonts/*.ttf")
  foreach(_font IN LISTS _tidy_fonts)
    get_filename_component(_name "${_font}" NAME)
    set(_family "")
    foreach(_pair IN LISTS TIDY_SYSTEM_FONT_FAMILIES)
      string(REPLACE "=" ";" _pair "${_pair}")
      list(GET _pair 0 _start)
      string(FIND "${_name}" "${_start}" _at)
      if(_at EQUAL 0)
        list(GET _pair 1 _family)
      endif()
    endforeach()
    if(_family STREQUAL "")
      message(FATAL_ERROR "TIDY_SYSTEM_FONTS: no family folder for assets/${_font} in TIDY_SYSTEM_FONT_FAMILIES")
    endif()
    set(_system "${TIDY_SYSTEM_FONT_DIR}/${_family}/${_name}")
    if(NOT EXISTS "${_system}")
      message(FATAL_ERROR "TIDY_SYSTEM_FONTS: no ${_system} for assets/${_font} (is the font's package installed?)")
    endif()
    file(SHA256 "${CMAKE_SOURCE_DIR}/assets/${_font}" _ours)
    file(SHA256 "${_system}" _theirs)
    if(NOT _ours STREQUAL _theirs)
      message(FATAL_ERROR "TIDY_SYSTEM_FONTS: ${_system} is not the same file as assets/${_font}")
    endif()
    list(APPEND TIDY_LINKED_FONTS "${_font}=${_system}")
  endforeach()
endif()
configure_file("${TIDY_PACKAGE_DIR}/install_assets.cmake.in" "${CMAKE_BINARY_DIR}/install_assets.cmake" @ONLY)
install(SCRIPT "${CMAKE_BINARY_DIR}/install_assets.cmake")

# Desktop integration: the menu entry and the metadata, translated from the
# game's own catalogues (assets/lang/*.po) when gettext's msgfmt is there.
set(TIDY_METAINFO_RELEASES "${TIDY_CHANGELOG_RELEASES}")
set(TIDY_DESKTOP_FILE "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.desktop")
set(TIDY_METAINFO_FILE "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.metainfo.xml")
configure_file("${TIDY_PACKAGE_DIR}/tidy-rooms.desktop.in" "${TIDY_DESKTOP_FILE}.in" @ONLY)
configure_file("${TIDY_PACKAGE_DIR}/tidy-rooms.metainfo.xml.in" "${TIDY_METAINFO_FILE}.in" @ONLY)
find_program(TIDY_MSGFMT msgfmt)
if(TIDY_MSGFMT)
  # msgfmt reads the catalogues named in a LINGUAS file beside them.
  set(_tidy_po_dir "${CMAKE_BINARY_DIR}/desktop-po")
  file(GLOB _tidy_catalogues "${CMAKE_SOURCE_DIR}/assets/lang/*.po")
  set(_tidy_languages "")
  foreach(_po IN LISTS _tidy_catalogues)
    get_filename_component(_code "${_po}" NAME_WE)
    string(APPEND _tidy_languages "${_code}\n")
    configure_file("${_po}" "${_tidy_po_dir}/${_code}.po" COPYONLY)
  endforeach()
  file(WRITE "${_tidy_po_dir}/LINGUAS" "${_tidy_languages}")
  add_custom_command(OUTPUT "${TIDY_DESKTOP_FILE}" "${TIDY_METAINFO_FILE}"
    COMMAND "${TIDY_MSGFMT}" --desktop "--template=${TIDY_DESKTOP_FILE}.in" -d "${_tidy_po_dir}" -o "${TIDY_DESKTOP_FILE}"
    COMMAND "${TIDY_MSGFMT}" --xml "--template=${TIDY_METAINFO_FILE}.in" -d "${_tidy_po_dir}" -o "${TIDY_METAINFO_FILE}"
    DEPENDS "${TIDY_DESKTOP_FILE}.in" "${TIDY_METAINFO_FILE}.in" ${_tidy_catalogues}
    COMMENT "Translating the menu entry and the metadata" VERBATIM)
else()
  message(STATUS "msgfmt not found: the menu entry and the metadata stay in English (apt-get install gettext)")
  add_custom_command(OUTPUT "${TIDY_DESKTOP_FILE}" "${TIDY_METAINFO_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${TIDY_DESKTOP_FILE}.in" "${TIDY_DESKTOP_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${TIDY_METAINFO_FILE}.in" "${TIDY_METAINFO_FILE}"
    DEPENDS "${TIDY_DESKTOP_FILE}.in" "${TIDY_METAINFO_FILE}.in" VERBATIM)
endif()
add_custom_target(tidy-desktop-files ALL DEPENDS "${TIDY_DESKTOP_FILE}" "${TIDY_METAINFO_FILE}")
install(FILES "${TIDY_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${TIDY_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
foreach(size 48 64 128 256 512)
  install(FILES "${TIDY_PACKAGE_DIR}/icons/tidy-rooms-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps" RENAME "${TIDY_APP_ID}.png")
endforeach()

# The manual page, made from --help so that it never lags behind. help2man
# dates it by SOURCE_DATE_EPOCH when that is set, so a rebuild is the same file.
find_program(TIDY_HELP2MAN help2man)
find_program(TIDY_GZIP gzip)
if(TIDY_HELP2MAN AND TIDY_GZIP)
  set(TIDY_MAN "${CMAKE_BINARY_DIR}/tidy-rooms.6")
  cmake_path(ABSOLUTE_PATH TIDY_DATA_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE TIDY_DATA_FULL_PATH)
  configure_file("${TIDY_PACKAGE_DIR}/tidy-rooms.h2m.in" "${CMAKE_BINARY_DIR}/tidy-rooms.h2m" @ONLY)
  add_custom_command(OUTPUT "${TIDY_MAN}.gz"
    # help2man reads a one-word program name from the version line, so it is
    # given the GNU form with the package name in brackets.
    COMMAND "${TIDY_HELP2MAN}" --no-info --section=6 "--name=casual room-cleaning game"
            "--version-string=tidy-rooms (Tidy Rooms) ${PROJECT_VERSION}" --manual=Games
            --include=${CMAKE_BINARY_DIR}/tidy-rooms.h2m --output=${TIDY_MAN} $<TARGET_FILE:tidy-rooms>
    COMMAND "${TIDY_GZIP}" -9nf "${TIDY_MAN}"
    DEPENDS tidy-rooms "${CMAKE_BINARY_DIR}/tidy-rooms.h2m"
    COMMENT "Writing the manual page" VERBATIM)
  add_custom_target(tidy-man ALL DEPENDS "${TIDY_MAN}.gz")
  install(FILES "${TIDY_MAN}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
  message(STATUS "help2man or gzip not found: no manual page (apt-get install help2man)")
endif()

# One copy of each licence text, beside the copyright file and the release
# history (the data folder holds none: install_assets.cmake leaves them out).
set(TIDY_DOC_DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tidy-rooms")
file(GLOB TIDY_LICENCE_TEXTS "${CMAKE_SOURCE_DIR}/assets/licenses/*.txt")
install(FILES "${CMAKE_SOURCE_DIR}/debian/copyright" "${CMAKE_SOURCE_DIR}/debian/changelog" ${TIDY_LICENCE_TEXTS}
        DESTINATION "${TIDY_DOC_DESTINATION}")
