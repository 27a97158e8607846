/*
 * Builds and runs the file-pool saving options dialog over the shared FilePoolSaving record and
 * the caller's two texts. FilePoolSavingOptionsTable first narrows the offer mask, since an output
 * folder removes overwriting. It then lays out six items, an opening step that moves selections
 * off choices the offer lacks, and enabling rules that all recompute SavingOptionsEnabling from
 * the current mode and format. Three OK checks follow. FilePoolSavingOptionsDialog works on copies
 * of the caller's texts and hands the record's four selections and both texts back only after OK.
 */
#include "forms/SavingOptionsDialog.h"

#include "data/AtomicSave.h"
#include "data/NumberFormat.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// The radio boxes are bound to this record through Keeps, so each batch's dialog opens on the
// selections of the one before it in the run.
SavingOptionsRecord FilePoolSaving;

namespace {

constexpr const char* kCaption = "Error in Saving Options";

bool Has(unsigned offer, unsigned bit) { return (offer & bit) != 0; }

// Whether the folder is one of the others, however each is spelled.
bool IsOneOf(const char* folder, const std::vector<std::string>& others) {
  // Both sides go through SaveTargetPath before they are compared, so two spellings of one folder
  // match; an empty list gives false.
  const std::string target = SaveTargetPath(folder);
  for (const std::string& other : others)
    if (SaveTargetPath(other.c_str()) == target) return true;
  return false;
}

}  // namespace

// Binary is always an enabled format choice. Example: offer OfferAscii|OfferImageType, new-file
// mode and format SaveAscii give format, newName, starText and asciiFormat true, and imageType
// false.
SavingEnabling SavingOptionsEnabling(unsigned offer, int savingMode, int format) {
  SavingEnabling e;
  e.choices[SaveSameFormat] = Has(offer, OfferSameFormat);
  e.choices[SaveBinary] = true;
  e.choices[SaveAscii] = e.choices[SaveRawAscii] = Has(offer, OfferAscii);
  e.choices[SaveRawBinary] = Has(offer, OfferRawBinary);
  if (savingMode == SaveOverwrite) {
    // The result takes the input's name and type; only an ASCII input needs
    // the format.
    e.asciiFormat = Has(offer, OfferAscii);
    return e;
  }
  // Only new-file mode reaches here, so in overwrite mode the format box, the name mode and the
  // star text stay disabled.
  e.format = e.newName = e.starText = true;
  // Binary enables the image type instead of the ASCII format. Every other format, Same Format and
  // the raw ones included, enables the ASCII format when the offer has ASCII.
  if (format == SaveBinary) {
    e.imageType = Has(offer, OfferImageType);
  } else {
    e.asciiFormat = Has(offer, OfferAscii);
  }
  return e;
}

