// The Abel inversions of a pool of Abel integral profiles. Each file is
// inverted between the left coordinate (its edge, where the profile must be
// exactly 0) and the centre coordinate asked once per run, and gives up to
// four results: the radial distribution (the main pool) and, on request,
// the radially symmetric 2D data, the integral of the reconstruction and
// its deviation from the input, each into a pool of its own. The pools of a
// run share one number.
#include <cstdio>
#include <memory>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/AbelDialogs.h"
#include "forms/ReconstructionChoices.h"
#include "filepool/BatchLines.h"
#include "filepool/BatchOperations.h"
#include "recon/BackusGilbert.h"
#include "documents/AbelModel.h"

namespace {

// Images, 2D data, tomographic inputs, projections and Abel reconstructions.
constexpr FileTypeCode kRefuseAbel = FileCode::Image | FileCode::Data2D | FileCode::TomoInput |
                                     (Kind1DProjection & ~Kind1DGeneral) |
                                     (Kind1DAbelReconstruction & ~Kind1DAbelIntegral);
constexpr FileTypeCode kNeedAbel = Kind1DAbelIntegral & ~Kind1DGeneral;
constexpr unsigned kOfferAbel = OfferSameFormat | OfferAscii | OfferRawBinary;

// The result lists of a run: the inversion is the main one, the others are
// side pools, made before it in this order.
enum AbelList : int { kInversionList = 0, kIntegralList = 1, kDeviationList = 2, kField2DList = 3 };

// What the dialogs answered, for every file of the run.
struct AbelRunChoice {
  int left = 0;
  int centre = 0;
  AbelShowFlags show;
  // f-interpolation: the one number of cubic polynoms; Fourier method: the
  // orders of the model functions.
  int pieces = 0;
  int minOrder = 0;
  int maxOrder = 0;
  // Radial data: the number of projections and the reconstruction's
  // parameters (ART's start field among them).
  int projections = 0;
  ConvolutionChoice convolution;
  ArtChoice art;
  // Backus-Gilbert: the trade-off, the error model and, with errors
  // constant, every file's profile, cell weights and estimates (the
  // coefficients of a radius serve every file).
  double tradeoff = 0.0;
  int relativeError = 0;
  struct PoolProfile {
    DoubleArray profile;
    DoubleArray weights;
    DoubleArray estimates;
  };
  std::vector<PoolProfile> profiles;
};

AbelRunChoice& Choice(BatchRun& run) { return RunState<AbelRunChoice>(run); }

// The row of an Abel command; its result pools are named "Abel-<result>-<word>".
struct AbelTexts {
  int id;
  const char* errorTitle;
  const char* runTitle;
  const char* stems[4];  // inversion, integral, deviation, 2D data
  int tokenOf;
};

BatchOperation AbelRow(const AbelTexts& t) {
  BatchOperation row;
  row.commandId = t.id;
  row.errorTitle = t.errorTitle;
  row.runTitle = t.runTitle;
  row.stem = t.stems[0];
  row.sidePools = {t.stems[kIntegralList], t.stems[kDeviationList], t.stems[kField2DList]};
  row.refused = kRefuseAbel;
  row.needed = kNeedAbel;
  row.offer = kOfferAbel;
  row.token = "Abel";
  row.tokenOf = t.tokenOf;
  row.family = PoolFamily::Abel;
  row.forcedType = Kind1DAbelReconstruction;
  row.kernelWrites = true;
  row.kernelNamesByEntry = true;
  return row;
}

// The length of the shortest profile of the pool.
int ShortestLength(const PoolEntries& entries) { return SmallestEntrySize(entries, false); }

// A profile that loaded, is exactly 0 at its edge and passes the
// projection window's check of its left half (with the strict preference:
// symmetric about the centre); else the protocol says why the file cannot
// be inverted. A centre beyond the profile is left to the method, whose
// results are then reported invalid.
const DoubleArray* InvertibleProfile(BatchRun& run, int index, const DoubleArray* profile,
                                     int left, int centre) {
  const char* reason = nullptr;
  if (!profile || profile->IsEmpty() || left < 0 || left >= profile->Length() ||
      profile->Data()[left] != 0.0) {
    reason = "Data are either Invalid or Left Coordinate is not 0";
  } else {
    const AbelInputVerdict verdict =
        JudgeAbelInput(*profile, left, centre, run.Host().AbelStrictSymmetry());
    if (verdict.step == AbelInputVerdict::Refuse && *verdict.text) reason = verdict.text;
  }
  if (!reason) return profile;
  ProtocolPrintf("\n  Error! File \"%s\" cannot be Abel-Inverted.\n  %s.",
                 run.SourcePath(index).CStr(), reason);
  return nullptr;
}

// One result of a file, written with its own name and type (the result's
// kind and suffix), or reported invalid.
void WriteAbelResult(BatchRun& run, int index, BatchData&& data, FileTypeCode kind,
                     const char* suffix, int list) {
  const NewString name = run.OutputName(index, kind, suffix);
  run.WriteOrReport(data, name.Get(), run.OutputType(index, kind), list);
}

// The results of one file; those not asked for are not written.
struct AbelResults {
  DoubleArray inversion;
  DoubleField field2D;
  DoubleArray integral;
  DoubleArray deviation;
};

enum class SideOrder { IntegralFirst, DeviationFirst };

void WriteAbelResults(BatchRun& run, int index, AbelResults&& r, const AbelShowFlags& show,
                      SideOrder order = SideOrder::IntegralFirst) {
  WriteAbelResult(run, index, std::move(r.inversion), Kind1DAbelReconstruction, "",
                  kInversionList);
  if (show.field2D)
    WriteAbelResult(run, index, std::move(r.field2D), Kind2DGeneral, "2D-Data", kField2DList);
  auto integral = [&] {
    if (show.integral)
      WriteAbelResult(run, index, std::move(r.integral), Kind1DAbelIntegral, "Integral",
                      kIntegralList);
  };
  auto deviation = [&] {
    if (show.deviation)
      WriteAbelResult(run, index, std::move(r.deviation), Kind1DAbelIntegral, "Deviation",
                      kDeviationList);
  };
  if (order == SideOrder::IntegralFirst) {
    integral();
    deviation();
  } else {
    deviation();
    integral();
  }
}

// --- f-interpolation and the Fourier method ------------------------------------------

bool AskSeries(BatchRun& run, bool fourier) {
  AbelRunChoice* choice = &Choice(run);
  const int shortest = ShortestLength(run.Entries());
  choice->left = 0;
  choice->centre = shortest / 2;
  AbelShowFlags& show = choice->show;
  int accepted = 0;
  if (fourier) {
    int search = 0;
    accepted = AbelFourierMethodDialog(run.Parent(), &choice->minOrder, &choice->maxOrder,
                                       &search, &show.integral, &show.deviation, &show.field2D,
                                       &choice->left, &choice->centre);
  } else {
    int limit = shortest - 1;
    accepted = AbelFInterpolationDialog(run.Parent(), &choice->pieces, &limit, &show.integral,
                                        &show.deviation, &show.field2D, &choice->left,
                                        &choice->centre);
  }
  return accepted != 0;
}

void InvertBySeries(BatchRun& run, int index, BatchData&& loaded, bool fourier) {
  const AbelRunChoice& c = Choice(run);
  const DoubleArray* profile =
      InvertibleProfile(run, index, std::get_if<DoubleArray>(&loaded), c.left, c.centre);
  if (!profile) return;
  AbelResults r;
  double quality1 = 0.0, quality2 = 0.0;
  if (fourier) {
    int lower = 0, upper = 0;
    r.inversion = profile->AbelInversionFourierMethod(c.left, c.centre, c.minOrder, c.maxOrder,
                                                      false, nullptr, r.integral, r.deviation,
                                                      &lower, &upper, &quality1, &quality2);
    if (!r.inversion.IsEmpty())
      ProtocolPrintf("  Best Order of Model Functions: %2d - %2d\n", lower, upper);
  } else {
    int best = 0;
    r.inversion = profile->AbelInversionFInterpolation(c.left, c.centre, c.pieces, c.pieces,
                                                       nullptr, r.integral, r.deviation, &best,
                                                       &quality1, &quality2);
    if (!r.inversion.IsEmpty()) ProtocolPrintf("  Best Number of Polynoms: %d\n", best);
  }
  if (c.show.field2D && !r.inversion.IsEmpty())
    r.field2D = r.inversion.RotateToField(0, r.inversion.Length() / 2);
  WriteAbelResults(run, index, std::move(r), c.show);
}

// --- Radial data by convolution and ART ----------------------------------------------------

bool AskRadial(BatchRun& run, bool art) {
  AbelRunChoice* choice = &Choice(run);
  choice->left = 0;
  choice->centre = ShortestLength(run.Entries()) / 2;
  AbelShowFlags& show = choice->show;
  if (!AbelInversionDialog(run.Parent(), &choice->projections, &show.integral, &show.deviation,
                           &show.field2D, &choice->left, &choice->centre))
    return false;
  // The reconstruction is as wide as the symmetric profile.
  const int size = 2 * (choice->centre - choice->left) + 1;
  return art ? AskArt(run.Parent(), size, false, &choice->art)
             : AskConvolution(run.Parent(), size, false, &choice->convolution);
}

// The profile's left half made symmetric serves as every projection of a
// radially symmetric object; the middle row of the reconstruction is the
// radial distribution.
void InvertRadially(BatchRun& run, int index, BatchData&& loaded, bool art) {
  const AbelRunChoice& c = Choice(run);
  const DoubleArray* profile =
      InvertibleProfile(run, index, std::get_if<DoubleArray>(&loaded), c.left, c.centre);
  if (!profile) return;
  const DoubleArray symmetric = profile->LeftSideOnly(c.left, c.centre);
  const TomoData projections = RadialProjections(symmetric, c.projections);
  DoubleField field;
  if (projections.IsOk())
    field = run.WithRunProgress([&](ProgressFrame** progress) {
      return art ? Reconstruct(projections, c.art, progress)
                 : Reconstruct(projections, c.convolution, progress);
    });
  // After an abort nothing of the file is written.
  if (run.Aborted()) return;
  AbelResults r;
  if (!field.IsEmpty()) {
    r.inversion = field.GetRowData(field.Height() / 2);
    r.inversion.SetKind(Kind1DAbelReconstruction);
  }
  AbelDerivedResults derived = DeriveAbelResults(r.inversion, symmetric, c.show.integral != 0,
                                                 c.show.deviation != 0);
  r.field2D = std::move(field);
  r.integral = std::move(derived.integral);
  r.deviation = std::move(derived.deviation);
  WriteAbelResults(run, index, std::move(r), c.show);
}

// --- Backus-Gilbert ------------------------------------------------------------------------

bool AskBackusGilbert(BatchRun& run) {
  AbelRunChoice* choice = &Choice(run);
  choice->left = 0;
  choice->centre = ShortestLength(run.Entries()) / 2;
  AbelShowFlags& show = choice->show;
  return AbelBackusGilbertDialog(run.Parent(), &choice->tradeoff, &show.integral,
                                 &show.deviation, &show.field2D, &choice->relativeError,
                                 &choice->left, &choice->centre) != 0;
}

DoubleArray LoadProfile(BatchRun& run, int index) {
  NewString name = run.SourcePath(index);
  return DoubleArray(&name, nullptr);
}

// With errors constant the coefficients of a radius depend on the number of
// samples alone: they are solved once per radius for the whole pool, and
// each file's estimate there is one scalar product. Reads every file, then
// counts the radii in the run's progress window; false ends the run (after
// an abort nothing is written).
bool EstimateAllFiles(BatchRun& run) {
  AbelRunChoice& c = Choice(run);
  if (c.relativeError) return true;
  const int n = c.centre - c.left + 1;
  c.profiles.resize(static_cast<std::size_t>(run.Count()));
  for (int i = 0; i < run.Count(); ++i) {
    AbelRunChoice::PoolProfile& p = c.profiles[static_cast<std::size_t>(i)];
    p.profile = LoadProfile(run, i);
    p.weights = p.profile.AbelCellWeights(c.left, c.centre);
    p.estimates = DoubleArray(InvalidValue, n);
  }
  const DoubleArray radii = AbelRadii(c.left, c.centre);
  if (radii.IsEmpty()) {
    ShowMessage(run.Parent(), "Error (rho) in Abel-Inversion Backus-Gilbert", "Internal Error",
                MessageError);
    return false;
  }
  // Any profile of n samples gives these coefficients; a uniform one
  // serves when the pool's first file does not.
  const DoubleArray uniform(1.0, n);
  for (int j = 0; j < n; ++j) {
    char line[80];
    std::snprintf(line, sizeof line, "Calculating Inversion at R:%14.5g", radii[j]);
    if (run.ShowRunProgress(j, n, line)) return false;
    const DoubleArray q = uniform.AbelBackusGilbertCoefficients(radii[j], c.tradeoff, false);
    if (q.IsEmpty()) continue;
    for (AbelRunChoice::PoolProfile& p : c.profiles)
      if (p.weights.Length() == n && p.estimates.Length() == n)
        p.estimates[j] = p.weights.ScalarProduct(q);
  }
  return true;
}

void InvertByBackusGilbert(BatchRun& run, int index) {
  AbelRunChoice& c = Choice(run);
  DoubleArray own;
  DoubleArray inversion;
  const DoubleArray* profile = nullptr;
  if (c.relativeError) {
    own = LoadProfile(run, index);
    profile = InvertibleProfile(run, index, &own, c.left, c.centre);
    if (!profile) return;
    inversion = run.WithRunProgress([&](ProgressFrame** progress) {
      return profile->AbelInversionBackusGilbert(c.left, c.centre, c.tradeoff, true, progress);
    });
    if (run.Aborted()) return;
  } else {
    AbelRunChoice::PoolProfile& p = c.profiles[static_cast<std::size_t>(index)];
    profile = InvertibleProfile(run, index, &p.profile, c.left, c.centre);
    if (!profile) return;
    // A file whose range does not lie inside it has no estimates.
    if (!p.weights.IsEmpty()) inversion = FinishBackusGilbertEstimates(std::move(p.estimates));
    p.weights = DoubleArray();
  }
  AbelResults r;
  if (c.show.integral || c.show.deviation || c.show.field2D) {
    AbelDerivedResults derived =
        DeriveAbelResults(inversion, profile->LeftSideOnly(c.left, c.centre),
                          c.show.integral != 0, c.show.deviation != 0);
    r.field2D = std::move(derived.field);
    r.integral = std::move(derived.integral);
    r.deviation = std::move(derived.deviation);
  }
  r.inversion = std::move(inversion);
  WriteAbelResults(run, index, std::move(r), c.show, SideOrder::DeviationFirst);
}

// --- Profiles along lines -----------------------------------------------------------------

bool AskProfileLines(BatchRun& run) {
  auto lines = std::make_shared<LineSelection>();
  run.parameters = lines;
  int reference = 0;
  return AskLinesOnReference(run, lines.get(), &reference);
}

// One profile per line, named after the line's centre; a file that did not
// load gives an invalid profile per line.
void CutProfiles(BatchRun& run, int index, BatchData&& loaded) {
  const LineSelection& lines = RunState<LineSelection>(run);
  for (const point& centre : lines.centres) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%04d-%04d", centre.x, centre.y);
    DoubleArray profile = ValuesAlongLine(loaded, centre, lines.dx, lines.dy);
    profile.SetKind(Kind1DAbelIntegral);
    WriteAbelResult(run, index, std::move(profile), Kind1DAbelIntegral, suffix, kInversionList);
  }
}

}  // namespace

