# Shared by the ARM toolchain files: Debian's cross compiler for
# BRASSLO_CROSS_TRIPLE, the libraries of Debian's multiarch packages for
# BRASSLO_CROSS_ARCH (scripts/install-deps.sh installs both), and qemu-user
# to run what was built: the tests, and the programs the tests start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BRASSLO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRASSLO_CROSS_TRIPLE}-g++)
# Multiarch: headers in /usr/include and /usr/include/<triple>, libraries and
# CMake package files in /usr/lib/<triple>; the machine's own, in its own
# triple's folders, are not searched, and pkg-config's cross wrapper reads
# only the ARM packages' files.
set(CMAKE_LIBRARY_ARCHITECTURE ${BRASSLO_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE ${BRASSLO_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "")
# The ARM libraries' loader and libc are the multiarch ones
# (/lib/ld-linux-*.so, /usr/lib/<triple>), found without a prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRASSLO_CROSS_QEMU})

# jni.h and libjvm from the ARM JDK; javac and java stay the machine's own
# (a Java program that loads an ARM library runs the ARM JDK's java under
# the emulator).
set(BRASSLO_TARGET_JDK /usr/lib/jvm/java-17-openjdk-${BRASSLO_CROSS_ARCH})
set(JAVA_INCLUDE_PATH ${BRASSLO_TARGET_JDK}/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 ${BRASSLO_TARGET_JDK}/include/linux CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH ${BRASSLO_TARGET_JDK}/include CACHE PATH "")
set(JAVA_JVM_LIBRARY ${BRASSLO_TARGET_JDK}/lib/server/libjvm.so CACHE FILEPATH "")
