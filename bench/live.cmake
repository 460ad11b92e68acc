# The live board's latency, idle cost and effect on writers; real processes.
add_executable(liveboard liveboard.cpp)
target_link_libraries(liveboard PRIVATE wb_deskboard wb_setup)
