# Run by cmake --install once the program and its DLLs are in place (windows/CMakeLists.txt sets
# objcopy, epoch and debug_dir): each .exe and DLL is stripped and its debugging information
# kept in debug_dir, at the same relative path with .debug added and linked from the binary, as
# Debian's dbgsym packages keep it. Every installed file and folder, and the binaries' headers,
# then carry the time of the sources, so that the zip and the installer of one commit are the
# same bytes each time. Only what this install put in place is touched.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# Debian's MinGW binutils write this time into the PE header of what they rewrite.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(touched)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    file(RELATIVE_PATH name "${root}" "${file}")
    if(name MATCHES "\\.(exe|dll)$")
        set(debug "${debug_dir}/${name}.debug")
        cmake_path(GET debug PARENT_PATH folder)
        file(MAKE_DIRECTORY "${folder}")
        # Written under a name of its own first: two installs at once (the tests') may write the
        # same file, and neither reads the other's half.
        string(RANDOM LENGTH 8 tag)
        execute_process(COMMAND "${objcopy}" --only-keep-debug "${file}" "${debug}.${tag}"
            COMMAND_ERROR_IS_FATAL ANY)
        file(RENAME "${debug}.${tag}" "${debug}")
        execute_process(COMMAND "${objcopy}" --strip-all "--add-gnu-debuglink=${debug}" "${file}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND touched "${file}")
    # The folders up to the installed tree's own.
    cmake_path(GET name PARENT_PATH name)
    while(NOT name STREQUAL "")
        list(APPEND touched "${root}/${name}")
        cmake_path(GET name PARENT_PATH name)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES touched)
if(touched)
    execute_process(COMMAND touch -h -d @${epoch} ${touched} COMMAND_ERROR_IS_FATAL ANY)
endif()
