# 64-bit ARM (arm64-v8a phones), built with Debian's cross compiler and run
# under qemu-user: the arm64 preset.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BRASSLO_CROSS_TRIPLE aarch64-linux-gnu)
set(BRASSLO_CROSS_ARCH arm64)
set(BRASSLO_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
