# The tour of every screen on the window backend, offscreen, on the fixture
# resources; its pictures land in <build>/tour/.
add_test(NAME tour_screens
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_tour.sh $<TARGET_FILE:velmora>
                 ${CMAKE_BINARY_DIR}/fixture ${CMAKE_BINARY_DIR}/tour)
set_tests_properties(tour_screens PROPERTIES TIMEOUT 300)
