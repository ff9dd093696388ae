# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package lintwick is built from debian/ by dpkg-buildpackage over the install
# rules of this project (scripts/package.sh builds it from a clean copy of the tree). Its
# version is the project's: debian/changelog's newest entry must be PROJECT_VERSION (the
# package is native, so it has no Debian revision), or the package would lie about it.
#
#   include(cmake/Packaging.cmake)      # once, at the end of the top CMakeLists.txt
include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)

if(NOT LINTWICK_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog's newest entry is version "
                        "\"${LINTWICK_CHANGELOG_VERSION}\"; it must be ${PROJECT_VERSION}, "
                        "the version of project() (add an entry: dch -v ${PROJECT_VERSION})")
endif()

# The user's manual beside the manual pages, with the pages it links and the screenshot it
# shows, as they stand in docs/.
install(FILES ${PROJECT_SOURCE_DIR}/docs/manual.md ${PROJECT_SOURCE_DIR}/docs/classic-markup.md
              ${PROJECT_SOURCE_DIR}/docs/screenshot.png
        DESTINATION ${LINTWICK_DOC_DIR})
