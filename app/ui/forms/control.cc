// Control arrays: element 0 from the design, run-time elements as copies.
#include "app/ui/forms/control.h"

#include "app/ui/forms/form.h"

namespace kestrova {

bool IsGraphicalControl(ControlType type) {
  switch (type) {
    case ControlType::kLabel:
    case ControlType::kImage:
    case ControlType::kShape:
    case ControlType::kLine:
      return true;
    default:
      return false;
  }
}

ControlArray::ControlArray(Form& owner, std::string name, ControlType type, Control design)
    : owner_(owner), name_(std::move(name)), type_(type), design_(std::move(design)) {
  // Element 0 takes the array's type, whatever the design control said.
  design_.type = type;
  Reset();
}

void ControlArray::Reset() {
  elements_.clear();
  Control zero = design_;
  // Each reset draws a fresh z-order, so element 0 lands in front of the controls placed before
  // it.
  zero.zOrder = owner_.NextZOrder();
  elements_.emplace(0, zero);
}

namespace {
// Process-wide, raised only by a successful Load, never by Reset.
long gElementsCreated = 0;
}  // namespace

long ControlArray::CreatedSoFar() noexcept { return gElementsCreated; }

bool ControlArray::Load(std::int16_t index) {
  if (elements_.count(index) != 0) return false;
  ++gElementsCreated;
  // Copies element 0 as it is now, run-time changes included, not design_; element 0 always exists
  // because Reset creates it and Unload refuses index 0.
  Control copy = elements_.at(0);
  copy.visible = false;
  copy.zOrder = owner_.NextZOrder();
  elements_.emplace(index, copy);
  return true;
}

bool ControlArray::Unload(std::int16_t index) {
  if (index == 0) return false;
  return elements_.erase(index) != 0;
}

Control* ControlArray::Get(std::int16_t index) {
  // The pointer stays valid while other elements load or unload, since std::map keeps nodes in
  // place; erasing this element or Reset ends it.
  auto it = elements_.find(index);
  return it == elements_.end() ? nullptr : &it->second;
}

const Control* ControlArray::Get(std::int16_t index) const {
  auto it = elements_.find(index);
  return it == elements_.end() ? nullptr : &it->second;
}

std::vector<std::int16_t> ControlArray::Indices() const {
  std::vector<std::int16_t> out;
  out.reserve(elements_.size());
  // std::map keeps keys sorted, so loading 5 then 2 yields 0, 2, 5.
  for (const auto& [index, control] : elements_) out.push_back(index);
  return out;
}

bool ControlArray::BringToFront(std::int16_t index) {
  Control* c = Get(index);
  if (c == nullptr) return false;
  c->zOrder = owner_.NextZOrder();
  return true;
}

}  // namespace kestrova
