// A picture of the 640x350 screen as a PNG with a palette of the colours it uses: few bits a
// pixel and small files, for the documentation's pictures and the page's first pictures.
#pragma once

#include <filesystem>
#include <string>

#include "console/raster.h"

namespace qa::tools {

// The PNG's bytes: the palette holds the colours the picture uses, in the order of the PC's
// palette, at the fewest bits a pixel that index them (1, 2, 4 or 8).
std::string palettePng(const ScreenPixels& colors);
// Writes `bytes` whole, to a new file beside `path` that then takes its name. False when it
// cannot.
bool writeWhole(const std::filesystem::path& path, const std::string& bytes);
// Writes the picture's PNG whole, as writeWhole does.
bool writePalettePng(const std::filesystem::path& path, const ScreenPixels& colors);

}  // namespace qa::tools
