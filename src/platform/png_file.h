#pragma once
// Pictures in memory to and from PNG files, for tools and tests (art sheets, screenshots).
#include <string>

#include "platform/image.h"

namespace engine {

// False, with the reason in `whyNot`, when the file could not be written.
bool SavePng(const Image& image, const std::string& path, std::string& whyNot);
// Reads a PNG into `image` (straight alpha). False, with the reason, when it cannot.
bool LoadPng(const std::string& path, Image& image, std::string& whyNot);

}  // namespace engine
