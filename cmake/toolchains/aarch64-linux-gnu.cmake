# 64-bit ARM Linux (the arm64-v8a phones' processor) with Debian's cross compiler and
# the :arm64 libraries installed beside the host's (scripts/arm.sh). Tests run under
# qemu-user.
set(QV_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QV_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
