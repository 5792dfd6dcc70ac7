# The program's name and version are declared once, by project() in the top CMakeLists.txt. The
# fourth number counts the betas of a version (0 is the release), so 4.7.0.6 reads "4.7b6" and
# 4.7.1.0 reads "4.7.1". Everything else (the interface texts' %v, the tray tip, the about box,
# VERSIONINFO, the manifest, the installer's name) takes them from the header made here.
set(KORVEX_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
if(NOT PROJECT_VERSION_PATCH EQUAL 0)
  string(APPEND KORVEX_VERSION_TEXT ".${PROJECT_VERSION_PATCH}")
endif()
if(NOT PROJECT_VERSION_TWEAK EQUAL 0)
  string(APPEND KORVEX_VERSION_TEXT "b${PROJECT_VERSION_TWEAK}")
endif()
set(KORVEX_VERSION_NUMBERS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
set(KORVEX_VERSION_DOTTED
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")

set(KORVEX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramVersion.h.in ${KORVEX_GENERATED_DIR}/ProgramVersion.h
               @ONLY)

# Gives a Windows binary its VERSIONINFO: the one version, its description and file name.
function(korvex_version_info target description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(KORVEX_VI_TYPE VFT_APP)
    set(KORVEX_VI_FILE "${name}.exe")
  else()
    set(KORVEX_VI_TYPE VFT_DLL)
    set(KORVEX_VI_FILE "${name}.dll")
  endif()
  set(KORVEX_VI_NAME "${name}")
  set(KORVEX_VI_DESCRIPTION "${description}")
  if(PROJECT_VERSION_TWEAK EQUAL 0)
    set(KORVEX_VI_FLAGS 0)
  else()
    set(KORVEX_VI_FLAGS VS_FF_PRERELEASE)
  endif()
  set(rc ${KORVEX_GENERATED_DIR}/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${KORVEX_GENERATED_DIR})
endfunction()
