verdigo_fuzz_target(app_requests SOURCES ${PROJECT_SOURCE_DIR}/fuzz/app_requests.cpp LIBS kt2_app)
