# Writes the plug-in list for the shipped plug-ins when there is none yet.
if(NOT EXISTS "${LIST}")
  file(WRITE "${LIST}"
    "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
    "[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
    "[StartMenu]\r\nPath=StartMenu.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n")
endif()