std::vector<BatchOperation> AbelBatchOperations() {
  // Each inversion: its texts, its dialogs and what it does with one file.
  using Ask = bool (*)(BatchRun&);
  using Invert = void (*)(BatchRun&, int, BatchData&&);
  struct Inversion {
    AbelTexts texts;
    Ask ask;
    Invert invert;
  };
  const Inversion inversions[] = {
      {{kCmdAbelInversionFInterpolation,
        "Abel Inversion using f-Interpolation",
        "Abel Inversion - f-Interpolation",
        {"Abel-Inversion-fint", "Abel-Integral-fint", "Abel-Deviation-fint", "Abel-2D-Data-fint"},
        kCmdAbelInversionFInterpolation},
       [](BatchRun& run) { return AskSeries(run, false); },
       [](BatchRun& run, int index, BatchData&& loaded) {
         InvertBySeries(run, index, std::move(loaded), false);
       }},
      {{kCmdAbelInversionFourierMethod,
        "Abel Inversion using Fourier-Method",
        "Abel Inversion - Fourier-Method",
        {"Abel-Inversion-four", "Abel-Integral-four", "Abel-Deviation-four", "Abel-2D-Data-four"},
        kCmdAbelInversionFInterpolation},
       [](BatchRun& run) { return AskSeries(run, true); },
       [](BatchRun& run, int index, BatchData&& loaded) {
         InvertBySeries(run, index, std::move(loaded), true);
       }},
      {{kCmdAbelInversionBackusGilbertMethod,
        "Abel Inversion using Backus-Gilbert Method",
        "Abel Inversion - Backus-Gilbert Method",
        {"Abel-Inversion-Backus", "Abel-Integral-Backus", "Abel-Deviation-Backus",
         "Abel-2D-Data-Backus"},
        kCmdAbelInversionBackusGilbertMethod},
       AskBackusGilbert,
       [](BatchRun& run, int index, BatchData&&) { InvertByBackusGilbert(run, index); }},
      {{kCmdAbelRadialDataConvolution,
        "Radial Data - Convolution",
        "Radial Data - Convolution",
        {"Abel-Inversion-Conv", "Abel-Integral-Conv", "Abel-Deviation-Conv", "Abel-2D-Data-Conv"},
        kCmdAbelRadialDataConvolution},
       [](BatchRun& run) { return AskRadial(run, false); },
       [](BatchRun& run, int index, BatchData&& loaded) {
         InvertRadially(run, index, std::move(loaded), false);
       }},
      {{kCmdAbelRadialDataArt,
        "Radial Data - ART",
        "Radial Data - ART",
        {"Abel-Inversion-ART", "Abel-Integral-ART", "Abel-Deviation-ART", "Abel-2D-Data-ART"},
        kCmdAbelRadialDataConvolution},
       [](BatchRun& run) { return AskRadial(run, true); },
       [](BatchRun& run, int index, BatchData&& loaded) {
         InvertRadially(run, index, std::move(loaded), true);
       }},
  };

  std::vector<BatchOperation> rows;
  BatchOperation integral;
  integral.commandId = kCmdAbelGetIntegralData;
  integral.errorTitle = "Get Integral Abel Data";
  integral.stem = "Integral-Abel";
  integral.refused = FileCode::Data1D | FileCode::TomoInput;
  integral.needed = FileCode::Image | FileCode::Data2D;
  integral.offer = kOfferAbel;
  integral.token = "Abel";
  integral.family = PoolFamily::Abel;
  integral.forcedType = Kind1DAbelIntegral;
  integral.kernelWrites = true;
  integral.kernelNamesByEntry = true;
  integral.askParameters = AskProfileLines;
  integral.kernel = [](BatchRun& run, int index, BatchData&& loaded) {
    CutProfiles(run, index, std::move(loaded));
    return BatchData();
  };
  rows.push_back(std::move(integral));

  for (const Inversion& inversion : inversions) {
    BatchOperation row = AbelRow(inversion.texts);
    row.askParameters = inversion.ask;
    const Invert invert = inversion.invert;
    row.kernel = [invert](BatchRun& run, int index, BatchData&& loaded) {
      invert(run, index, std::move(loaded));
      return BatchData();
    };
    // Backus-Gilbert with errors constant reads the whole pool before the
    // files are written; each path reads its files itself.
    if (inversion.texts.id == kCmdAbelInversionBackusGilbertMethod) {
      row.loadsItself = true;
      row.beforeFiles = EstimateAllFiles;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}
