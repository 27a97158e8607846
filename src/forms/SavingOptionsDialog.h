// The saving options of a file-pool batch: whether its results replace the
// input files or are written as new files, in which format, how the new
// names are formed, the file type of binary images and the number format of
// ASCII values. Every batch operation asks once per run, before it writes,
// with the mask of the choices its operation supports.
#pragma once

#include <string>
#include <vector>

#include "forms/FormKit.h"

class wxWindow;

// The bits of the offer mask.
enum SavingOffer : unsigned {
  OfferOverwrite = 0x01,   // "Overwrite Existing File"
  OfferSameFormat = 0x02,  // "Same Format"
  OfferAscii = 0x04,       // "Ascii Data", "Raw Ascii" and the ASCII format
  OfferImageType = 0x08,   // "Binary Image File Type"
  OfferRawBinary = 0x10,   // "Raw Binary"
};

enum SavingMode : int { SaveOverwrite = 0, SaveAsNewFile = 1 };
enum SavingFormat : int {
  SaveSameFormat = 0,
  SaveBinary = 1,
  SaveAscii = 2,
  SaveRawBinary = 3,
  SaveRawAscii = 4,
};
// "  name*.ext " puts the '*' text after the name, "  *name.ext " before it.
enum NewNameMode : int { StarAfterName = 0, StarBeforeName = 1 };
enum BinaryImageType : int { ImageItex = 0, ImagePlain = 1, ImageBmp = 2 };

// The type of the values that the ASCII format writes: its one conversion
// must be of that type.
enum class AsciiValues { Integer, Real };

// The selections, shared by every batch operation for the whole run.
struct SavingOptionsRecord {
  int savingMode = SaveOverwrite;
  int format = SaveSameFormat;
  int nameMode = StarAfterName;
  int imageType = ImagePlain;
};
extern SavingOptionsRecord FilePoolSaving;

// Which items are enabled for a mask and the selected mode and format.
struct SavingEnabling {
  bool format = false;    // the "Saving Format" box
  bool choices[5] = {};   // its choices
  bool newName = false;   // "New Filename"
  bool starText = false;  // "* in New Filename"
  bool imageType = false;
  bool asciiFormat = false;
};
SavingEnabling SavingOptionsEnabling(unsigned offer, int savingMode, int format);

enum SavingItem : int {
  SavingModeBox = 1,
  SavingNameBox,
  SavingFormatBox,
  SavingImageTypeBox,
  SavingStarText,
  SavingAsciiText,
};

// The table over the record and the two texts of the call (the caller's
// '*' text and ASCII format, in and out). A non-empty output folder takes
// overwriting out of the offer. New files without a '*' text are refused
// when they would be written beside their inputs: without an output
// folder, or with one that is (or links to) a folder of inputFolders.
dialogkit::DialogTable FilePoolSavingOptionsTable(SavingOptionsRecord& record, std::string& star,
                                                  std::string& asciiFormat, unsigned offer,
                                                  const char* outputFolder, AsciiValues values,
                                                  const std::vector<std::string>& inputFolders = {});

// 1 for OK, after the four selections and the two texts have been written
// (each to its pointer when given); 0 for Cancel, with nothing written.
int FilePoolSavingOptionsDialog(wxWindow* parent, int* savingMode, int* format, int* nameMode,
                                int* imageType, std::string* starText, std::string* asciiFormat,
                                unsigned offer, const char* outputFolder, AsciiValues values,
                                const std::vector<std::string>& inputFolders = {});
