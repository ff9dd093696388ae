# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run after a QtTest program is built (cmake -P): asks it for its test functions and data
# rows (-datatags) and writes CTEST_FILE, one ctest entry per row, or per function without
# rows, each running that case alone ("program function:row"), so that ctest -j runs the
# cases of one program side by side. An entry is named prefix.function/row, the row's name
# with each run of other characters than letters and digits written as one _. Every case
# the program lists becomes an entry; a listing that cannot be carried into ctest's names
# fails the build instead of losing a case.
#
# In: TEST_EXECUTABLE, CTEST_FILE, CASES_CONFIG (a file that sets case_prefix, the entries'
# first word; case_environment, the program's environment as VAR=value items; and
# case_properties, the properties' text given to each entry).
cmake_minimum_required(VERSION 3.25)

include("${CASES_CONFIG}")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env ${case_environment} "${TEST_EXECUTABLE}" -datatags
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${TEST_EXECUTABLE} -datatags ended with ${status}:\n${errors}")
endif()
# A row named with a list separator or a bracket's end could not be one ctest argument.
if(listing MATCHES ";" OR listing MATCHES "]==]")
    message(FATAL_ERROR "${TEST_EXECUTABLE}: a test function or row is named with ';' or "
                        "']==]', which a ctest name here cannot hold:\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(text "# Written by ListQtTestCases.cmake from ${TEST_EXECUTABLE} -datatags.\n")
set(names "")
set(class "")
foreach(line IN LISTS lines)
    if(line STREQUAL "")
        continue()
    endif()
    # "Class function" or "Class function row"; a row of initTestCase_data is named after
    # " __global__ ", which these entries do not split.
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_:]*) ([A-Za-z_][A-Za-z0-9_]*)( (.*))?$")
        message(FATAL_ERROR "${TEST_EXECUTABLE}: a line of -datatags not understood: '${line}'")
    endif()
    set(line_class "${CMAKE_MATCH_1}")
    set(function "${CMAKE_MATCH_2}")
    set(has_row "${CMAKE_MATCH_3}")
    set(row "${CMAKE_MATCH_4}")
    if(row MATCHES "__global__")
        message(FATAL_ERROR "${TEST_EXECUTABLE}: rows of initTestCase_data are not split: "
                            "'${line}'")
    endif()
    if(class STREQUAL "")
        set(class "${line_class}")
    elseif(NOT class STREQUAL line_class)
        message(FATAL_ERROR "${TEST_EXECUTABLE}: -datatags names two classes, "
                            "${class} and ${line_class}")
    endif()
    if(has_row STREQUAL "")
        set(name "${case_prefix}.${function}")
        set(selection "${function}")
    else()
        # ctest keeps a test's past time (and so runs the long ones first) only under a
        # name without spaces: each run of other characters than letters and digits is one _.
        string(REGEX REPLACE "[^A-Za-z0-9]+" "_" row_name "${row}")
        string(REGEX REPLACE "^_|_$" "" row_name "${row_name}")
        set(name "${case_prefix}.${function}/${row_name}")
        set(selection "${function}:${row}")
    endif()
    if(name IN_LIST names)
        message(FATAL_ERROR "${TEST_EXECUTABLE}: the case '${name}' is listed twice")
    endif()
    list(APPEND names "${name}")
    string(APPEND text
           "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[${selection}]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES ${case_properties})\n")
endforeach()
if(names STREQUAL "")
    message(FATAL_ERROR "${TEST_EXECUTABLE} -datatags lists no test function")
endif()

file(WRITE "${CTEST_FILE}" "${text}")
