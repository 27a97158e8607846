// The batch operations on the grey values of images: rescaling, brightness,
// contrast by hand or by a threshold, histogram equalisation, remapping,
// inversion, squares as 2D data, the two interlace fields and the local
// enhancement, each writing one result per image, and the mean intensity
// of all images (BatchMeanIntensity.cpp). Every row refuses a pool holding
// anything but images.
#include <type_traits>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "forms/FilterDialogs.h"
#include "forms/ScalingDialogs.h"
#include "forms/IntensityPreview.h"
#include "filepool/BatchOperations.h"
#include "documents/EditOperations.h"

namespace {

constexpr FileTypeCode kRefuseImage = FileCode::Data2D | FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOfferAll =
    OfferOverwrite | OfferSameFormat | OfferAscii | OfferImageType | OfferRawBinary;

// The new range of the remapping as accepted last (markers kept), for the
// next run of the command.
RemapRange batchRemap;

BatchOperation RowImage(int id, const char* title, const char* stem, const char* token) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.stem = stem;
  row.refused = kRefuseImage;
  row.needed = FileCode::Image;
  row.offer = kOfferAll;
  row.token = token;
  row.family = PoolFamily::Image;
  return row;
}

// A kernel on the loaded image. change either changes the image in place
// and answers whether it could (a declined image is not written), or
// returns the data that replace it.
template <class Change>
auto OnImage(Change change) {
  if constexpr (std::is_same_v<std::invoke_result_t<Change&, BatchRun&, ByteField&>, bool>) {
    return InPlaceKernel<ByteField>(change);
  } else {
    return [change](BatchRun& run, int, BatchData&& loaded) -> BatchData {
      auto* image = std::get_if<ByteField>(&loaded);
      if (!image) return BatchData();
      return BatchData(change(run, *image));
    };
  }
}

// --- The preview operations -----------------------------------------------------------------

// The value chosen on the first marked entry (or the first entry), applied
// unchanged to every image.
BatchOperation PreviewRow(int id, const char* title, const char* stem, const char* token,
                          IntensityPreviewKind kind) {
  BatchOperation row = RowImage(id, title, stem, token);
  row.askParameters = [kind](BatchRun& run) {
    const int marked = run.Host().FirstMarkedEntry();
    IntensityChoice choice;
    if (!run.Host().AskIntensityOnEntry(marked >= 0 ? marked : 0, kind, &choice)) return false;
    run.parameters = choice;
    return true;
  };
  row.kernel = OnImage([kind](BatchRun& run, ByteField& image) {
    const auto& choice = std::any_cast<const IntensityChoice&>(run.parameters);
    return ApplyIntensityChoice(image, kind, choice, 0, 0, image.Width() - 1, image.Height() - 1);
  });
  return row;
}

// --- Rescaling --------------------------------------------------------------------------------

BatchOperation RescaleRow() {
  BatchOperation row =
      RowImage(kCmdEditRescaleImagePicture, "Rescale Image", "Rescaled-Images", "Scale");
  row.askParameters = [](BatchRun& run) {
    Scaling s;
    int interpolate = 1;
    if (!ScalingValuesDialog(run.Parent(), &s.horizontal, &s.vertical, &s.method, &interpolate))
      return false;
    s.interpolate = interpolate != 0;
    run.parameters = s;
    return true;
  };
  row.kernel = OnImage([](BatchRun& run, ByteField& image) {
    const auto& s = std::any_cast<const Scaling&>(run.parameters);
    return Rescaled(image, s, s.interpolate);
  });
  return row;
}

// --- Remapping and local enhancement ------------------------------------------------------