DialogTable FilePoolSavingOptionsTable(SavingOptionsRecord& r, std::string& star,
                                       std::string& asciiFormat, unsigned offer,
                                       const char* outputFolder, AsciiValues values,
                                       const std::vector<std::string>& inputFolders) {
  // A null folder and an empty folder both count as no output folder.
  const bool hasOutputFolder = outputFolder && *outputFolder;
  // The bit is cleared before onOpen and the rules capture offer, so they all see overwriting as
  // not offered.
  if (hasOutputFolder) offer &= ~static_cast<unsigned>(OfferOverwrite);
  // New files named like their inputs would replace them there.
  const bool besideInputs = !hasOutputFolder || IsOneOf(outputFolder, inputFolders);

  DialogTable t;
  t.title = "Saving Options For File Pool";
  t.errorCaption = kCaption;
  t.items = {
      RadioItem(SavingModeBox, "Saving Mode", {"Overwrite Existing File", "Save As New File"})
          .Keeps(&r.savingMode),
      RadioItem(SavingNameBox, "New Filename", {"  name*.ext ", "  *name.ext "})
          .Keeps(&r.nameMode)
          .SameRow()
          .AlignRight(),
      RadioItem(SavingFormatBox, "Saving Format",
                {"Same Format", "Binary Data", "Ascii Data", "Raw Binary", "Raw Ascii"})
          .Keeps(&r.format),
      RadioItem(SavingImageTypeBox, "Binary Image File Type",
                {"IMAG. TEC. ITEX (.pic)", "Image (.img)", "Greyscale Bitmap (.bmp)"})
          .Keeps(&r.imageType)
          .SameRow(),
      // Both texts go back to the caller whatever the choices; the format is
      // taken (and checked) only while it is in use.
      TextItem(SavingStarText, "* in New Filename")
          .Words(&star)
          .LabelAbove()
          .Half(1)
          .ReadWhenDisabled(),
      TextItem(SavingAsciiText, "Ascii Format String")
          .Words(&asciiFormat)
          .LabelAbove()
          .Half(2)
          .SameRow(),
  };

  // Without the overwrite bit, the mode is forced to new file. Unless both Same Format and ASCII
  // are offered, the format is forced to Binary, whatever the record held.
  t.onOpen = [offer](Form& f) {
    if (!Has(offer, OfferOverwrite)) f.State(SavingModeBox).selection = SaveAsNewFile;
    if (!(Has(offer, OfferSameFormat) && Has(offer, OfferAscii)))
      f.State(SavingFormatBox).selection = SaveBinary;
  };

  const std::vector<int> triggers = {SavingModeBox, SavingFormatBox};
  // Each rule below asks this again for its own flag, so they all judge from the same two
  // selections.
  auto enabling = [offer](const Form& f) {
    return SavingOptionsEnabling(offer, f.State(SavingModeBox).selection,
                                 f.State(SavingFormatBox).selection);
  };
  // The Overwrite choice depends only on the offer, not on the form, so it lists no triggers.
  t.rules.push_back({SavingModeBox,
                     SaveOverwrite,
                     [offer](const Form&) { return Has(offer, OfferOverwrite); },
                     {}});
  t.rules.push_back(
      {SavingFormatBox, -1, [enabling](const Form& f) { return enabling(f).format; }, triggers});
  // One rule per format choice; the indices 0 to 4 are the SavingFormat values and index
  // SavingEnabling::choices.
  for (int choice = 0; choice < 5; ++choice)
    t.rules.push_back({SavingFormatBox, choice,
                       [enabling, choice](const Form& f) { return enabling(f).choices[choice]; },
                       triggers});
  t.rules.push_back(
      {SavingNameBox, -1, [enabling](const Form& f) { return enabling(f).newName; }, triggers});
  t.rules.push_back(
      {SavingStarText, -1, [enabling](const Form& f) { return enabling(f).starText; }, triggers});
  t.rules.push_back({SavingImageTypeBox, -1,
                     [enabling](const Form& f) { return enabling(f).imageType; }, triggers});
  t.rules.push_back({SavingAsciiText, -1,
                     [enabling](const Form& f) { return enabling(f).asciiFormat; }, triggers});

  t.checks = {
      // New files named like their inputs, in the inputs' folder, would
      // replace them.
      Require(
          SavingStarText,
          [besideInputs](const Values& v) {
            // Fails only when all three hold: the files go beside the inputs, the mode is new file
            // and the star text is empty. Overwrite mode never needs the text.
            return !besideInputs || v.Int(SavingModeBox) != SaveAsNewFile ||
                   !v.Text(SavingStarText).empty();
          },
          hasOutputFolder
              ? "The New Files would Replace the Input Files: Please Enter a Text for \"* in New "
                "Filename\" or Choose an Output Folder without Input Files"
              : "The New Files would Replace the Input Files: Please Enter a Text for \"* in New "
                "Filename\" or Choose an Output Folder"),
      // The format is handed to printf with one value of the data's type.
      Require(
          SavingAsciiText,
          [values](const Values& v) {
            const std::string text = v.Text(SavingAsciiText);
            // Integer data accepts only an integer conversion, real data only a floating-point
            // one.
            return values == AsciiValues::Integer ? IsSafeIntFormat(text.c_str())
                                                  : IsSafeDoubleFormat(text.c_str());
          },
          values == AsciiValues::Integer
              ? "The Ascii Format String must hold exactly one Conversion of an Integer Value "
                "(d, i, u, o, x or X)"
              : "The Ascii Format String must hold exactly one Conversion of a Floating Point "
                "Value (e, E, f, F, g or G)"),
      Custom([](Form& f, const Values& v) {
        // Only the two raw formats ask. For them, any answer but Yes makes the check fail.
        const int format = v.Int(SavingFormatBox);
        if (format != SaveRawBinary && format != SaveRawAscii) return true;
        return f.Ask("Data Saved as Raw Data Files cannot be Further Processed.\nContinue Anyway?",
                     "Warning") == AnswerYes;
      }),
  };
  return t;
}

int FilePoolSavingOptionsDialog(wxWindow* parent, int* savingMode, int* format, int* nameMode,
                                int* imageType, std::string* starText, std::string* asciiFormat,
                                unsigned offer, const char* outputFolder, AsciiValues values,
                                const std::vector<std::string>& inputFolders) {
  // A null pointer starts its field empty. Working on copies leaves the caller's strings untouched
  // after Cancel.
  std::string star = starText ? *starText : std::string();
  std::string ascii = asciiFormat ? *asciiFormat : std::string();
  if (!ShowDialog(parent, FilePoolSavingOptionsTable(FilePoolSaving, star, ascii, offer,
                                                     outputFolder, values, inputFolders)))
    return 0;
  // The selections come from the shared record the dialog filled, and each is written only when
  // its pointer is given.
  Hand(savingMode, FilePoolSaving.savingMode);
  Hand(format, FilePoolSaving.format);
  Hand(nameMode, FilePoolSaving.nameMode);
  Hand(imageType, FilePoolSaving.imageType);
  Hand(starText, star);
  Hand(asciiFormat, ascii);
  return 1;
}
