# Stages the app's asset folder: the pictures and their origins from assets/sprites, the font faces
# the app draws with and their licence, and files.txt, the list of every file in the folder. The app
# reads the list instead of probing or listing folders, which a phone's package cannot do.
# cmake -DSRC=<assets/> -DFONT_DIR=<dir of the faces> -DFONT_LICENCE=<file> -DFACES=<a,b> -DOUT=<dir> -P bundle.cmake
file(REMOVE_RECURSE "${OUT}")
file(GLOB pictures RELATIVE "${SRC}" "${SRC}/sprites/*.svg" "${SRC}/sprites/origins*.txt")
list(SORT pictures)
set(listing "")
foreach(f IN LISTS pictures)
  configure_file("${SRC}/${f}" "${OUT}/${f}" COPYONLY)
  string(APPEND listing "${f}\n")
endforeach()
string(REPLACE "," ";" FACES "${FACES}")
foreach(face IN LISTS FACES)
  if(NOT EXISTS "${FONT_DIR}/${face}")
    message(FATAL_ERROR "font face ${FONT_DIR}/${face} is missing (Debian package fonts-dejavu-core)")
  endif()
  configure_file("${FONT_DIR}/${face}" "${OUT}/fonts/${face}" COPYONLY)
  string(APPEND listing "fonts/${face}\n")
endforeach()
configure_file("${FONT_LICENCE}" "${OUT}/fonts/LICENCE.txt" COPYONLY)
string(APPEND listing "fonts/LICENCE.txt\n")
file(WRITE "${OUT}/files.txt" "${listing}")
