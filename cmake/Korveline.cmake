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
# its headers' examples (testing/header_examples.h).
function(korveline_add_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL core)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} korveline::testing
                          GTest::gtest_main korveline_warnings)
    target_compile_definitions(${name} PRIVATE
        KORVELINE_TESTDATA_DIR="${KORVELINE_TESTDATA_DIR}")
    if(CMAKE_CROSSCOMPILING AND WIN32)
        # Under Wine the user locale follows LC_ALL: en-US unless a test says. The tests
        # are listed when CTest starts, not in the build, so that no listing meets a Wine
        # server of the build that is ending; each test then uses the run's one server
        # (KORVELINE_WINE_FIXTURE). Each property holds one value: a list would reach the
        # listed tests split into further properties.
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                             PROPERTIES LABELS ${ARG_LABEL}
                             FIXTURES_REQUIRED ${KORVELINE_WINE_FIXTURE}
                             ENVIRONMENT LC_ALL=en_US.UTF-8)
    else()
        gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# korveline_wine_locale(test locale)
# Runs the Windows build's test `test` under Wine's user locale `locale` (de_DE, fr_FR),
# in the Wine prefix of that locale (wine-prefix-<locale> in the build folder, made by its
# first run) with that prefix's one server, the fixture wine_server_<locale>. Wine keeps
# the user locale's settings in the prefix's registry and rewrites them whenever a program
# of the prefix starts under another locale (a test, or one of Wine's own services), so
# that a program that shared a prefix with another locale's could read that locale's
# settings.
function(korveline_wine_locale test locale)
    set(environment "LANG=${locale}.UTF-8;LC_ALL=${locale}.UTF-8"
                    "KORVELINE_WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-prefix-${locale}")
    # Made once, by the first test of the locale (tests of several folders share it).
    get_property(fixture_made GLOBAL PROPERTY KORVELINE_WINE_FIXTURE_${locale})
    if(NOT fixture_made)
        set_property(GLOBAL PROPERTY KORVELINE_WINE_FIXTURE_${locale} ON)
        korveline_add_wine_server(wine_server_${locale} "${environment}")
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${environment}")
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine_server_${locale})
endfunction()

# korveline_add_wine_server(fixture [environment])
# The CTest fixture `fixture`: the tests <fixture>_start and <fixture>_stop, which start and
# end a Wine server and Wine's services (cmake/wine-server.in) in the prefix that
# `environment` names (by default the build's own).
function(korveline_add_wine_server fixture)
    foreach(step start stop)
        add_test(NAME ${fixture}_${step} COMMAND ${CMAKE_BINARY_DIR}/wine-server ${step})
        if(ARGC GREATER 1)
            set_tests_properties(${fixture}_${step} PROPERTIES ENVIRONMENT "${ARGV1}")
        endif()
    endforeach()
    set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture})
    set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()

# korveline_add_locale_test(name test_target filter [LABEL core])
# The Windows build's tests `filter` of `test_target` again under Wine's de-DE and fr-FR
# user locales, as the tests <name>_de_DE and <name>_fr_FR; each names its locale to the
# test in KORVELINE_TEST_LOCALE.
function(korveline_add_locale_test name test_target filter)
    cmake_parse_arguments(ARG "" "LABEL" "" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL core)
    endif()
    foreach(locale de_DE fr_FR)
        string(REPLACE "_" "-" windows_locale ${locale})
        add_test(NAME ${name}_${locale} COMMAND ${test_target} --gtest_filter=${filter})
        set_tests_properties(${name}_${locale} PROPERTIES
            LABELS ${ARG_LABEL}
            ENVIRONMENT "KORVELINE_TEST_LOCALE=${windows_locale}")
        korveline_wine_locale(${name}_${locale} ${locale})
    endforeach()
endfunction()

# The Windows build runs its programs (tests, test discovery) under Wine, in a prefix of
# its own inside the build folder, made here once (its first start takes seconds).
if(CMAKE_CROSSCOMPILING AND WIN32)
    find_program(KORVELINE_WINE NAMES wine wine64 REQUIRED)
    set(KORVELINE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

    # One Wine server for the whole test run (cmake/wine-server.in): the CTest fixture
    # that every Windows test requires (FIXTURES_REQUIRED ${KORVELINE_WINE_FIXTURE}).
    find_program(KORVELINE_WINESERVER NAMES wineserver REQUIRED)
    find_program(KORVELINE_SETSID setsid REQUIRED)
    set(KORVELINE_WINE_FONTS ${CMAKE_CURRENT_LIST_DIR}/wine-fonts)
    set(KORVELINE_WINE_DESKTOP_USER ${CMAKE_BINARY_DIR}/testing/korveline-wine-desktop-user.exe)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-server.in ${CMAKE_BINARY_DIR}/wine-server @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(KORVELINE_WINE_FIXTURE wine_server)
    if(KORVELINE_BUILD_TESTS)
        korveline_add_wine_server(${KORVELINE_WINE_FIXTURE})
    endif()
    if(NOT EXISTS ${KORVELINE_WINEPREFIX}/system.reg)
        message(STATUS "Making the Wine prefix ${KORVELINE_WINEPREFIX}")
        execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run wineboot --init
                        RESULT_VARIABLE wineboot_result OUTPUT_QUIET ERROR_QUIET)
        if(NOT wineboot_result EQUAL 0)
            message(FATAL_ERROR "wineboot --init failed (${wineboot_result})")
        endif()
    endif()
    execute_process(COMMAND ${KORVELINE_WINE_FONTS} ${KORVELINE_WINEPREFIX} COMMAND_ERROR_IS_FATAL ANY)
endif()
