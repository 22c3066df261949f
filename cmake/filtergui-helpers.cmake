# One shared library of ours: exports through <NAME>_BUILD, public headers from include/.
function(filtergui_add_dll target build_define)
    add_library(${target} SHARED ${ARGN})
    target_compile_definitions(${target} PRIVATE ${build_define})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:include>)
    set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()

# A googletest program registered as one CTest test. Under Wine the exit code alone is not
# trusted: the run must print gtest's PASSED line and no FAILED line or wrapper exit report.
function(filtergui_add_gtest target)
    add_executable(${target} ${ARGN})
    target_link_libraries(${target} PRIVATE gtest gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ test"
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];wine-run: exit code;ERROR: AddressSanitizer;ERROR: LeakSanitizer;runtime error:"
        TIMEOUT 300
        ENVIRONMENT "FILTERGUI_STORAGE_DIR=${CMAKE_BINARY_DIR}/test-storage/${target}")
endfunction()
