# Warnings for the project's own targets (not for moc output or third-party code).
function(tot_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
        $<$<BOOL:${TOT_WERROR}>:-Werror>)
endfunction()

# A Qt Test executable registered with CTest under the offscreen platform.
#   tot_add_qtest(NAME name SOURCES a.cpp ... LIBS lib ...)
function(tot_add_qtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON) # the test class is a Q_OBJECT
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    tot_warnings(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime"
        TIMEOUT 300)
endfunction()
