verdigo_fuzz_target(glyphor_hand_over SOURCES ${PROJECT_SOURCE_DIR}/fuzz/glyphor_hand_over.cpp LIBS glyphor_app)
