# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files before it builds the package (CPACK_PRE_BUILD_SCRIPTS):
# strips every ELF file as Debian's dh_strip does, without the debug information, the
# symbol table and the compiler's .comment and .note sections; shared objects (the
# engine module) also lose the symbols no relocation needs.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_SYMLINK "${path}")
        continue()
    endif()
    file(READ "${path}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    set(options --remove-section=.comment --remove-section=.note)
    if(path MATCHES "\\.so(\\.[0-9]+)*$")
        list(APPEND options --strip-unneeded)
    endif()
    execute_process(COMMAND "${CPACK_LINTWICK_STRIP}" ${options} "${path}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${path}")
    endif()
endforeach()
