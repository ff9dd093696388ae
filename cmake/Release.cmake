# SPDX-License-Identifier: GPL-3.0-or-later
# The release this source tree makes, and the generated files that carry it: the manual
# pages and the AppStream metadata take their version from PROJECT_VERSION and their
# date from LINTWICK_RELEASE_DATE, so a new version is one edit of project() and of the
# date below (and an entry in packaging/changelog, which cmake/Packaging.cmake checks).
#
#   include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)
#   lintwick_add_man_page(lintwick.1)      # installs share/man/man1/lintwick.1.gz
include_guard(DIRECTORY)

set(LINTWICK_RELEASE_DATE 2026-12-18)
# Where the project lives; the README, the manual pages and the metadata point there.
set(LINTWICK_HOMEPAGE https://marrowfen.org/lintwick/)

# Fills in @PROJECT_VERSION@, @LINTWICK_RELEASE_DATE@ and @LINTWICK_HOMEPAGE@ in the
# manual page PAGE (a file of the current source folder named NAME.SECTION), compresses it
# as Debian installs manual pages and installs it in its section.
function(lintwick_add_man_page page)
    string(REGEX MATCH "[0-9]$" section "${page}")
    set(filled ${CMAKE_CURRENT_BINARY_DIR}/${page})
    configure_file(${page} ${filled} @ONLY)
    add_custom_command(
        OUTPUT ${filled}.gz
        COMMAND gzip -9 -n -c ${filled} > ${filled}.gz
        DEPENDS ${filled}
        COMMENT "Compressing the manual page ${page}")
    string(REPLACE "." "_" target "man_${page}")
    add_custom_target(${target} ALL DEPENDS ${filled}.gz)
    install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
