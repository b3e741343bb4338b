# A headless soak that draws every frame, through the shop: the pictures held never pass their
# budget (those on screen aside, which this path never needs). The --stats line, with the peak
# memory at one minute and at the end, goes to the log for the figures.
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
math(EXPR budget "${CMAKE_MATCH_3} * 10")
if(peak GREATER budget)
  message(FATAL_ERROR "pictures held peaked at ${CMAKE_MATCH_1}.${CMAKE_MATCH_2} MiB, past the "
                      "budget of ${CMAKE_MATCH_3} MiB")
endif()