BatchOperation RemapRow() {
  BatchOperation row =
      RowImage(kCmdImageRemapIntensity, "Remap Intensity", "Remap-Intensity", "Remap");
  row.askParameters = [](BatchRun& run) {
    return AskRemapRange(run.Parent(), &batchRemap, "File Pool: Remap Intensity");
  };
  // Each image onto the bounds as entered, a marker standing for the
  // image's own extreme.
  row.kernel = OnImage([](BatchRun&, ByteField& image) {
    return image.RemapIntensity(
        RemapBoundOfEntry(batchRemap.minimum, image.GetMinimum(nullptr, nullptr)),
        RemapBoundOfEntry(batchRemap.maximum, image.GetMaximum(nullptr, nullptr)));
  });
  return row;
}

struct Enhancement {
  int size = 3;
  double factor = 1.0;
};

BatchOperation LocalEnhancementRow() {
  BatchOperation row =
      RowImage(kCmdFilterLocalEnhancement, "Local Enhance Filter", "Local-Enhance", "Filter");
  row.askParameters = [](BatchRun& run) {
    Enhancement e;
    if (!FilterOptionsDialog(run.Parent(), &e.size, nullptr, &e.factor)) return false;
    run.parameters = e;
    return true;
  };
  row.kernel = OnImage([](BatchRun& run, ByteField& image) {
    const auto& e = std::any_cast<const Enhancement&>(run.parameters);
    return image.LocalEnhancement(e.size, e.factor);
  });
  return row;
}

}  // namespace

std::vector<BatchOperation> BatchImageOperations() {
  std::vector<BatchOperation> rows;
  rows.push_back(RescaleRow());
  rows.push_back(PreviewRow(kCmdImageBrightness, "Brightness", "Brightness", "Brightness",
                            IntensityPreviewKind::Brightness));
  rows.push_back(PreviewRow(kCmdImageContrastManually, "Contrast Manually", "Contrast-Manually",
                            "Contrast", IntensityPreviewKind::ContrastManually));
  rows.push_back(PreviewRow(kCmdImageContrastThreshold, "Contrast Threshold", "Contrast-Threshold",
                            "Contrast", IntensityPreviewKind::ContrastThreshold));

  BatchOperation equalise = RowImage(kCmdImageHistogramEquivalisation,
                                     "Contrast Histogram Equivalisation", "Contrast", "Contrast");
  equalise.kernel =
      OnImage([](BatchRun&, ByteField& image) { return image.HistogramEquivalisation(); });
  rows.push_back(std::move(equalise));

  rows.push_back(RemapRow());

  BatchOperation invert =
      RowImage(kCmdImageInvertIntensity, "Invert Intensity", "Invert", "Invert");
  invert.kernel = OnImage([](BatchRun&, ByteField& image) { return image.InvertIntensity(); });
  rows.push_back(std::move(invert));

  // General 2D data, in a new file of a 2D-data format.
  BatchOperation square =
      RowImage(kCmdImageSquareIntensity, "Square Intensity", "Square", "Square");
  square.offer = OfferSameFormat | OfferAscii | OfferRawBinary;
  square.forcedType = Kind2DGeneral;
  square.kernel = OnImage([](BatchRun&, ByteField& image) { return image.SquareIntensity(); });
  rows.push_back(std::move(square));

  rows.push_back(MeanIntensityOperation());

  BatchOperation field1 =
      RowImage(kCmdImageExtractInterlaceField1, "Interlace Field_1", "Interlace1", "Itl1");
  field1.runTitle = "Extract Interlace Field_1";
  field1.kernel = OnImage([](BatchRun&, ByteField& image) { return image.ExtractInterlaceField1(); });
  rows.push_back(std::move(field1));
  BatchOperation field2 =
      RowImage(kCmdImageExtractInterlaceField2, "Interlace Field_2", "Interlace2", "Itl2");
  field2.runTitle = "Extract Interlace Field_2";
  field2.kernel = OnImage([](BatchRun&, ByteField& image) { return image.ExtractInterlaceField2(); });
  rows.push_back(std::move(field2));

  rows.push_back(LocalEnhancementRow());
  return rows;
}
