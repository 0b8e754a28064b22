# 32-bit ARM Linux, hard float (the armeabi-v7a phones' processor: 32-bit long, size_t and
# pointers) with Debian's cross compiler and the :armhf libraries installed beside the
# host's (scripts/arm.sh). Tests run under qemu-user.
set(QV_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(QV_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
# GCC notes on every std::sort of a vector that its 7.1 release changed how such iterators
# are passed on this processor; nothing here mixes code built by older compilers.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
