# 32-bit ARM (armeabi-v7a phones: ARMv7 with hardware floating point, where
# long and pointers are 32 bits), built with Debian's cross compiler and run
# under qemu-user: the armhf preset.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(BRASSLO_CROSS_TRIPLE arm-linux-gnueabihf)
set(BRASSLO_CROSS_ARCH armhf)
set(BRASSLO_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
