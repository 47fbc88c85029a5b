verdigo_fuzz_target(dates SOURCES ${PROJECT_SOURCE_DIR}/fuzz/dates.cpp LIBS HvLibrary)
