# Built by clang as its own project (the main build uses g++): the reader's
# fuzz target under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
cmake_minimum_required(VERSION 3.25)
project(value_codec_libfuzzer CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(QCoro6 REQUIRED COMPONENTS Core)
add_executable(value_codec_libfuzzer @NALVO_SOURCE_DIR@/src/platform/cloud/ValueCodec.cpp
               @CMAKE_CURRENT_SOURCE_DIR@/fuzz/value_codec_target.cpp)
target_include_directories(value_codec_libfuzzer PRIVATE @NALVO_SOURCE_DIR@/src/platform)
target_compile_options(value_codec_libfuzzer PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
target_link_options(value_codec_libfuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(value_codec_libfuzzer PRIVATE Qt6::Core QCoro6::Core)
