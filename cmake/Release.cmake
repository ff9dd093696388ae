# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release this source tree makes, and the generated files that carry it: the manual
# pages and the AppStream metadata take their version from PROJECT_VERSION and their
# date from LINTWICK_RELEASE_DATE. A new version is one edit of project() and a new entry
# in debian/changelog, whose date is the release date (cmake/Packaging.cmake checks that
# the two versions agree).
#
#   include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)
#   lintwick_add_man_page(lintwick.1)      # installs share/man/man1/lintwick.1.gz
include_guard(DIRECTORY)

# The newest entry of debian/changelog: its version, and its date from the trailer line
# " -- Name <address>  Fri, 18 Dec 2026 12:00:00 +0000".
set(LINTWICK_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${LINTWICK_CHANGELOG})
file(STRINGS ${LINTWICK_CHANGELOG} changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^[a-z0-9.+-]+ \\(([^)]+)\\)" head_match "${changelog_head}")
set(LINTWICK_CHANGELOG_VERSION "${CMAKE_MATCH_1}")
file(STRINGS ${LINTWICK_CHANGELOG} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog: no date in its newest entry's trailer line "
                        "\"${changelog_trailer}\"")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([1-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([1-9])$" "0\\1" day "${day}")
# The date of a reproducible build is SOURCE_DATE_EPOCH's (dpkg-buildpackage sets it to the
# changelog's date), which string(TIMESTAMP) takes when it is set.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP LINTWICK_RELEASE_DATE "%Y-%m-%d" UTC)
else()
    set(LINTWICK_RELEASE_DATE "${year}-${month}-${day}")
endif()

# The user's manual (docs/) is installed in the package's documentation folder, which the
# manual pages name; Debian's is /usr/share/doc/PACKAGE, in lower case like the package.
set(LINTWICK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lintwick)
set(LINTWICK_MANUAL ${CMAKE_INSTALL_PREFIX}/${LINTWICK_DOC_DIR}/manual.md)

# Fills in @PROJECT_VERSION@, @LINTWICK_RELEASE_DATE@ and @LINTWICK_MANUAL@ in the manual
# page PAGE (a file of the current source folder named NAME.SECTION), compresses it as
# Debian installs manual pages and installs it in its section; with the tests, one checks
# that it renders with no warning.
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
    # The page as the build fills it in renders with no warning (tests/docs/).
    if(BUILD_TESTING)
        add_test(NAME docs_man_page_renders_${page}
                 COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/man-page-renders.sh ${filled})
        set_tests_properties(docs_man_page_renders_${page} PROPERTIES TIMEOUT 60 LABELS docs)
    endif()
endfunction()
