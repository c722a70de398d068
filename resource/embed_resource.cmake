# Writes a C++ source that carries one file's bytes and registers them as an
# embedded resource of the module.
#   cmake -DINPUT=<file> -DOUTPUT=<cpp> -DNAME=<resource name> -DTYPE=<type> -P embed_resource.cmake
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _length)
if(_length EQUAL 0)
  message(FATAL_ERROR "embed_resource: ${INPUT} is empty")
endif()
# Two hex digits per byte, sixteen bytes per line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n\t" _bytes "${_bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${NAME} by resource/embed_resource.cmake; do not edit.
#include \"vstlayer/vstgui/embedded_resources.h\"

namespace {

const unsigned char bytes[] = {
	${_bytes}
};

const VSTGUI::EmbeddedResource resource {\"${NAME}\", \"${TYPE}\", bytes, sizeof (bytes)};
const VSTGUI::EmbeddedResourceRegistration registration (resource);

} // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
