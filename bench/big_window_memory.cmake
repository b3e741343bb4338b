# The memory budget of a tall phone's window, 120 MB at 1080 x 2340: a headless run draws every
# frame with SDL's software renderer, as a window without a graphics device does, into an
# offscreen window of that size, through the start menu and the pilot's ranked run. It measures
# the program's peak resident memory (VmHWM) with its pictures, texts and the renderer's frames;
# not X's shared window pixels, nor OpenGL, which a window with a graphics device draws with.
file(REMOVE_RECURSE "${DIR}")
execute_process(
  COMMAND "${ORBELIA}" --headless --fast --autoplay --draw all --window 1080x2340
          --seconds ${SECONDS} --seed 5 --stats --data-dir "${DIR}"
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run exited with ${rc}")
endif()
if(NOT out MATCHES "stats: [^\n]*peak memory ([0-9]+)\\.[0-9] MB")
  message(FATAL_ERROR "no peak memory in the --stats line")
endif()
if(CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "the peak memory could not be read (no /proc?)")
endif()
if(CMAKE_MATCH_1 GREATER_EQUAL ${MOST_MB})
  message(FATAL_ERROR "a 1080x2340 window peaked at ${CMAKE_MATCH_1} MB, past ${MOST_MB} MB")
endif()
