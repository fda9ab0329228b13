#pragma once
#include <string>

namespace engine {

// The width / height of a picture file, read from its header alone: an SVG's root element
// (its width and height, else its viewBox) or a PNG's header chunk. 0 when the file is
// neither or says nothing usable; the caller then decodes the picture to find out.
float pictureAspectFromHeader(const std::string& path);

}  // namespace engine
