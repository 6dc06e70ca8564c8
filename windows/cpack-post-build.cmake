# Run by cpack after each package (windows/CMakeLists.txt): the zip is written again by
# release.py, in a fixed order, as cpack adds the files in whatever order the file system lists
# them. The debug zip, of the .debug files the install kept, is written where the packages go,
# its files in the same folder as the program's, so that it unpacks over the program.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    cmake_path(GET package STEM LAST_ONLY top)
    set(debug_zip "${CPACK_PACKAGE_DIRECTORY}/${top}-debug.zip")
    foreach(pair "${CPACK_TEMPORARY_DIRECTORY}|${package}" "${CPACK_ZERUDAZER_DEBUG_DIR}|${debug_zip}")
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 from)
        list(GET pair 1 to)
        execute_process(
            COMMAND "${CPACK_ZERUDAZER_PYTHON}" "${CPACK_ZERUDAZER_RELEASE}" zip
                --epoch ${CPACK_ZERUDAZER_EPOCH} --top ${top} "${from}" "${to}"
            COMMAND_ERROR_IS_FATAL ANY
        )
    endforeach()
endforeach()
