verdigo_fuzz_target(macro_compile SOURCES ${PROJECT_SOURCE_DIR}/fuzz/macro_compile.cpp LIBS kt2_macro)
