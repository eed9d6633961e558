# The posix thread variant is required: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER   ${FW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${FW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${FW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests run through wine64; the wrapper supplies the prefix and display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
