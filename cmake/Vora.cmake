# Shared build helpers.

# A folder listed here must exist: a missing one fails the configure instead of dropping its targets.
macro(vora_add_subdirectories)
    foreach(_dir ${ARGN})
        add_subdirectory(${_dir})
    endforeach()
endmacro()

# Warnings and common settings for the project's own targets.
function(vora_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# vora_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of one layer; its folder's parent is on the include path so that
# code includes "util/StatusCodes.h", "crypt/CryptBase.h" ... Window headers include their generated form
# classes (ui_*.h), so the library's generated headers are part of its interface.
function(vora_add_library name)
    cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
        $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include>)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    vora_target_defaults(${name})
    vora_add_layer_check(${name})
endfunction()

# vora_add_layer_check(<library>)
# Links every object of the library against only the libraries it declares (those below it), so that a call
# into a layer above fails the build with an undefined symbol instead of being resolved by the program's link.
function(vora_add_layer_check name)
    if(VORA_FUZZ)
        return()
    endif()
    set(_main ${CMAKE_BINARY_DIR}/vora_layer_check_main.cpp)
    # file(CONFIGURE) rewrites only a changed file, so a configure does not force a rebuild.
    file(CONFIGURE OUTPUT ${_main} CONTENT "int main() { return 0; }\n")
    add_executable(${name}_layer_check ${_main})
    set_target_properties(${name}_layer_check PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${name}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# vora_test_timeout(<var> <seconds>)
# A time limit given for the normal build, scaled for a sanitizer build, whose programs run several times slower.
function(vora_test_timeout var seconds)
    if(VORA_SANITIZE MATCHES "thread")
        math(EXPR seconds "${seconds} * 8")
    elseif(VORA_SANITIZE)
        math(EXPR seconds "${seconds} * 4")
    endif()
    set(${var} ${seconds} PARENT_SCOPE)
endfunction()

# vora_test_tmpdir(<var> <test name>)
# A temporary folder of the test's own in the build tree: nothing another program leaves in the machine's
# temporary folder slows the test down or meets its files.
function(vora_test_tmpdir var name)
    set(_dir ${CMAKE_BINARY_DIR}/test-tmp/${name})
    file(MAKE_DIRECTORY ${_dir})
    set(${var} ${_dir} PARENT_SCOPE)
endfunction()

# vora_add_test(<name> SOURCES ... LIBS ... TIMEOUT s [LABELS ...] [ENVIRONMENT ...])
# One Qt Test executable registered with CTest. Widget tests run on the offscreen platform, with a temporary
# folder of their own (TMPDIR).
# TIMEOUT is how long the test may take in the normal build on a loaded machine: several times what it takes
# there, so that reaching it means a hang, not a busy machine.
# Label "e2e" marks tests that drive the real program (left out of sanitizer runs);
# label "tsan" marks tests that the ThreadSanitizer build runs.
function(vora_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    if(NOT T_TIMEOUT)
        message(FATAL_ERROR "vora_add_test(${name}): give the test a TIMEOUT of its own")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        VORA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        VORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        VORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    vora_target_defaults(${name})
    add_test(NAME ${name} COMMAND ${name})
    vora_test_timeout(_timeout ${T_TIMEOUT})
    vora_test_tmpdir(_tmpdir ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TMPDIR=${_tmpdir};${T_ENVIRONMENT}"
        LABELS "${T_LABELS}"
        TIMEOUT ${_timeout})
endfunction()
