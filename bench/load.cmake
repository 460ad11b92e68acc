add_executable(boardload boardload.cpp)
target_link_libraries(boardload PRIVATE wb_engine wb_core wb_setup SQLiteCpp)
# The stand-in for the person at the screen is the tests' own.
target_include_directories(boardload PRIVATE ${PROJECT_SOURCE_DIR}/tests)
