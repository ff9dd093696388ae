# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package lintwick, made by CPack from what `cmake --install` installs, plus
# the files Debian wants beside it (copyright, changelog.Debian.gz). scripts/package.sh
# is the command that builds it: a build of its own in build/package, configured with
# CMAKE_INSTALL_PREFIX=/usr and Debian's hardening flags, then `cpack`, then lintian.
#
# CPack rather than a debian/ folder and dpkg-deb: it already writes md5sums,
# Installed-Size and root-owned archives and runs dpkg-shlibdeps, so the package needs
# only the settings below and two small cpack-time scripts: cmake/PackagingChecks.cmake
# fails loudly where CPack would quietly build a package without Depends (dpkg-shlibdeps
# missing), and cmake/PackageStrip.cmake strips as dh_strip does.
if(LINTWICK_CORE_ONLY)
    return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)

set(LINTWICK_PACKAGE_NAME lintwick)
set(LINTWICK_DEBIAN_REVISION 1)
set(LINTWICK_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${LINTWICK_PACKAGE_NAME})
set(LINTWICK_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)

# The newest changelog entry must be this version, or the package would lie about it.
file(STRINGS ${LINTWICK_CHANGELOG} changelog_head LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${LINTWICK_DEBIAN_REVISION})
if(NOT changelog_head MATCHES "^${LINTWICK_PACKAGE_NAME} \\(([^)]+)\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL package_version)
    message(FATAL_ERROR "packaging/changelog starts with \"${changelog_head}\"; its newest "
                        "entry must be version ${package_version}")
endif()

add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.Debian.gz
    COMMAND gzip -9 -n -c ${LINTWICK_CHANGELOG} > ${PROJECT_BINARY_DIR}/changelog.Debian.gz
    DEPENDS ${LINTWICK_CHANGELOG}
    COMMENT "Compressing the Debian changelog")
add_custom_target(lintwick_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${LINTWICK_PACKAGE_DOCDIR})
# Files for the Debian package alone, which `cmake --install` leaves out.
install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${LINTWICK_PACKAGE_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${LINTWICK_PACKAGE_NAME}
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LINTWICK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LINTWICK_DEBIAN_REVISION})
set(CPACK_PACKAGE_CONTACT "Lintwick developers <lintwick@marrowfen.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LINTWICK_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "gathers the trackback addresses of a WordPress post")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Stripped as dh_strip does (CPACK_STRIP_FILES would leave .comment and .note).
set(CPACK_LINTWICK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# One package of everything `cmake --install` installs plus the debian component.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
# Checked when cpack runs, since that is when dpkg-shlibdeps is needed (only CPACK_
# variables reach that time).
set(CPACK_LINTWICK_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackagingChecks.cmake)
include(CPack)
