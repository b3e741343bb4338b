# A headless soak that draws every frame, through the shop: the pictures held stay within their
# budget. Those drawn in the last half second stay past it while a new screen's go up (how many
# depends on when the worker has them ready), hence an eighth over it at most. The --stats line,
# with the peak memory at one minute and at the end, goes to the log for the figures.
file(REMOVE_RECURSE "${DIR}")
execute_process(
  COMMAND "${ORBELIA}" --headless --fast --autoplay --draw all --seconds ${SECONDS} --seed 5
          --stats --data-dir "${DIR}"
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the soak exited with ${rc}")
endif()
if(NOT out MATCHES "pictures held [0-9]+ \\([0-9.]+ MiB, peak ([0-9]+)\\.([0-9]) MiB, budget ([0-9]+) MiB\\)")
  message(FATAL_ERROR "no pictures in the --stats line")
endif()
math(EXPR peak "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
math(EXPR most "${CMAKE_MATCH_3} * 10 * 9 / 8")
if(peak GREATER most)
  message(FATAL_ERROR "pictures held peaked at ${CMAKE_MATCH_1}.${CMAKE_MATCH_2} MiB, an eighth "
                      "past the budget of ${CMAKE_MATCH_3} MiB")
endif()
