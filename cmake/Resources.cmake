# Everything the program embeds, in one binary-data library (namespace BinaryData):
# - the three faces the look-and-feel uses and a condensed face, from Debian's
#   fonts-open-sans (installed by scripts/install-deps.sh);
# - our own pictures and demo sound in resources/named (the named resource set,
#   see src/app/look/NamedResources.cpp) and the device pictures in
#   resources/pictures (<family>_0.png small, <family>_2.png large).
# resources/make-resources.sh draws the pictures; its output is committed.
set(LUMEN_FONT_DIR /usr/share/fonts/truetype/open-sans CACHE PATH "Folder of the embedded faces")
set(_lumen_resources
  ${LUMEN_FONT_DIR}/OpenSans-Light.ttf
  ${LUMEN_FONT_DIR}/OpenSans-Regular.ttf
  ${LUMEN_FONT_DIR}/OpenSans-Semibold.ttf
  ${LUMEN_FONT_DIR}/OpenSans-CondLight.ttf)
file(GLOB _lumen_named CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/named/*.png ${CMAKE_SOURCE_DIR}/resources/named/*.wav)
file(GLOB _lumen_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/pictures/*.png)
list(APPEND _lumen_resources ${_lumen_named} ${_lumen_pictures})

# The framework's juceaide writes the library's sources from a list of the
# files. The list is rewritten only when it changes, and the generation depends
# on the list and on the files themselves: a new configure run leaves the
# generated sources (and so everything linked with them) alone, and a changed
# picture or face is generated anew.
function(lumen_add_binary_data target namespace header)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode)
  list(LENGTH ARGN _count)
  set(_outputs "")
  foreach(_i RANGE 1 ${_count})
    list(APPEND _outputs ${_dir}/BinaryData${_i}.cpp)
  endforeach()
  list(APPEND _outputs ${_dir}/${header})

  foreach(_file ${ARGN})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "Embedded resource ${_file} is missing")
    endif()
  endforeach()
  string(REPLACE ";" "\n" _list "${ARGN}")
  file(CONFIGURE OUTPUT ${_dir}/input_file_list CONTENT "${_list}\n" @ONLY)

  add_custom_command(OUTPUT ${_outputs}
    COMMAND juce::juceaide binarydata ${namespace} ${header} ${_dir} ${_dir}/input_file_list
    DEPENDS ${_dir}/input_file_list ${ARGN}
    VERBATIM)

  add_library(${target} STATIC ${_outputs})
  target_include_directories(${target} INTERFACE ${_dir})
  target_compile_features(${target} PRIVATE cxx_std_17)
  target_compile_definitions(${target} INTERFACE JUCE_TARGET_HAS_BINARY_DATA=1)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
endfunction()

lumen_add_binary_data(lumen_binary_data BinaryData BinaryData.h ${_lumen_resources})
