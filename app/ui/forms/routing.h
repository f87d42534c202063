// Routing of control events by procedure-name tag. A template form turns each
// control event into an event name and hands it to RunFormProc, which calls
// the handler registered for the form's Tag. Handlers are registered by the
// modules that own them (menu screens, editor, about box).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kestrova {

class Form;

enum class FormKind {
  kTForm,       // template form, a child of the main window
  kTFormModal,  // template form shown modally
  kOther,       // forms that route nothing (message box, viewer, test forms)
};

// Event name, index, button, key, shift, x, y: the seven event arguments.
// A handler may change index, key, shift, x and y.
using EventHandler =
    std::function<void(const std::string& eventName, std::int16_t& index, std::int16_t button,
                       std::int16_t& key, std::int16_t& shift, float& x, float& y)>;

// The routing table: which tags lead to a handler on which template form.
class EventRouter {
 public:
  // Registers the handler for a tag that the routing table calls a handler
  // for. False (nothing registered) for any other tag, including the tags
  // that are recognised only to be dropped.
  [[nodiscard]] bool Register(std::string_view tag, EventHandler handler);
  void Unregister(std::string_view tag);
  // The handler that a form of `kind` with `tag` calls, or null: exact,
  // case-sensitive comparison; TFormModal knows only "ABOUTKESTRFORMPROC".
  const EventHandler* Find(std::string_view tag, FormKind kind) const;
  // True when the table names the tag for this kind of form, with or without a handler.
  static bool IsRecognised(std::string_view tag, FormKind kind);
  // True when the table calls a handler for this tag on this kind of form.
  static bool HasHandlerRow(std::string_view tag, FormKind kind);

 private:
  std::map<std::string, EventHandler, std::less<>> handlers_;
};

// The router of a template form: stores the form's Tag in glCurProcName and
// calls the matching handler with the arguments unchanged; no match drops
// the event. Forms of kind kOther route nothing and leave glCurProcName alone.
void RunFormProc(Form& form, const std::string& eventName, std::int16_t& index,
                 std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

}  // namespace kestrova
