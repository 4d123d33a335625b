# Runs the screenshot tool into a fresh folder: passes only when it exits 0 and every picture it
# promises is a non-empty PNG file. Called with -DTOOL=<the tool> -DOUT=<the folder>.
set(pictures
    main-window.png main-window-en.png main-window-es.png main-window-ja.png main-window-fr.png
    series-chooser.png inspector.png information.png terminology.png help.png help-plain.png
    palette.png about.png)

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "screenshots ended with ${code}")
endif()
foreach(name IN LISTS pictures)
  set(file "${OUT}/${name}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "screenshots wrote no ${name}")
  endif()
  file(SIZE "${file}" size)
  file(READ "${file}" signature LIMIT 8 HEX)
  if(size EQUAL 0 OR NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name} is not a PNG picture (${size} bytes)")
  endif()
endforeach()
