// The on-screen keyboard's portable model: the keys and the strokes a click
// sends under each key type, latching and locking, the key type shown with
// real modifiers held, and the window's place and keys on work areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/osk/osk_geometry.h"
#include "app/osk/osk_keys.h"
#include "app/osk/osk_modifiers.h"
#include "hooklib/key_translation.h"
#include "shared/key_types.h"

namespace kestrova::osk {
namespace {

using platform::KeyStroke;

// Finds the character key with this unshifted character; if there is none, it records a test
// failure and returns the first key so that the caller can go on.
const OskKey& KeyFor(char unshifted) {
  for (const OskKey& key : KeyboardKeys()) {
    if (key.kind == KeyKind::kCharacter && key.unshifted == unshifted) return key;
  }
  ADD_FAILURE() << "no key " << unshifted;
  return KeyboardKeys().front();
}

// Same lookup by caption, for the named keys.
const OskKey& NamedKey(const std::string& caption) {
  for (const OskKey& key : KeyboardKeys()) {
    if (key.caption == caption) return key;
  }
  ADD_FAILURE() << "no key " << caption;
  return KeyboardKeys().front();
}

// The second field of KeyStroke marks a release: false is a press, true is a release.
KeyStroke Down(int vk) { return {vk, false}; }
KeyStroke Up(int vk) { return {vk, true}; }

TEST(OskKeys, CharacterKeysCoverEachKeyTypesBaseCharactersOnce) {
  // Multisets let a character that sits on two keys show up as a count of two, so duplicates fail
  // as well as gaps.
  std::multiset<int> unshifted;
  std::multiset<int> shifted;
  for (const OskKey& key : KeyboardKeys()) {
    if (key.kind != KeyKind::kCharacter) continue;
    unshifted.insert(static_cast<unsigned char>(key.unshifted));
    shifted.insert(static_cast<unsigned char>(key.shifted));
  }
  for (int type : {kKeyTypeNormal, kKeyTypeShift}) {
    const std::multiset<int>& got = type == kKeyTypeShift ? shifted : unshifted;
    // Each key type has kKeysPerType base character codes, starting at codes.
    std::multiset<int> expected(BaseCharactersOf(type).codes, BaseCharactersOf(type).codes + kKeysPerType);
    EXPECT_EQ(got, expected) << "key type " << type;
  }
}

// The hook library's own BaseCharacter, fed each key's virtual key with and
// without Shift, gives back the key's two characters: the keystroke sent is
// the one a real key gives.
TEST(OskKeys, VirtualKeysGiveTheKeysCharactersThroughTheHookLibrary) {
  for (const OskKey& key : KeyboardKeys()) {
    if (key.kind != KeyKind::kCharacter) continue;
    KeyState plain;
    // Assume sets the modifier state outright: none for plain, only Shift for shift.
    plain.Assume(0);
    KeyState shift;
    shift.Assume(KeyState::ModifierBit(kVkShift));
    EXPECT_EQ(BaseCharacter(key.virtualKey, plain), static_cast<unsigned char>(key.unshifted))
        << "key " << key.unshifted;
    EXPECT_EQ(BaseCharacter(key.virtualKey, shift), static_cast<unsigned char>(key.shifted))
        << "key " << key.unshifted;
    // The unshifted character needs no Shift, and the shifted one maps back to the same virtual
    // key.
    EXPECT_FALSE(VirtualKeyForCharacter(key.unshifted).shift);
    EXPECT_EQ(VirtualKeyForCharacter(key.shifted).virtualKey, key.virtualKey);
  }
}

TEST(OskKeys, RowsAreFifteenKeysWideWithoutGapsOrOverlaps) {
  for (int row = 0; row < kKeyRows; ++row) {
    std::vector<std::pair<int, int>> spans;
    for (const OskKey& key : KeyboardKeys()) {
      // Spans are measured in quarters of a key width, from the key's start to its end.
      if (key.row == row) spans.emplace_back(key.startQuarter, key.startQuarter + key.widthQuarters);
    }
    std::sort(spans.begin(), spans.end());
    int at = 0;
    // Sorted spans must each start where the previous one ended, so any gap or overlap fails, and
    // the last must end at kRowQuarters.
    for (const auto& [start, end] : spans) {
      EXPECT_EQ(start, at) << "row " << row;
      at = end;
    }
    EXPECT_EQ(at, kRowQuarters) << "row " << row;
  }
}

TEST(OskKeys, StrokesOfAClickPerKeyType) {
  struct Case {
    const char* label;
    char key;
    SendContext context;
    std::vector<KeyStroke> expected;
  };
  const int vkK = 'K';
  const int vkQ = 'Q';
  // The SendContext fields are, as the labels show, the key type, the modifiers held on the real
  // keyboard, whether typing is on, the link key's virtual key, and whether the layout replaces
  // the key under Link. Letter keys use their upper-case code as virtual key, and with typing off
  // Shift is still sent while F2 and the link key are not.
  const Case cases[] = {
      {"normal: the key alone", 'k', {1, 0, true, 0, false}, {Down(vkK), Up(vkK)}},
      {"shift: Shift around the key", 'k', {2, 0, true, 0, false},
       {Down(kVkShift), Down(vkK), Up(vkK), Up(kVkShift)}},
      {"ctrl", 'k', {3, 0, true, 0, false}, {Down(kVkControl), Down(vkK), Up(vkK), Up(kVkControl)}},
      {"alt", 'k', {4, 0, true, 0, false}, {Down(kVkMenu), Down(vkK), Up(vkK), Up(kVkMenu)}},
      {"f2", 'k', {5, 0, true, 0, false}, {Down(kVkF2), Down(vkK), Up(vkK), Up(kVkF2)}},
      {"link: the key, then the link key", 'k', {6, 0, true, vkQ, true},
       {Down(vkK), Up(vkK), Down(vkQ), Up(vkQ)}},
      {"link the layout does not replace: the key alone", 'k', {6, 0, true, vkQ, false},
       {Down(vkK), Up(vkK)}},
      {"link with no link key: the key alone", 'k', {6, 0, true, 0, true}, {Down(vkK), Up(vkK)}},
      {"shift held on the real keyboard: not sent again", 'k', {2, kModShift, true, 0, false},
       {Down(vkK), Up(vkK)}},
      {"punctuation with Shift", '/', {2, 0, true, 0, false},
       {Down(kVkShift), Down(191), Up(191), Up(kVkShift)}},
      {"space bar", ' ', {1, 0, true, 0, false}, {Down(kVkSpace), Up(kVkSpace)}},
      {"typing off: Shift still goes with the key", 'k', {2, 0, false, 0, false},
       {Down(kVkShift), Down(vkK), Up(vkK), Up(kVkShift)}},
      {"typing off: no F2", 'k', {5, 0, false, 0, false}, {Down(vkK), Up(vkK)}},
      {"typing off: no link key", 'k', {6, 0, false, vkQ, true}, {Down(vkK), Up(vkK)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrokesForClick(KeyFor(c.key), c.context), c.expected) << c.label;
  }
}

TEST(OskKeys, NamedKeysSendThemselvesAndModifiersSendNothing) {
  // Named keys send their own virtual key and take Shift, but F2 adds nothing to them.
  EXPECT_EQ(StrokesForClick(NamedKey("Backspace"), {1, 0, true, 0, false}),
            (std::vector<KeyStroke>{Down(kVkBack), Up(kVkBack)}));
  EXPECT_EQ(StrokesForClick(NamedKey("Tab"), {2, 0, true, 0, false}),
            (std::vector<KeyStroke>{Down(kVkShift), Down(kVkTab), Up(kVkTab), Up(kVkShift)}))
      << "Shift+Tab";
  EXPECT_EQ(StrokesForClick(NamedKey("Enter"), {5, 0, true, 0, false}),
            (std::vector<KeyStroke>{Down(kVkReturn), Up(kVkReturn)}))
      << "F2 means nothing to Enter";
  // Shift and Link send no strokes; a click on them changes the latch state in OskModifiers.
  EXPECT_TRUE(StrokesForClick(NamedKey("Shift"), {1, 0, true, 0, false}).empty());
  EXPECT_TRUE(StrokesForClick(NamedKey("Link"), {1, 0, true, 0, false}).empty());
}

TEST(OskKeys, LinkReplacesAsTheHookLibraryDoes) {
  struct Case {
    const char* label;
    int code, entry, linkKey;
    bool replaces;
  };
  // The cases show a replacement only for an entry other than 0, 32 and the letter itself, for a
  // code at '/' or above ('.' is below it), and for a code other than the link key's own.
  const Case cases[] = {
      {"assigned letter", 'k', 200, 'Q', true},   {"unassigned", 'k', 0, 'Q', false},
      {"a space is unassigned", 'k', ' ', 'Q', false}, {"entry is the letter itself", 'k', 'k', 'Q', false},
      {"below the slash", '.', 200, 'Q', false},  {"the slash", '/', 200, 'Q', true},
      {"the link key's own code", 'q', 200, 'q', false},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkReplaces(c.code, c.entry, c.linkKey), c.replaces) << c.label;
}

TEST(OskModifiers, ClickLatchesForOneKeyDoubleClickLocks) {
  OskModifiers m;
  m.Click(kModShift);
  EXPECT_EQ(m.StateOf(kModShift), ModifierState::kLatched);
  EXPECT_EQ(m.ShownKeyType(0), kKeyTypeShift);
  m.KeyTyped();
  EXPECT_EQ(m.StateOf(kModShift), ModifierState::kOff) << "a latch lasts one key";

  // A double click arrives after the Click of its first press, so it turns that latch into a lock.
  m.Click(kModCtrl);      // the first press of a double click
  m.DoubleClick(kModCtrl);
  EXPECT_EQ(m.StateOf(kModCtrl), ModifierState::kLocked);
  m.KeyTyped();
  m.KeyTyped();
  EXPECT_EQ(m.StateOf(kModCtrl), ModifierState::kLocked) << "a lock stays";
  m.Click(kModCtrl);
  EXPECT_EQ(m.StateOf(kModCtrl), ModifierState::kOff) << "a click ends the lock";

  m.Click(kModAlt);
  // The first click latches, and the second ends the latch.
  m.Click(kModAlt);
  EXPECT_EQ(m.StateOf(kModAlt), ModifierState::kOff) << "a second click ends the latch";
}

TEST(OskModifiers, ShownKeyTypeFollowsLatchesAndHeldKeysInTheHookLibrarysOrder) {
  struct Case {
    const char* label;
    unsigned latched;
    unsigned held;
    int type;
  };
  // Held and latched modifiers count alike, with priority from highest to lowest: F2, Alt, Ctrl,
  // Shift, then Link.
  const Case cases[] = {
      {"nothing", 0, 0, kKeyTypeNormal},
      {"link", kModLink, 0, kKeyTypeLink},
      {"real Shift held", 0, kModShift, kKeyTypeShift},
      {"held Shift over a latched link", kModLink, kModShift, kKeyTypeShift},
      {"latched Shift, held Ctrl", kModShift, kModCtrl, kKeyTypeCtrl},
      {"Alt over Ctrl", kModCtrl | kModAlt, 0, kKeyTypeAlt},
      {"F2 over everything", kModShift | kModAlt, kModF2, kKeyTypeF2},
  };
  for (const Case& c : cases) {
    OskModifiers m;
    // Walks the single bits from 1 up to kModLink and latches each bit the case lists.
    for (unsigned bit = 1; bit <= kModLink; bit <<= 1) {
      if ((c.latched & bit) != 0) m.Click(bit);
    }
    EXPECT_EQ(m.ShownKeyType(c.held), c.type) << c.label;
  }
}

TEST(OskModifiers, HeldModifiersCountF11AsCtrlAndF12AsAlt) {
  auto held = [](std::set<int> keys) {
    // Turns a set of held virtual keys into the key-state query that HeldModifiers takes.
    return HeldModifiers([&keys](int vk) { return keys.count(vk) != 0; });
  };
  EXPECT_EQ(held({}), 0u);
  EXPECT_EQ(held({kVkShift, kVkF2}), kModShift | kModF2);
  EXPECT_EQ(held({kVkF11}), unsigned{kModCtrl});
  EXPECT_EQ(held({kVkF12}), unsigned{kModAlt});
}

TEST(OskGeometry, WindowPlaceOnWorkAreas) {
  struct Case {
    const char* label;
    PixelRect work;
    std::optional<PixelRect> remembered;
    PixelRect expected;
  };
  // The default is three quarters of the work area's width and a third of that as height, centred
  // and at the bottom: 1024 gives 768 by 256 at left 128 and top 738 - 256 = 482; on 400 by 300
  // the minimum 360 by 150 applies. A remembered place is shifted inside, so 900 becomes 1024 -
  // 500 = 524.
  const Case cases[] = {
      {"1024x768 less a bottom taskbar: default at the bottom, centred", {0, 0, 1024, 738},
       std::nullopt, {128, 482, 768, 256}},
      {"taskbar on the left", {60, 0, 964, 768}, std::nullopt, {180, 527, 723, 241}},
      {"small screen: at least the minimum", {0, 0, 400, 300}, std::nullopt, {20, 150, 360, 150}},
      {"tiny work area: never larger than it", {0, 0, 320, 100}, std::nullopt, {0, 0, 320, 100}},
      {"remembered inside: kept", {0, 0, 1024, 738}, PixelRect{10, 20, 500, 200}, {10, 20, 500, 200}},
      {"remembered past the right and bottom: moved in", {0, 0, 1024, 738},
       PixelRect{900, 700, 500, 200}, {524, 538, 500, 200}},
      {"remembered on a monitor left of the work area", {0, 0, 1024, 738},
       PixelRect{-1600, 100, 500, 200}, {0, 100, 500, 200}},
      {"remembered too small: grown to the minimum", {0, 0, 1024, 738}, PixelRect{10, 10, 50, 20},
       {10, 10, 360, 150}},
      {"remembered larger than the work area: the work area", {0, 40, 800, 560},
       PixelRect{0, 0, 2000, 900}, {0, 40, 800, 560}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowPlaceOnWorkArea(c.work, c.remembered), c.expected) << c.label;
  }
}

TEST(OskGeometry, PlaceTextRoundTripsAndRefusesWhatIsNotAPlace) {
  const PixelRect place{-20, 30, 640, 220};
  EXPECT_EQ(ParsePlace(PlaceText(place)), place);
  // A place is four comma-separated integers with no spaces, whose width and height must be
  // positive; a negative left is fine, as the round trip shows.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,2,3,4", "1,2,0,4", "1,2,3,-4", "1, 2,3,4",
                          "99999999999,1,1,1"}) {
    EXPECT_EQ(ParsePlace(bad), std::nullopt) << bad;
  }
}

TEST(OskGeometry, KeysFillTheClientAreaBelowTheTitle) {
  for (const PixelSize client : {PixelSize{760, 230}, PixelSize{356, 120}, PixelSize{1500, 500}}) {
    const KeyboardLayout layout = LayOutKeyboard(client);
    ASSERT_EQ(layout.keys.size(), KeyboardKeys().size());
    int right = 0;
    int bottom = 0;
    for (std::size_t k = 0; k < layout.keys.size(); ++k) {
      const PixelRect& r = layout.keys[k];
      // Every key lies below the title area.
      EXPECT_GE(r.top, layout.title.Bottom()) << client.width;
      EXPECT_GT(r.width, 0);
      EXPECT_GT(r.height, 0);
      right = std::max(right, r.Right());
      bottom = std::max(bottom, r.Bottom());
      for (std::size_t o = k + 1; o < layout.keys.size(); ++o) {
        const PixelRect& s = layout.keys[o];
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other; touching edges count as apart.
        const bool apart = r.Right() <= s.left || s.Right() <= r.left || r.Bottom() <= s.top ||
                           s.Bottom() <= r.top;
        EXPECT_TRUE(apart) << "keys " << k << " and " << o << " overlap at width " << client.width;
      }
    }
    // The keys must reach the right and bottom edges to within 2 pixels and never go past them.
    EXPECT_GE(right, client.width - 2);
    EXPECT_LE(right, client.width);
    EXPECT_GE(bottom, client.height - 2);
    EXPECT_LE(bottom, client.height);
  }
}

}  // namespace
}  // namespace kestrova::osk
