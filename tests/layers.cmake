# Fails when a library's headers are included outside the layers allowed to see them, or a folder
# of src includes one it does not sit on.
# Run as: cmake -DSRC=<src dir> -P layers.cmake
cmake_minimum_required(VERSION 3.20)  # IN_LIST, and lists that keep empty elements
set(rules
  "SDL|backend,platform,app"
  "box2d|engine"
  "sqlite3|platform"
  "nlohmann|platform")
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
set(bad "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 lib)
  list(GET parts 1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SRC} ${f})
    string(REGEX MATCH "^[^/]+" layer "${rel}")
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${lib}[/_.A-Za-z0-9]*[>\"]")
    if(hits)
      set(ok FALSE)
      foreach(a ${allowed})
        if(layer STREQUAL a)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND bad "${rel}: ${hits}")
      endif()
    endif()
  endforeach()
endforeach()

# The folders bottom-up: each may include its own files and those of the folders listed for it,
# so that no two folders include each other. A folder without a rule fails, so a new one says
# where it sits.
set(folders
  "engine|"
  "art|engine"
  "platform|engine"
  "backend|engine,art,platform"
  "player_data|engine,platform"
  "screen_base|engine,art,platform,player_data"
  "shop|engine,platform,player_data,screen_base"
  "run|engine,art,platform,player_data,shop,screen_base"
  "tutorial|engine,art,platform,player_data,shop,screen_base,run"
  "services|engine,art,platform,player_data,shop,screen_base,run"
  "ads|engine,art,platform,player_data,shop,screen_base,run,services"
  "progression|engine,art,platform,player_data,shop,screen_base,run,services,ads"
  "career|engine,art,platform,player_data,shop,screen_base,run,services,ads"
  "shell|engine,art,platform,player_data,shop,screen_base,run,tutorial,services,ads,career"
  "scenes|engine,art,platform,player_data,shop,screen_base,run,tutorial,services,ads,progression,career,shell"
  "app|engine,art,backend,platform,player_data,shop,screen_base,run,tutorial,services,ads,progression,career,shell,scenes")
set(ruled "")
foreach(rule ${folders})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(APPEND ruled ${folder})
endforeach()
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(top ${tops})
  if(IS_DIRECTORY ${SRC}/${top} AND NOT top IN_LIST ruled)
    list(APPEND bad "src/${top}: a folder with no rule in tests/layers.cmake")
  endif()
endforeach()
foreach(rule ${folders})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(allowed ${folder})
  if(n GREATER 1)
    list(GET parts 1 below)
    string(REPLACE "," ";" below "${below}")
    list(APPEND allowed ${below})
  endif()
  file(GLOB_RECURSE own ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  foreach(f ${own})
    file(RELATIVE_PATH rel ${SRC} ${f})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(h ${hits})
      string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]+)[>\"].*$" "\\1" path "${h}")
      # As the compiler finds it: a quoted name beside the file first, then under src.
      set(found "")
      if(h MATCHES "\"" AND EXISTS ${here}/${path})
        get_filename_component(found ${here}/${path} ABSOLUTE)
      elseif(EXISTS ${SRC}/${path})
        get_filename_component(found ${SRC}/${path} ABSOLUTE)
      endif()
      if(found)
        file(RELATIVE_PATH target ${SRC} ${found})
        string(REGEX MATCH "^[^/]+" inc "${target}")
        if(NOT target MATCHES "^\\.\\." AND IS_DIRECTORY ${SRC}/${inc} AND NOT inc IN_LIST allowed)
          list(APPEND bad "${rel}: ${h} (${folder} does not sit on ${inc})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes outside their layer:\n  ${text}")
endif()
