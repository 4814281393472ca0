# Writes sw.js from its template: the list of the page's files and the hash of their contents,
# which names the cache of this build.
#   cmake -DPAGE_DIR=... -DSCRIPTS=first.js,... -DPICTURES=first-0.png,...
#         -DTEMPLATE=.../service_worker.js
#         -P stamp_service_worker.cmake
string(REPLACE "," ";" SCRIPTS "${SCRIPTS}")
string(REPLACE "," ";" PICTURES "${PICTURES}")
set(kept index.html ${SCRIPTS} algebra.js algebra.wasm manifest.webmanifest
         icon-192.png icon-512.png icon-maskable-192.png ${PICTURES})
set(hashes "")
set(quoted "")
foreach(file ${kept})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND hashes "${hash} ${file}\n")
  string(APPEND quoted "  '${file}',\n")
endforeach()
file(SHA256 ${TEMPLATE} hash)
string(APPEND hashes "${hash} sw.js\n")
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
set(FILES "${quoted}")
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)

# The folder holds this build's files alone: one an older build made (an icon since dropped)
# would be copied to a web server with the rest.
file(GLOB present RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
foreach(name ${present})
  list(FIND kept ${name} at)
  if(at EQUAL -1 AND NOT name STREQUAL "sw.js")
    file(REMOVE_RECURSE ${PAGE_DIR}/${name})
  endif()
endforeach()
