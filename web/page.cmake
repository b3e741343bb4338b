# The page: orbelia.js with its WebAssembly module, thread worker and the packed font, beside the
# page's own files. Included by the top CMakeLists for the browser build only.
set(web_font_dir /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${web_font_dir}/${font})
    message(FATAL_ERROR "${web_font_dir}/${font} is missing: install fonts-dejavu-core")
  endif()
endforeach()
# CMake would mangle the $ of these names: they go in a response file.
set(web_rsp ${CMAKE_BINARY_DIR}/web-link.rsp)
file(WRITE ${web_rsp} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
# A pool for every thread the game starts (services, ads, crash reporter, pictures, sounds, and
# the painter's bands), so that none waits for a worker to be made. The pool loads beside the
# game's start rather than before it: a thread started meanwhile runs once its worker has loaded,
# and the frames that wait on a thread wait for that first (BrowserFrame).
set(web_threads 8)
# A fixed memory: growing one that threads share makes the runtime check for a moved buffer at
# each of its accesses to it (a page that could grow to 1 GiB ran the pilot 3 to 9 % slower). In
# an hour of the pilot (career, ranked, shop, sound on) the heap held at most 99 MiB when the
# pictures' budget was 48 MiB, 66 MiB with 16, and a growing memory grew to 111 MiB: about twice
# the most measured. bench/web_bench.py checks that the heap stays flat and within half of it.
math(EXPR web_memory "224 * 1024 * 1024")
target_link_options(orbelia PRIVATE
  "@${web_rsp}"
  -sPTHREAD_POOL_SIZE=${web_threads} -sPTHREAD_POOL_SIZE_STRICT=0 -sPTHREAD_POOL_DELAY_LOAD=1
  -sINITIAL_MEMORY=${web_memory}
  # SDL's renderer draws with WebGL 1's own calls: turning on every extension the browser has
  # took a tenth of the page's start, a round trip to the GPU process each.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV,ccall]
  -sEXPORTED_FUNCTIONS=[_main,_orbelia_web_back,_orbelia_web_background,_orbelia_web_storage,_orbelia_web_audio,_orbelia_web_heap,_htons,_ntohs]
  -sMINIFY_HTML=0
  -lidbfs.js
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_target_properties(orbelia PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/library.js")
