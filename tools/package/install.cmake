# Install rules and the Debian package (included by the top CMakeLists.txt).
#
#   cmake --install build --prefix DIR     the game under DIR (bin/, share/)
#   tools/package/build-deb.sh             build/tidy-rooms_<version>_<arch>.deb
#
# Layout under the prefix:
#   bin/tidy-rooms                                   the program
#   share/tidy-rooms/                                the assets it uses
#   share/applications/<app id>.desktop              the menu entry
#   share/icons/hicolor/<n>x<n>/apps/<app id>.png    its icon, 48 to 512 px
#   share/metainfo/<app id>.metainfo.xml             software-centre metadata
#   share/man/man6/tidy-rooms.6.gz                   the manual page
#   share/doc/tidy-rooms/                            credits and licence texts

set(TIDY_PACKAGE_DIR "${CMAKE_SOURCE_DIR}/tools/package")
# Where the game's pages and the pictures of docs/ are served; the desktop
# metadata links its screenshots there.
set(TIDY_HOMEPAGE "https://tidyrooms.example/" CACHE STRING "The game's home page")
set(TIDY_DOCS_URL "${TIDY_HOMEPAGE}docs" CACHE STRING "Where the pictures of docs/ are served")

install(TARGETS tidy-rooms RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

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
configure_file("${TIDY_PACKAGE_DIR}/install_assets.cmake.in" "${CMAKE_BINARY_DIR}/install_assets.cmake" @ONLY)
install(SCRIPT "${CMAKE_BINARY_DIR}/install_assets.cmake")

# Desktop integration.
configure_file("${TIDY_PACKAGE_DIR}/tidy-rooms.desktop.in" "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.desktop" @ONLY)
configure_file("${TIDY_PACKAGE_DIR}/tidy-rooms.metainfo.xml.in" "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/${TIDY_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 48 64 128 256 512)
  install(FILES "${TIDY_PACKAGE_DIR}/icons/tidy-rooms-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${TIDY_APP_ID}.png")
endforeach()

# The manual page, made from --help so that it never lags behind.
find_program(TIDY_HELP2MAN help2man)
find_program(TIDY_GZIP gzip)
if(TIDY_HELP2MAN AND TIDY_GZIP)
  set(TIDY_MAN "${CMAKE_BINARY_DIR}/tidy-rooms.6")
  add_custom_command(OUTPUT "${TIDY_MAN}.gz"
    # help2man reads a one-word program name from the version line, so it is
    # given the GNU form with the package name in brackets.
    COMMAND "${TIDY_HELP2MAN}" --no-info --section=6 "--name=casual room-cleaning game"
            "--version-string=tidy-rooms (Tidy Rooms) ${PROJECT_VERSION}" --manual=Games
            --include=${TIDY_PACKAGE_DIR}/tidy-rooms.h2m --output=${TIDY_MAN} $<TARGET_FILE:tidy-rooms>
    COMMAND "${TIDY_GZIP}" -9nf "${TIDY_MAN}"
    DEPENDS tidy-rooms "${TIDY_PACKAGE_DIR}/tidy-rooms.h2m"
    COMMENT "Writing the manual page" VERBATIM)
  add_custom_target(tidy-man ALL DEPENDS "${TIDY_MAN}.gz")
  install(FILES "${TIDY_MAN}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
else()
  message(STATUS "help2man or gzip not found: no manual page (apt-get install help2man)")
endif()

# Debian's changelog of the package, dated by the release.
set(CPACK_PACKAGE_CONTACT "Tidy Rooms Studio <games@tidyrooms.example>")
execute_process(COMMAND date -u -R -d "${TIDY_RELEASE_DATE} 12:00" OUTPUT_VARIABLE TIDY_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE TIDY_DATE_RESULT)
if(NOT TIDY_DATE_RESULT EQUAL 0)
  message(FATAL_ERROR "date cannot read the release date ${TIDY_RELEASE_DATE}")
endif()
configure_file("${TIDY_PACKAGE_DIR}/changelog.in" "${CMAKE_BINARY_DIR}/changelog" @ONLY)
if(TIDY_GZIP)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/changelog.gz"
    COMMAND "${TIDY_GZIP}" -9nkf "${CMAKE_BINARY_DIR}/changelog"
    DEPENDS "${CMAKE_BINARY_DIR}/changelog" VERBATIM)
  add_custom_target(tidy-changelog ALL DEPENDS "${CMAKE_BINARY_DIR}/changelog.gz")
endif()

set(TIDY_DOC_DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tidy-rooms")
if(TIDY_GZIP)
  install(FILES "${CMAKE_BINARY_DIR}/changelog.gz" DESTINATION "${TIDY_DOC_DESTINATION}")
endif()
file(GLOB TIDY_LICENCE_TEXTS "${CMAKE_SOURCE_DIR}/assets/licenses/*.txt")
install(FILES "${CMAKE_SOURCE_DIR}/assets/CREDITS.md" "${TIDY_PACKAGE_DIR}/copyright" ${TIDY_LICENCE_TEXTS}
        DESTINATION "${TIDY_DOC_DESTINATION}")

# The Debian package: cpack in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidy-rooms)
set(CPACK_PACKAGE_VENDOR "Tidy Rooms Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual room-cleaning game")
set(CPACK_PACKAGE_DESCRIPTION "Eight rooms, each a level against a countdown: carry things where they
belong, throw rubbish away, straighten pictures, close doors and lids, and
wipe cobwebs, stains and dirt with the duster, brush and sponge.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TIDY_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")
include(CPack)
