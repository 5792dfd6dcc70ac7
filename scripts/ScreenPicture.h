// Screen capture into a 32-bit bitmap and BMP file writing, over GDI.
#pragma once

#include <string>

namespace pellamix {

// Copies the primary screen into a bitmap of the screen metrics' size and writes it as a BMP
// file. A file that cannot be written is left as it was; no partial file stays behind.
bool SaveScreenPicture(const std::string& fileName) noexcept;

// Writes the parts one after the other into a temporary file beside the target, then moves it
// over the target in one step.
bool WriteFileReplacing(const std::string& fileName, const void* head, unsigned long headSize,
                        const void* body, unsigned long bodySize) noexcept;

}  // namespace pellamix
