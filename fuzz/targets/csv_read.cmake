verdigo_fuzz_target(csv_read SOURCES ${PROJECT_SOURCE_DIR}/fuzz/csv_read.cpp LIBS halvern_shared LARGE million_commas megabyte_lines many_short_records)
