# Proves that the installed package is complete: installs the build into an empty prefix,
# builds the example caller against that prefix alone and runs it under Wine.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P check-package.cmake
set(work ${BUILD_DIR}/package-check)
set(prefix ${work}/prefix)
file(REMOVE_RECURSE ${work})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
    endif()
    set(RUN_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file
        bin/filtergui.dll bin/vo_core.dll bin/vo_metaformats.dll bin/vo_baseui.dll
        bin/vo_dmapi.dll bin/vo_baseresources.dll bin/filterdb.exe bin/microscope-demo.exe
        lib/libfiltergui.dll.a lib/libvo_core.dll.a lib/cmake/filtergui/filterguiConfig.cmake
        lib/cmake/filtergui/filterguiConfigVersion.cmake include/filtergui/filtergui.h
        include/filtergui/version.h share/filtergui/README.md
        share/filtergui/THIRD_PARTY_NOTICES.md share/filtergui/filterdb-csv.md)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the package lacks ${file}")
    endif()
endforeach()

# Only the prefix: no path into the source or build tree reaches the example's build.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/lookup_colors -B ${work}/example -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${work}/example)

# The DLLs are found through the prefix's bin folder, as a caller's PATH would hold it.
file(MAKE_DIRECTORY ${work}/storage)
run(${CMAKE_COMMAND} -E env WINEPREFIX=${BUILD_DIR}/wineprefix "WINEPATH=Z:${prefix}/bin"
    FILTERGUI_STORAGE_DIR=${work}/storage
    ${SOURCE_DIR}/cmake/wine-run.sh ${work}/example/lookup_colors.exe Brght 3)
message("${RUN_OUTPUT}")
if(NOT RUN_OUTPUT MATCHES "Brght -> Neutral Density:( 0x[0-9A-F]+)+\n")
    message(FATAL_ERROR "unexpected output of the example")
endif()
