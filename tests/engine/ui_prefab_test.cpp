/*
 * Parses a popup from JSON text, instantiates it under a canvas and checks that the live objects
 * match the description. The tests cover placement, references between components, text links,
 * clicks and layout, then copying a popup that was changed after loading, and last a bad field
 * that must leave nothing behind. Parsing and instantiating are separate steps, and the bad field
 * passes the first and fails in the second.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

// A popup as the content files describe one.
const char* kPopup = R"({
  "name": "Popup",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
  "components": [
    {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true}}
  ],
  "children": [
    {"name": "ok",
     "transform": {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 120]},
     "components": [
       {"type": "Image", "id": "okImage", "fields": {"type": 3, "fillMethod": 0, "fillAmount": 0.5}},
       {"type": "Button", "fields": {"targetGraphic": {"ref": "okImage"}}}
     ]},
    {"name": "label",
     "transform": {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 100]},
     "components": [
       {"type": "Text", "fields": {"text": "Tap <link=\"more\">here</link>", "fontSize": 40, "alignment": 4,
                                   "raycastTarget": false}}
     ]},
    {"name": "row",
     "transform": {"type": "RectTransform", "sizeDelta": [600, 100]},
     "components": [
       {"type": "HorizontalLayoutGroup",
        "fields": {"spacing": 10, "padding": {"left": 5, "right": 0, "top": 0, "bottom": 0},
                   "childControlWidth": false, "childControlHeight": false,
                   "childForceExpandWidth": false, "childForceExpandHeight": false}}
     ],
     "children": [
       {"name": "a", "transform": {"type": "RectTransform", "sizeDelta": [50, 50]}},
       {"name": "b", "transform": {"type": "RectTransform", "sizeDelta": [50, 50]}}
     ]}
  ]
})";

class UiPrefab : public ::testing::Test {
 protected:
  GameObject& Load() {
    std::string error;
    // Parse reports its reason through error, which the next check prints. EXPECT is used because
    // a gtest ASSERT can only stand in a function that returns void.
    prefab = Prefab::Parse(kPopup, "", error);
    EXPECT_TRUE(prefab) << error;
    GameObject* popup = Instantiate(*prefab, &canvas.transform());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // The path may go down several levels, as in "row/b". It has to name an existing child that has
  // a RectTransform, since the cast does not check.
  static RectTransform& Child(GameObject& root, const char* path) {
    return static_cast<RectTransform&>(*root.transform().Find(path));
  }
  Engine e;
  Canvas& canvas = MakeCanvas();
  std::shared_ptr<Prefab> prefab;
};

}  // namespace

TEST_F(UiPrefab, LoadsPlacesAndWiresUiObjects) {
  GameObject& popup = Load();
  // Full stretch with a size delta of -100 leaves a margin of 50 on each side. These rectangles
  // are right before any frame has run; the row's children below are checked after a step.
  ExpectRectNear(WorldRect(RectOf(popup)), Rect(50, 50, 980, 2060));
  ExpectRectNear(WorldRect(Child(popup, "ok")), Rect(390, 720, 300, 120));

  auto* okImage = Child(popup, "ok").gameObject().GetComponent<Image>();
  auto* button = Child(popup, "ok").gameObject().GetComponent<Button>();
  ASSERT_TRUE(okImage && button);
  EXPECT_TRUE(button->targetGraphic == okImage);
  EXPECT_FLOAT_EQ(okImage->fillAmount(), 0.5f);
  EXPECT_EQ(okImage->type, Image::Type::Filled);
  EXPECT_NEAR(okImage->drawColor().a, 0.5f, 1e-6f);  // through the popup's group

  auto* label = Child(popup, "label").gameObject().GetComponent<Text>();
  EXPECT_EQ(label->visibleText(), "Tap here");
  // Eight characters over 160 units are 20 each, so the text starts at 460 and "here" four
  // characters later.
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  // "Tap here" is 160 wide and centred: the link "here" covers x 540..620.
  EXPECT_EQ(label->FindLinkAt({600, 1380}), "more");

  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The tap hits the centre of the ok button, 300 below the popup's centre, and the click is
  // counted once the step has run.
  Input::Tap({540, 780});
  e.Step();
  EXPECT_EQ(clicks, 1);
  // The row was laid out in the same frame.
  ExpectRectNear(WorldRect(Child(popup, "row/b")), Rect(240 + 5 + 60, 1080 + 50 - 50, 50, 50));
}

TEST_F(UiPrefab, CopiesOfLiveObjectsKeepTheirUiState) {
  GameObject& popup = Load();
  e.Step();
  // This position and the flag below differ from the JSON, so a copy made from the prefab instead
  // of the live popup would fail the checks.
  Child(popup, "ok").SetAnchoredPosition({100, -200});
  popup.GetComponent<CanvasGroup>()->blocksRaycasts = false;
  GameObject* copy = Instantiate(popup, &canvas.transform());
  ASSERT_NE(copy, nullptr);
  ExpectRectNear(WorldRect(Child(*copy, "ok")), WorldRect(Child(popup, "ok")));
  EXPECT_FALSE(copy->GetComponent<CanvasGroup>()->blocksRaycasts);
  auto* button = Child(*copy, "ok").gameObject().GetComponent<Button>();
  // The reference has to lead to the copy's own image, not to the original's.
  EXPECT_TRUE(button->targetGraphic == Child(*copy, "ok").gameObject().GetComponent<Image>());
  EXPECT_EQ(Child(*copy, "label").gameObject().GetComponent<Text>()->fontSize(), 40);
  auto* row = Child(*copy, "row").gameObject().GetComponent<HorizontalLayoutGroup>();
  EXPECT_FLOAT_EQ(row->spacing, 10);
  EXPECT_EQ(row->padding.left, 5);
}

TEST_F(UiPrefab, MalformedUiFieldsFailTheWholeTree) {
  std::string error;
  std::string text = kPopup;
  // The 17 characters are the key, the colon and the number. The text stays valid JSON, so only
  // the field's type is wrong. If the popup text changes and find no longer matches, replace
  // throws.
  text.replace(text.find("\"fillAmount\": 0.5"), 17, "\"fillAmount\": \"half\"");
  prefab = Prefab::Parse(text, "", error);
  ASSERT_TRUE(prefab) << error;
  // Counted after the canvas exists and before the attempt, so an equal count afterwards means
  // that no part of the popup stayed behind.
  size_t before = e.objectCount();
  LogCapture log;
  EXPECT_EQ(Instantiate(*prefab, &canvas.transform()), nullptr);
  EXPECT_EQ(e.objectCount(), before);
  EXPECT_EQ(log.Count("fillAmount"), 1);
}
