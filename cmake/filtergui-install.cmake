# What `cmake --install` puts into a prefix, and the ZIP that CPack makes of it:
#   bin/                    the module, our platform DLLs, the resource DLL and the two programs
#   lib/                    import libraries
#   lib/cmake/filtergui/    the package configuration: find_package(filtergui)
#   include/filtergui/      the public headers
#   share/filtergui/        README, notices, the CSV column reference
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(FILTERGUI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/filtergui)
set(FILTERGUI_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/filtergui)

install(TARGETS filtergui vo_core vo_metaformats vo_baseui vo_dmapi
    EXPORT filterguiTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# Loaded by name at run time; nobody links against it.
install(TARGETS vo_baseresources RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS filterdb microscope-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/filtergui
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/filtergui/version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/filtergui)

install(EXPORT filterguiTargets NAMESPACE filtergui:: DESTINATION ${FILTERGUI_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/filterguiConfig.cmake.in
    ${PROJECT_BINARY_DIR}/filterguiConfig.cmake INSTALL_DESTINATION ${FILTERGUI_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/filterguiConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/filterguiConfig.cmake
    ${PROJECT_BINARY_DIR}/filterguiConfigVersion.cmake DESTINATION ${FILTERGUI_CMAKE_DIR})

# The CSV column reference is the README's section on export and import, cut out here so that
# it is written in one place only.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md FILTERGUI_README)
string(FIND "${FILTERGUI_README}" "### Export and import" FILTERGUI_CSV_BEGIN)
if(FILTERGUI_CSV_BEGIN LESS 0)
    message(FATAL_ERROR "README.md has no section \"### Export and import\"")
endif()
string(SUBSTRING "${FILTERGUI_README}" ${FILTERGUI_CSV_BEGIN} -1 FILTERGUI_CSV_SECTION)
string(FIND "${FILTERGUI_CSV_SECTION}" "\n## " FILTERGUI_CSV_END)
if(FILTERGUI_CSV_END GREATER 0)
    string(SUBSTRING "${FILTERGUI_CSV_SECTION}" 0 ${FILTERGUI_CSV_END} FILTERGUI_CSV_SECTION)
endif()
string(REPLACE "### Export and import" "# filterdb: export and import formats"
    FILTERGUI_CSV_SECTION "${FILTERGUI_CSV_SECTION}")
file(WRITE ${PROJECT_BINARY_DIR}/share/filterdb-csv.md "${FILTERGUI_CSV_SECTION}\n")

file(GLOB FILTERGUI_NOTICES ${PROJECT_SOURCE_DIR}/*NOTICES*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${FILTERGUI_NOTICES}
    ${PROJECT_BINARY_DIR}/share/filterdb-csv.md DESTINATION ${FILTERGUI_SHARE_DIR})

set(CPACK_PACKAGE_NAME filtergui)
set(CPACK_PACKAGE_VENDOR "filtergui developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Optical filter module of the microscopy imaging application")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

# Install into an empty prefix, build the example caller against it alone, run it.
add_test(NAME package_example
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/check-package.cmake)
set_tests_properties(package_example PROPERTIES TIMEOUT 300)
