# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack before it builds the Debian package (CPACK_PROJECT_CONFIG_FILE): stops with
# a clear message where CPack would otherwise build a broken package quietly.
#
#   cpack -G DEB        # in a build folder configured by scripts/package.sh
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
cmake_policy(SET CMP0109 NEW)   # find_program() wants a program it may run
# Without dpkg-shlibdeps CPack only warns and leaves Depends empty.
foreach(tool dpkg-shlibdeps file)
    find_program(tool_path ${tool} NO_CACHE)
    if(NOT tool_path)
        message(FATAL_ERROR "${tool} is missing, so the package's Depends "
                            "cannot be made: install dpkg-dev and file "
                            "(scripts/package.sh does)")
    endif()
    unset(tool_path)
endforeach()
# The install rules were computed for the configured prefix: with /usr/local the private
# module would land in /usr/lib/lintwick and CPack would add ldconfig calls for it.
if(NOT CPACK_LINTWICK_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "this build folder installs into ${CPACK_LINTWICK_INSTALL_PREFIX}; "
                        "the package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr: "
                        "use scripts/package.sh")
endif()
if(NOT CPACK_LINTWICK_STRIP)
    message(FATAL_ERROR "strip is missing, so the binaries cannot be stripped: install binutils")
endif()
