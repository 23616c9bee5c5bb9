# The Windows Installer package, korveline-<version>-windows-x86_64.msi in the build
# folder (target korveline_msi, part of the build), made with Debian's wixl (msitools)
# from korveline.wxs.in: the ZIP's files, for the user alone (packaging/windows/README.txt
# says how it is installed and removed).
find_program(KORVELINE_WIXL wixl REQUIRED)
find_program(KORVELINE_MINGW_STRIP ${KORVELINE_MINGW_TRIPLE}-strip REQUIRED)

# Every package of a version keeps its codes, so that a later one replaces it
# (MajorUpgrade); the upgrade code stays for every version.
set(korveline_msi_upgrade 5B0F3E36-7C3A-4B7E-9E59-1B6A0C2D8F41)
set(KORVELINE_MSI_UPGRADE_CODE "{${korveline_msi_upgrade}}")
string(UUID korveline_msi_namespace NAMESPACE ${korveline_msi_upgrade} NAME korveline-msi
       TYPE SHA1 UPPER)
# korveline_msi_guid(variable name): the braced code of the package's part `name`.
function(korveline_msi_guid variable name)
    string(UUID guid NAMESPACE ${korveline_msi_namespace} NAME ${name} TYPE SHA1 UPPER)
    set(${variable} "{${guid}}" PARENT_SCOPE)
endfunction()
korveline_msi_guid(KORVELINE_MSI_PRODUCT_CODE product-${PROJECT_VERSION})
foreach(part UserPrograms Programs TsvFiles TsvDefault StartMenu)
    korveline_msi_guid(KORVELINE_MSI_GUID_${part} ${part})
endforeach()
set(KORVELINE_MSI_OPEN_COMMAND "&quot;[INSTALLDIR]korveline.exe&quot; &quot;%1&quot;")

# The licence folders as the ZIP has them (qt-licenses, cairo-licenses and theirs
# below): a component a folder, which holds its files and removes the folder.
set(KORVELINE_MSI_LICENCES "")
set(KORVELINE_MSI_LICENCE_REFS "")
set(korveline_msi_file 0)
# korveline_msi_folder(source name id indent [staged]): the folder `source`, installed as
# `name`, its parts named after `id`; its files are taken from `staged` (a path below the
# stage, by default `name`).
function(korveline_msi_folder source name id indent)
    set(staged ${name})
    if(ARGC GREATER 4)
        set(staged ${ARGV4})
    endif()
    korveline_msi_guid(guid ${id})
    set(xml "${indent}<Directory Id=\"${id}\" Name=\"${name}\">\n")
    string(APPEND xml "${indent}  <Component Id=\"${id}\" Win64=\"yes\" Guid=\"${guid}\">\n")
    string(APPEND xml "${indent}    <RegistryValue Root=\"HKCU\" Key=\"Software\\KORVELINE\" "
                      "Name=\"${id}\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
    list(SORT entries)
    set(folders "")
    foreach(entry ${entries})
        if(IS_DIRECTORY ${source}/${entry})
            list(APPEND folders ${entry})
        else()
            math(EXPR korveline_msi_file "${korveline_msi_file} + 1")
            string(APPEND xml "${indent}    <File Id=\"Licence_${korveline_msi_file}\" "
                              "Name=\"${entry}\" Source=\"${staged}/${entry}\"/>\n")
        endif()
    endforeach()
    string(APPEND xml "${indent}    <RemoveFolder Id=\"Remove_${id}\" On=\"uninstall\"/>\n")
    string(APPEND xml "${indent}  </Component>\n")
    string(APPEND KORVELINE_MSI_LICENCES "${xml}")
    string(APPEND KORVELINE_MSI_LICENCE_REFS "      <ComponentRef Id=\"${id}\"/>\n")
    foreach(folder ${folders})
        string(MAKE_C_IDENTIFIER "${folder}" folder_id)
        korveline_msi_folder(${source}/${folder} ${folder} ${id}_${folder_id} "${indent}  "
                             ${staged}/${folder})
    endforeach()
    string(APPEND KORVELINE_MSI_LICENCES "${indent}</Directory>\n")
    set(KORVELINE_MSI_LICENCES "${KORVELINE_MSI_LICENCES}" PARENT_SCOPE)
    set(KORVELINE_MSI_LICENCE_REFS "${KORVELINE_MSI_LICENCE_REFS}" PARENT_SCOPE)
    set(korveline_msi_file ${korveline_msi_file} PARENT_SCOPE)
endfunction()
korveline_msi_folder(${qt_licenses} qt-licenses QtLicences "            ")
if(KORVELINE_WITH_CAIRO)
    korveline_msi_folder(${cairo_licenses} cairo-licenses CairoLicences "            ")
    korveline_msi_folder(${font_licenses} font-licenses FontLicences "            ")
endif()

# The package's files gathered in one folder, which wixl reads them from (it takes no
# absolute names): the programs stripped, as in the ZIP, the README, the licences, the
# icon.
set(korveline_msi_stage ${CMAKE_CURRENT_BINARY_DIR}/msi)
set(korveline_msi ${CMAKE_BINARY_DIR}/korveline-${PROJECT_VERSION}-windows-x86_64.msi)
set(KORVELINE_MSI_ICON korveline.ico)
configure_file(windows/korveline.wxs.in ${korveline_msi_stage}/korveline.wxs @ONLY)
set(korveline_msi_licences COMMAND ${CMAKE_COMMAND} -E copy_directory ${qt_licenses}
                           ${korveline_msi_stage}/qt-licenses)
if(KORVELINE_WITH_CAIRO)
    list(APPEND korveline_msi_licences COMMAND ${CMAKE_COMMAND} -E copy_directory
         ${cairo_licenses} ${korveline_msi_stage}/cairo-licenses
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${font_licenses}
         ${korveline_msi_stage}/font-licenses)
endif()
add_custom_command(OUTPUT ${korveline_msi}
    COMMAND ${KORVELINE_MINGW_STRIP} -o ${korveline_msi_stage}/korveline.exe
            $<TARGET_FILE:korveline>
    COMMAND ${KORVELINE_MINGW_STRIP} -o ${korveline_msi_stage}/korveline-batch.exe
            $<TARGET_FILE:korveline-batch>
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/README.txt
            ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt ${KORVELINE_WINDOWS_ICON} ${korveline_msi_stage}
    ${korveline_msi_licences}
    COMMAND ${KORVELINE_WIXL} --arch x64 -o ${korveline_msi} korveline.wxs
    WORKING_DIRECTORY ${korveline_msi_stage}
    DEPENDS korveline korveline-batch korveline_windows_icon ${korveline_msi_stage}/korveline.wxs
            ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    VERBATIM)
add_custom_target(korveline_msi ALL DEPENDS ${korveline_msi})
set(KORVELINE_MSI ${korveline_msi})
