# The Windows programs' resources, compiled with mingw-w64's windres: the icon of the
# Linux package (packaging/icons, put together by icoutils' icotool), version
# information and a manifest.
enable_language(RC)
find_program(KORVELINE_ICOTOOL icotool REQUIRED)

set(korveline_icons ${PROJECT_SOURCE_DIR}/packaging/icons)
set(KORVELINE_WINDOWS_ICON ${CMAKE_BINARY_DIR}/packaging/windows/korveline.ico)
# Every size the package has, the largest kept as PNG, as Windows keeps it.
set(korveline_icon_sizes 16 24 32 48 64 128)
set(korveline_icon_inputs)
foreach(size ${korveline_icon_sizes})
    list(APPEND korveline_icon_inputs ${korveline_icons}/org.korveline.Korveline-${size}.png)
endforeach()
add_custom_command(OUTPUT ${KORVELINE_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/windows
    COMMAND ${KORVELINE_ICOTOOL} --create --output=${KORVELINE_WINDOWS_ICON}
            ${korveline_icon_inputs} --raw=${korveline_icons}/org.korveline.Korveline-256.png
    DEPENDS ${korveline_icon_inputs} ${korveline_icons}/org.korveline.Korveline-256.png
    VERBATIM)
add_custom_target(korveline_windows_icon DEPENDS ${KORVELINE_WINDOWS_ICON})

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE KORVELINE_RC_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)

# korveline_windows_resources(target NAME name DESCRIPTION text ASSEMBLY id)
# Gives the program `target` the icon, its version information (`name`.exe, described as
# `text`) and a manifest naming it `id`.
function(korveline_windows_resources target)
    cmake_parse_arguments(ARG "" "NAME;DESCRIPTION;ASSEMBLY" "" ${ARGN})
    set(KORVELINE_RC_NAME ${ARG_NAME})
    set(KORVELINE_RC_FILE ${ARG_NAME}.exe)
    set(KORVELINE_RC_DESCRIPTION ${ARG_DESCRIPTION})
    set(KORVELINE_RC_ASSEMBLY ${ARG_ASSEMBLY})
    set(KORVELINE_RC_ICON ${KORVELINE_WINDOWS_ICON})
    set(folder ${CMAKE_BINARY_DIR}/packaging/windows)
    set(KORVELINE_RC_MANIFEST ${folder}/${ARG_NAME}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in
                   ${KORVELINE_RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in
                   ${folder}/${ARG_NAME}.rc @ONLY)
    target_sources(${target} PRIVATE ${folder}/${ARG_NAME}.rc)
    set_source_files_properties(${folder}/${ARG_NAME}.rc PROPERTIES
        OBJECT_DEPENDS "${KORVELINE_WINDOWS_ICON};${KORVELINE_RC_MANIFEST}")
    add_dependencies(${target} korveline_windows_icon)
endfunction()
