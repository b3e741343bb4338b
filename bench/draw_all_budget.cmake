# A headless soak that draws every frame, through the shop. The pictures held stay within their
# budget: those drawn in the last half second stay past it while a new screen's go up (how many
# depends on when the worker has them ready), hence an eighth over it at most. And what the
# process holds stays flat once the first minute has shown the screens a run draws: at the end
# the resident memory within MOST_RESIDENT_GROWTH and the peak within MOST_PEAK_GROWTH of the
# peak after the first minute, both in tenths of a MB. The peak has room for a moment at the
# shop's first showing, when its pictures are painted while the menu's are still held.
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
if(NOT out MATCHES "peak memory ([0-9]+)\\.([0-9]) MB \\(([0-9]+)\\.([0-9]) MB after the first minute, ([0-9]+)\\.([0-9]) MB resident at the end\\)")
  message(FATAL_ERROR "no memory after the first minute in the autoplay line")
endif()
# In tenths of a MB.
math(EXPR peakAtEnd "${CMAKE_MATCH_1} * 10 + ${CMAKE_MATCH_2}")
math(EXPR atOneMinute "${CMAKE_MATCH_3} * 10 + ${CMAKE_MATCH_4}")
math(EXPR residentAtEnd "${CMAKE_MATCH_5} * 10 + ${CMAKE_MATCH_6}")
function(at_most what grew most)
  if(grew GREATER most)
    math(EXPR whole "${grew} / 10")
    math(EXPR tenth "${grew} % 10")
    math(EXPR mostWhole "${most} / 10")
    math(EXPR mostTenth "${most} % 10")
    message(FATAL_ERROR "${what} grew by ${whole}.${tenth} MB past the peak after the first "
                        "minute, more than ${mostWhole}.${mostTenth} MB")
  endif()
endfunction()
math(EXPR grew "${residentAtEnd} - ${atOneMinute}")
at_most("the resident memory" ${grew} ${MOST_RESIDENT_GROWTH})
math(EXPR grew "${peakAtEnd} - ${atOneMinute}")
at_most("the peak memory" ${grew} ${MOST_PEAK_GROWTH})
