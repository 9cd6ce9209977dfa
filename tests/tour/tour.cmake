# The tour of every screen on the window backend, offscreen; its pictures land
# in <build>/tour/. It runs on the full resource folder when the build makes
# one (real pictures and fonts), else on the fixture.
if(VELMORA_BUILD_RESOURCES AND TARGET resources)
  set(tour_resources ${VELMORA_RESOURCE_DIR})
else()
  set(tour_resources ${CMAKE_BINARY_DIR}/fixture)
endif()
add_test(NAME tour_screens
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_tour.sh $<TARGET_FILE:velmora>
                 ${tour_resources} ${CMAKE_BINARY_DIR}/tour)
set_tests_properties(tour_screens PROPERTIES TIMEOUT 300)
