#include "data/SlideShowFiles.h"

#include <string>

#include "data/ImageFiles.h"

const char* GetSlideShowFilesWildcard() {
  static const std::string wildcard =
      std::string("All Supported Formats|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat;*.pic;*.img;*.bmp;"
                  "*.xpm|") +
      ImageFileFilter() + "|" + Data2DFileFilter() + "|" + GraphicFormatsFilter();
  return wildcard.c_str();
}

bool IsSlideShowFileKind(FileTypeCode code) {
  // A true-colour or compressed BMP keeps the bare BMP code, which has no
  // kind bit of its own; it is a graphic file all the same.
  constexpr FileTypeCode kPictureKinds =
      FileCode::Image | FileCode::ColourPicture | FileCode::Data2D;
  return (code & kPictureKinds) != 0 || (code & (FileCode::Bmp | FileCode::Xpm | FileCode::Gif));
}
