// Little-endian fields of the image file headers (ITEX, BMP, 16-bit camera
// bitmaps), which keep that byte order on every host whatever the byte-order
// preferences say. The fields are assembled from bytes, so the host's own
// order never matters.
#pragma once

#include <cstdint>

inline std::uint16_t GetLe16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t GetLeInt16(const unsigned char* p) {
  return static_cast<std::int16_t>(GetLe16(p));
}
inline std::uint32_t GetLe32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetLeInt32(const unsigned char* p) {
  return static_cast<std::int32_t>(GetLe32(p));
}

inline void PutLe16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutLe32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
