// PNG files through libpng's simple interface: the game needs only to write screenshots and
// art sheets and to read them back in tests, so it links libpng alone rather than a loader
// of every picture format (and the dozen libraries those bring into every start).
#include <png.h>

#include <cstring>

#include "platform/png_file.h"

namespace engine {

bool SavePng(const Image& image, const std::string& path, std::string& whyNot) {
    if (image.Empty()) {
        whyNot = "empty picture";
        return false;
    }
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    static_assert(sizeof(Rgba) == 4, "pixels are four bytes, R G B A");
    const bool ok = png_image_write_to_file(&info, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    if (!ok) whyNot = info.message[0] ? info.message : "could not write " + path;
    png_image_free(&info);
    return ok;
}

bool LoadPng(const std::string& path, Image& image, std::string& whyNot) {
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&info, path.c_str()) == 0) {
        whyNot = info.message[0] ? info.message : "could not read " + path;
        png_image_free(&info);
        return false;
    }
    info.format = PNG_FORMAT_RGBA;
    Image read(static_cast<int>(info.width), static_cast<int>(info.height));
    if (png_image_finish_read(&info, nullptr, read.pixels.data(), 0, nullptr) == 0) {
        whyNot = info.message[0] ? info.message : "could not read " + path;
        png_image_free(&info);
        return false;
    }
    image = std::move(read);
    return true;
}

}  // namespace engine
