// The routing table and the router of the template forms.
#include "app/ui/forms/routing.h"

#include <array>

#include "app/ui/forms/form.h"

namespace kestrova {

namespace {

// Tags of TForm that lead to a handler.
constexpr std::array<std::string_view, 9> kHandledTags = {
    "GETMAINMENUPROC",
    "KBLFORMTOPPROC",
    "KBLFORMBOTPROC",
    "KBLMENUCLASS1PROC",
    "KBLMENUCLASS2PROC",
    "KBLKBTYPELOCALMENUCLASSPROC",
    "KBLFONTNAMESLOCALMENUCLASSPROC",
    "KBLKBLNAMESLOCALMENUCLASSPROC",
    "ABOUTKESTRFORMPROC",
};

// Tags of TForm that are recognised and whose events are dropped.
constexpr std::array<std::string_view, 10> kDroppedTags = {
    "CLFORMTOPPROC",
    "CLFORMBOTPROC",
    "CLMENUCLASS1PROC",
    "CLMENUCLASS2PROC",
    "CLSOURCEFONTNAMESLOCALMENUCLASSPROC",
    "CLTARGETFONTNAMESLOCALMENUCLASSPROC",
    "CLCLNAMESLOCALMENUCLASSPROC",
    "CONVERTDATAFORMPROC",
    "ConvertDataCLNAMESLOCALMENUCLASSPROC",
    "ConvertDataAPPLINAMESLOCALMENUCLASSPROC",
};

// The about box's tag, also listed in kHandledTags; it is the only row a TFormModal has.
constexpr std::string_view kAboutTag = "ABOUTKESTRFORMPROC";

// Linear scan with exact, case-sensitive comparison over a list of nine or ten entries.
bool InList(std::string_view tag, const auto& list) {
  for (auto entry : list) {
    if (entry == tag) return true;
  }
  return false;
}

}  // namespace

// A TForm has a row for each of the nine handled tags, a TFormModal only for the about tag, and
// kOther for none.
bool EventRouter::HasHandlerRow(std::string_view tag, FormKind kind) {
  switch (kind) {
    case FormKind::kTForm:
      return InList(tag, kHandledTags);
    case FormKind::kTFormModal:
      return tag == kAboutTag;
    case FormKind::kOther:
      return false;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

bool EventRouter::IsRecognised(std::string_view tag, FormKind kind) {
  if (HasHandlerRow(tag, kind)) return true;
  // Dropped tags count only on a TForm: "CLFORMTOPPROC" is recognised there but not on a
  // TFormModal.
  return kind == FormKind::kTForm && InList(tag, kDroppedTags);
}

bool EventRouter::Register(std::string_view tag, EventHandler handler) {
  // Rejects an empty handler as well as any tag outside kHandledTags; registering a tag again
  // replaces its handler.
  if (!handler || !InList(tag, kHandledTags)) return false;
  handlers_[std::string(tag)] = std::move(handler);
  return true;
}

void EventRouter::Unregister(std::string_view tag) {
  // An unknown tag does nothing.
  auto it = handlers_.find(tag);
  if (it != handlers_.end()) handlers_.erase(it);
}

const EventHandler* EventRouter::Find(std::string_view tag, FormKind kind) const {
  // Checking the row first means a handler registered for "GETMAINMENUPROC" is not found by a
  // TFormModal carrying that tag.
  if (!HasHandlerRow(tag, kind)) return nullptr;
  // The std::less<> comparator lets the string_view be looked up without building a std::string.
  auto it = handlers_.find(tag);
  return it == handlers_.end() ? nullptr : &it->second;
}

void RunFormProc(Form& form, const std::string& eventName, std::int16_t& index,
                 std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y) {
  if (form.Kind() == FormKind::kOther) return;
  ProgramContext& ctx = form.Context();
  // Stored before the lookup, so a recognised but dropped tag still becomes the current procedure
  // name.
  ctx.glCurProcName = form.Tag;
  // Copy the handler: it may re-register or unload while it runs.
  const EventHandler* found = ctx.router.Find(ctx.glCurProcName, form.Kind());
  if (found == nullptr) return;
  EventHandler handler = *found;
  handler(eventName, index, button, key, shift, x, y);
}

}  // namespace kestrova
