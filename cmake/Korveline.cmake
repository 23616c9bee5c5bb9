# Build helpers shared by every folder.

# Warnings, per target (link it PRIVATE).
add_library(korveline_warnings INTERFACE)
target_compile_options(korveline_warnings INTERFACE
    -Wall -Wextra -Wconversion -Wshadow
    $<$<BOOL:${KORVELINE_WERROR}>:-Werror>)

# Numeric code: faults are found from the values (numtext/fp_env.h), which holds only
# while every operation keeps its IEEE meaning; this overrides a -ffast-math that may
# come in through CMAKE_CXX_FLAGS.
add_library(korveline_numeric INTERFACE)
target_compile_options(korveline_numeric INTERFACE -fno-fast-math)

# The test data that ships with the project's shared folder.
set(KORVELINE_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/testdata" CACHE PATH
    "Folder holding decimal-to-double.tsv")

# korveline_add_library(name SOURCES a.cpp ... [PUBLIC_DEPS lib ...] [NUMERIC])
# The static library korveline_<name>, known as korveline::<name>, whose headers are
# included by their root path ("numtext/utf.h"), built with the project's warnings.
# NUMERIC: its arithmetic keeps every IEEE meaning (korveline_numeric).
function(korveline_add_library name)
    cmake_parse_arguments(ARG "NUMERIC" "" "SOURCES;PUBLIC_DEPS" ${ARGN})
    set(target korveline_${name})
    add_library(${target} STATIC ${ARG_SOURCES})
    add_library(korveline::${name} ALIAS ${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE korveline_warnings)
    if(ARG_NUMERIC)
        target_link_libraries(${target} PRIVATE korveline_numeric)
    endif()
endfunction()

# korveline_add_test(name SOURCES a.cpp ... LIBS lib ... [LABEL core])
# One GoogleTest executable; each TEST becomes its own CTest test. Every test may read
# its headers' examples (numtext/testing/header_examples.h).
function(korveline_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL core)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} korveline::numtext_testing
                          GTest::gtest_main korveline_warnings)
    target_compile_definitions(${name} PRIVATE
        KORVELINE_TESTDATA_DIR="${KORVELINE_TESTDATA_DIR}")
    gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
