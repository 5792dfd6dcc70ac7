# Writes the plug-in list for the shipped plug-ins: with SHIPPED, the list as it ships, written
# anew every time; otherwise a list beside the program, made only when there is none, from the
# list as it ships (the program rewrites that one, and its user may have changed it).
set(shipped_list
  "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
  "[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
  "[StartMenu]\r\nPath=StartMenu.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n")
if(SHIPPED)
  string(CONCAT text ${shipped_list})
  # Unchanged, it is left alone: the packages that take it are not made again for nothing.
  if(EXISTS "${LIST}")
    file(READ "${LIST}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${LIST}" "${text}")
  endif()
elseif(NOT EXISTS "${LIST}")
  file(WRITE "${LIST}" ${shipped_list})
endif()
