# Lays out the generated pictures for review; run by the contact_sheets target.
file(GLOB sticker_thumbs RELATIVE ${RESOURCES} ${RESOURCES}/*-thumb-rgb.jpg)
file(GLOB sticker_files RELATIVE ${RESOURCES}
  ${RESOURCES}/beard*.png ${RESOURCES}/frame?.png ${RESOURCES}/sniper.png ${RESOURCES}/arrow_right.png
  ${RESOURCES}/watermark.png ${RESOURCES}/animated-star-image-0151.gif ${RESOURCES}/clown.png)
list(SORT sticker_thumbs)
list(SORT sticker_files)
set(stickers "")
foreach(f IN LISTS sticker_thumbs sticker_files)
  list(APPEND stickers ${RESOURCES}/${f})
endforeach()
execute_process(COMMAND ${TOOL} ${OUT}/stickers.png --background white --cell 140 --columns 10 ${stickers}
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB backgrounds ${RESOURCES}/canstockphoto*.jpg)
file(GLOB frames ${RESOURCES}/frame-*.jpg)
list(SORT backgrounds)
list(SORT frames)
execute_process(COMMAND ${TOOL} ${OUT}/backgrounds-frames.png --background checker --cell 200 --columns 5 ${backgrounds} ${frames}
  COMMAND_ERROR_IS_FATAL ANY)

# The face-in-picture scenes, the gallery and the eye picture, then their masks: the manifest's
# F6 rows without the thumbnails.
file(STRINGS ${MANIFEST} scene_rows REGEX "^[^\t]+\tF6\t")
set(scene_pictures "")
set(scene_masks "")
foreach(row IN LISTS scene_rows)
  string(REGEX REPLACE "\t.*" "" name "${row}")
  if(name MATCHES "-thumb\\.jpg$")
    continue()
  elseif(name MATCHES "alpha")
    list(APPEND scene_masks ${RESOURCES}/${name})
  else()
    list(APPEND scene_pictures ${RESOURCES}/${name})
  endif()
endforeach()
execute_process(COMMAND ${TOOL} ${OUT}/scenes.png --background white --cell 200 --columns 8 ${scene_pictures} ${scene_masks}
  COMMAND_ERROR_IS_FATAL ANY)
