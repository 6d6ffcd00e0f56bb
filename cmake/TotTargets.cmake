# Warnings for the project's own targets (not for moc output or third-party code).
function(tot_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        $<$<BOOL:${TOT_WERROR}>:-Werror>)
endfunction()

# A widget-free static library of the program: the folder above its own on the include path
# (sources name headers as "patch/fm_patch.h"), no moc, uic or rcc, the project's warnings.
#   tot_core_library(name source ...)
function(tot_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    tot_warnings(${name})
endfunction()

# Under the sanitizers, a test reports leaks too (only what the libraries under Qt keep is
# suppressed, in tests/lsan.supp), so that no script has to set the sanitizers' options.
# intercept_tls_get_addr=0: this compiler's sanitizer guesses the extent of a library's dynamic
# thread-local block from an old C library's layout whenever the block starts 16 bytes into a
# page; the block is an ordinary heap block here, so it reads the heap header in front of it as
# a range, and the leak check's thread stopper then crashes scanning it (at random, by where the
# block lands). Only the blocks of libraries loaded at run time (Qt's plugins) are affected: they
# stay reachable as heap blocks through the C library's own table, and every thread's stack,
# static thread-locals and the heap are scanned as before.
function(tot_sanitizer_environment test)
    if(TOT_SANITIZE)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    endif()
endfunction()

# A Qt Test executable registered with CTest under the offscreen platform. A test function that
# hangs is stopped with a stack trace after 240 s, before CTest's 300 s end the program without
# one; the longest functions take a minute in the sanitizer build on a loaded machine.
#   tot_add_qtest(NAME name SOURCES a.cpp ... LIBS lib ...)
function(tot_add_qtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON) # the test class is a Q_OBJECT
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    tot_warnings(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=240000;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
        TIMEOUT 300)
    tot_sanitizer_environment(${T_NAME})
endfunction()

# Programs the tests run (an X server, a window manager, input and screenshot tools).
#   tot_find_test_programs(<found-var> "<what needs them>" program:debian-package ...)
# Sets <found-var> when every program is found (each one's path in TOT_<PROGRAM>_PROGRAM).
# A missing program leaves those tests out with a note, or fails the configure when
# TOT_REQUIRE_TEST_TOOLS is on (as in CI), naming the package that brings it.
function(tot_find_test_programs found purpose)
    set(missing "")
    foreach(entry ${ARGN})
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 program)
        list(GET parts 1 package)
        string(MAKE_C_IDENTIFIER "${program}" id)
        string(TOUPPER "${id}" id)
        find_program(TOT_${id}_PROGRAM ${program})
        if(NOT TOT_${id}_PROGRAM)
            list(APPEND missing "${program} (package ${package})")
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " text)
        if(TOT_REQUIRE_TEST_TOOLS)
            message(FATAL_ERROR "${purpose} need ${text}: not found. Install it "
                "(scripts/setup.sh does), or configure with -DTOT_REQUIRE_TEST_TOOLS=OFF to "
                "leave those tests out.")
        endif()
        message(STATUS "${purpose} left out: ${text} not found")
        set(${found} FALSE PARENT_SCOPE)
    else()
        set(${found} TRUE PARENT_SCOPE)
    endif()
endfunction()
