verdigo_fuzz_target(undo_journal SOURCES ${PROJECT_SOURCE_DIR}/fuzz/undo_journal.cpp LIBS kt2_document)
