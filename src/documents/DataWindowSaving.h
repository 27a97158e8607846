// Saving a data window, decided without a display: which writer a kind and
// the extension of the chosen name select, the filter of the save dialog,
// whether a window can be saved at all, and the number formats typed for
// ASCII files.
//
// The writer is chosen from the name before any file is opened, so a name
// that the kind cannot write is refused with the old file untouched.
#pragma once

#include <string>
#include <vector>

#include "data/FileTypes.h"
#include "documents/DataWindowKind.h"

class ByteField;
class DoubleField;
class Palette;

// What a save writes; each comes with one writer call.
enum class SaveFormat {
  None,             // the kind does not write this extension
  ImageBmp,         // the image data, 8-bit BMP with the plain grey ramp
  ImageItex,        // the image data, ITEX picture
  ImageAscii,       // the image data, tagged ASCII ("IG")
  ImageRawAscii,    // the image data, values only
  ImageBinary,      // the image data, tagged binary ("ig")
  ImageRawBinary,   // the image data, bytes only
  DisplayBmp,       // the display picture with the window's palette
  StepFunctionBmp,  // the fringe orders (image data) with the window's palette
  DataAscii,        // the 2D data, tagged ASCII of its own kind
  DataRawAscii,     // the 2D data, values only
  DataBinary,       // the 2D data, tagged binary of its own kind
  DataRawBinary,    // the 2D data, doubles only
};

struct SaveWriter {
  SaveFormat format = SaveFormat::None;
  // The FileTypeCode handed to the writer (2D data add their own kind).
  FileTypeCode code = 0;
  // The ASCII formats ask for the number format first.
  bool asksNumberFormat = false;
  // What the save answers: 1 a raw file, 2 a tagged file or a BMP (which
  // joins the recent files); 0 with SaveFormat::None.
  int result = 0;
};

// The writer for a window of that kind saved under that name: by the
// name's extension, compared in lower case. No extension, or one the kind
// does not write: SaveFormat::None.
SaveWriter ChooseSaveWriter(WindowKind kind, const char* fileName);
// The extensions (".ext", lower case) that ChooseSaveWriter takes for the
// kind, in the order of its writers; none for a kind that is not saved.
std::vector<std::string> SaveWriterExtensions(WindowKind kind);

// The filter of the save dialog: the image formats for an image, the
// formats of the data's kind for 2D data, the palette bitmap for a picture
// and a step function; null for any other window (and for empty fields).
const char* DataWindowFileWildcard(WindowKind kind, const DoubleField& data,
                                   const ByteField& image);

// False for a window read from an XPM or GIF file (its extension, in any
// case), which cannot be written back; true otherwise, also without
// extension.
bool CanSaveDataWindowName(const char* fileName);

// The ASCII formats of images write integers, those of 2D data doubles.
bool FormatIsForIntegers(SaveFormat format);
// The title of the number-format question (documents/NumberFormats.h).
const char* NumberFormatQuestionTitle(SaveFormat format);

// Runs the writer of the choice on the window's fields into an open file;
// false when the field it needs is empty or writing failed. format is the
// number format of the ASCII variants (checked before), separator the
// ASCII delimiter, invalidText the text of invalid values in raw ASCII.
bool WriteDataWindowFile(FILE* file, const SaveWriter& writer, const DoubleField& data,
                         const ByteField& image, const ByteField& display, const Palette& palette,
                         const char* format, char separator, const char* invalidText);
