verdigo_fuzz_target(printer_names SOURCES ${PROJECT_SOURCE_DIR}/fuzz/printer_names.cpp LIBS kt2_print)
