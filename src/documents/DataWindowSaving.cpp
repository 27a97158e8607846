/*
 * Maps a window kind and a file name's extension to a writer description: a format, a file code
 * and two further settings carried from the table. It writes the window's data, image data or
 * display picture with that writer. ChooseSaveWriter and SaveWriterExtensions both read the one
 * kWriters table, so the extensions offered and the extensions accepted are the same for each
 * kind. WriteDataWindowFile then chooses the field and the number format by the writer's format
 * alone.
 */
#include "documents/DataWindowSaving.h"

#include <cstdio>
#include <string>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/ImageFiles.h"
#include "data/NumberFormat.h"
#include "data/Palette.h"
#include "data/Paths.h"

namespace {

// The kinds of window as the saving sees them.
enum class SaveKind { Image, Picture, StepFunction, Data2D, Other };

// Error windows become Other, which has no rows and so can be saved under no name.
SaveKind SaveKindOf(WindowKind kind) {
  if (kind == WindowKind::Image) return SaveKind::Image;
  if (kind == WindowKind::Picture) return SaveKind::Picture;
  if (kind == WindowKind::StepFunction) return SaveKind::StepFunction;
  if (IsData2DKind(kind)) return SaveKind::Data2D;
  return SaveKind::Other;
}

// A (kind, extension) pair selects one row; the whole SaveWriter is returned as it stands.
struct WriterRow {
  SaveKind kind;
  const char* extension;  // lower case, without the dot
  SaveWriter writer;
};

using F = SaveFormat;
// The binary variants of 2D data take the tag of the data's own kind,
// whichever of the five extensions the name has.
// clang-format off
const WriterRow kWriters[] = {
    {SaveKind::Image,        "bmp", {F::ImageBmp,        FileCode::BmpFile,                        false, 2}},
    {SaveKind::Image,        "pic", {F::ImageItex,       FileCode::ItexImage,                      false, 2}},
    {SaveKind::Image,        "dat", {F::ImageAscii,      FileCode::AsciiImage,                     true,  2}},
    {SaveKind::Image,        "aim", {F::ImageRawAscii,   FileCode::RawAscii | FileCode::Image,     true,  1}},
    {SaveKind::Image,        "img", {F::ImageBinary,     FileCode::BinaryImage,                    false, 2}},
    {SaveKind::Image,        "bim", {F::ImageRawBinary,  FileCode::RawBinary | FileCode::Image,    false, 1}},
    {SaveKind::Picture,      "bmp", {F::DisplayBmp,      FileCode::BmpFile,                        false, 2}},
    {SaveKind::StepFunction, "bmp", {F::StepFunctionBmp, FileCode::BmpFile,                        false, 2}},
    {SaveKind::Data2D,       "dat", {F::DataAscii,       FileCode::Ascii,                          true,  2}},
    {SaveKind::Data2D,       "asc", {F::DataRawAscii,    FileCode::RawAscii,                       true,  1}},
    {SaveKind::Data2D,       "pha", {F::DataBinary,      FileCode::Binary,                         false, 2}},
    {SaveKind::Data2D,       "m2p", {F::DataBinary,      FileCode::Binary,                         false, 2}},
    {SaveKind::Data2D,       "frq", {F::DataBinary,      FileCode::Binary,                         false, 2}},
    {SaveKind::Data2D,       "tor", {F::DataBinary,      FileCode::Binary,                         false, 2}},
    {SaveKind::Data2D,       "bin", {F::DataBinary,      FileCode::Binary,                         false, 2}},
    {SaveKind::Data2D,       "b2d", {F::DataRawBinary,   FileCode::RawBinary,                      false, 1}},
    {SaveKind::Data2D,       "bmp", {F::DisplayBmp,      FileCode::BmpFile,                        false, 2}},
};
// clang-format on

}  // namespace

SaveWriter ChooseSaveWriter(WindowKind kind, const char* fileName) {
  const std::string extension = LowerExtension(fileName);
  // A name without an extension gets a default-constructed writer, just like an unknown extension.
  if (extension.empty()) return SaveWriter();
  const SaveKind saveKind = SaveKindOf(kind);
  for (const WriterRow& row : kWriters)
    if (row.kind == saveKind && extension == row.extension) return row.writer;
  return SaveWriter();
}

std::vector<std::string> SaveWriterExtensions(WindowKind kind) {
  std::vector<std::string> extensions;
  const SaveKind saveKind = SaveKindOf(kind);
  if (saveKind == SaveKind::Other) return extensions;
  for (const WriterRow& row : kWriters)
    if (row.kind == saveKind) extensions.push_back(std::string(".") + row.extension);
  return extensions;
}

const char* DataWindowFileWildcard(WindowKind kind, const DoubleField& data,
                                   const ByteField& image) {
  switch (SaveKindOf(kind)) {
    case SaveKind::Image:
      return ImageSaveFilter(image);
    case SaveKind::Data2D:
      return Data2DSaveFilter(data);
    case SaveKind::Picture:
    case SaveKind::StepFunction:
      return PaletteBitmapFilter();
    case SaveKind::Other:
      break;
  }
  // Windows that cannot be saved get no filter, so callers must handle null.
  return nullptr;
}

bool CanSaveDataWindowName(const char* fileName) {
  const std::string extension = LowerExtension(fileName);
  // Only these two extensions are refused. A name with no extension passes here, even though
  // ChooseSaveWriter finds no writer for it.
  return extension != "xpm" && extension != "gif";
}

bool FormatIsForIntegers(SaveFormat format) {
  // Only the two image ASCII formats write integers; every other format counts as 2D data for the
  // question's title.
  return format == SaveFormat::ImageAscii || format == SaveFormat::ImageRawAscii;
}

const char* NumberFormatQuestionTitle(SaveFormat format) {
  return FormatIsForIntegers(format) ? "Saving Image" : "Saving 2D-Data";
}

bool WriteDataWindowFile(FILE* file, const SaveWriter& writer, const DoubleField& data,
                         const ByteField& image, const ByteField& display, const Palette& palette,
                         const char* format, char separator, const char* invalidText) {
  // A null file fails before any writer is consulted.
  if (!file) return false;
  switch (writer.format) {
    case SaveFormat::None:
      return false;
    case SaveFormat::ImageBmp:
    case SaveFormat::ImageItex:
    case SaveFormat::ImageBinary:
    case SaveFormat::ImageRawBinary:
      // The binary and bitmap image forms ignore the caller's format and separator and use the
      // default integer format.
      return image.Write(file, writer.code, kDefaultIntFormat);
    case SaveFormat::ImageAscii:
    case SaveFormat::ImageRawAscii:
      return image.Write(file, writer.code, format, separator);
    case SaveFormat::DisplayBmp:
      return WriteBmpFile(file, display, palette);
    case SaveFormat::StepFunctionBmp:
      // A step function's bitmap is its image data written through the palette.
      return WriteBmpFile(file, image, palette);
    case SaveFormat::DataAscii:
      // The plain ASCII form passes an empty invalid text; only the raw ASCII form uses the
      // caller's invalidText.
      return data.Write(file, writer.code, format, separator, "");
    case SaveFormat::DataRawAscii:
      return data.Write(file, writer.code, format, separator, invalidText);
    case SaveFormat::DataBinary:
    case SaveFormat::DataRawBinary:
      // Binary data ignore the caller's format, separator and invalid text.
      return data.Write(file, writer.code, kDefaultDoubleFormat, ' ', "");
  }
  return false;
}
