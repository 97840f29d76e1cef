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
juce_add_binary_data(lumen_binary_data HEADER_NAME BinaryData.h NAMESPACE BinaryData
                     SOURCES ${_lumen_resources})
set_target_properties(lumen_binary_data PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
