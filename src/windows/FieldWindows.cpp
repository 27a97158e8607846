#include "windows/FieldWindows.h"

#include <string>

#include "data/FileTypes.h"
#include "windows/BitmapWindow.h"
#include "windows/model/AbelModel.h"

namespace {

// The picture of a computed field, holding the field for saving, until the
// 2D-data window takes this place.
class ComputedFieldWindow : public BitmapWindow {
 public:
  ComputedFieldWindow(DoubleField&& field, ByteField&& display, const Palette& palette)
      : BitmapWindow(std::move(display), palette), field_(std::move(field)) {
    SetTitlePrefix("2D-Data:  ");
    extension_ = FieldResultExtension(field_.Kind());
    SetDefaultExtension(extension_.c_str());
  }
  const DoubleField& Field() const { return field_; }
  const char* GetFileWildcard() const override { return RealData2DFileFilter(); }
  int WriteFile(FILE* file, const char* name) override {
    if (!field_.Write(file, FileCode::Binary, nullptr)) return 0;
    SetFileName(name, false);
    return 2;
  }

 private:
  DoubleField field_;
  std::string extension_;
};

}  // namespace

ChildWindow* ShowFieldWindow(DoubleField&& field, ByteField&& display, const char* name,
                             const Palette& palette, const double*) {
  if (field.IsEmpty() || display.IsEmpty()) return nullptr;
  auto* window = new ComputedFieldWindow(std::move(field), std::move(display), palette);
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  window->CreateView();
  window->SetFileName(name, false);
  window->Show(true);
  return window;
}

const DoubleField* FieldOfWindow(const ChildWindow* window) {
  const auto* computed = dynamic_cast<const ComputedFieldWindow*>(window);
  return computed ? &computed->Field() : nullptr;
}
