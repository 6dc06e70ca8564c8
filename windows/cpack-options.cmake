# Options cpack sets per generator: the zip unpacks into a folder named after it, which NSIS
# cannot make, as the user chooses where the program goes.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
