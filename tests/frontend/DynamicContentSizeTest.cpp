// A list's content laid out in one column or row and sized to its children.

#include <gtest/gtest.h>

#include "frontend/DynamicContentSize.h"
#include "test_support.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

// Members are destroyed in reverse order, so the engine goes before the TempDir whose path it was
// given.
struct ListTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    GameObject* content = nullptr;
    RectTransform* contentRect = nullptr;
    DynamicContentSize* list = nullptr;

    void SetUp() override {
        engine->RegisterType(DynamicContentSize::StaticType());
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        content = engine->CreateObject("Content");
        content->SetParent(canvas, false);
        contentRect = content->AddComponent<RectTransform>();
        // The tests measure against this starting size: 300 is the cross size in a column, 500 the
        // cross size in a row.
        contentRect->sizeDelta = {300, 500};
        list = content->AddComponent<DynamicContentSize>();
    }
    GameObject* AddChild(Vec2 size) {
        GameObject* c = engine->CreateObject("Item");
        c->SetParent(content, false);
        c->AddComponent<RectTransform>()->sizeDelta = size;
        // The doubled scale is there to be undone: the column test expects a scale of one after
        // the layout.
        c->SetLocalScale({2, 2, 1});
        return c;
    }
};

TEST_F(ListTest, ColumnOfThreeIsCentredAndTheContentFitsThem) {
    GameObject* a = AddChild({300, 100});
    GameObject* b = AddChild({300, 60});  // taken to the first child's height
    GameObject* c = AddChild({300, 100});
    list->SetSizeAndChildren();
    EXPECT_EQ(contentRect->sizeDelta.y, 500) << "laid out at the end of the frame, not at once";
    engine->StepFixed();
    // Each child takes the first one's height, with 10 between children and at both ends: 3 * 100
    // + 4 * 10 = 340.
    EXPECT_FLOAT_EQ(contentRect->rect().height, 340);
    EXPECT_FLOAT_EQ(contentRect->rect().width, 300);
    // Centres lie 100 + 10 = 110 apart around zero, and the first child gets the highest y.
    EXPECT_FLOAT_EQ(a->localPosition().y, 110);
    EXPECT_FLOAT_EQ(b->localPosition().y, 0);
    EXPECT_FLOAT_EQ(c->localPosition().y, -110);
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->rect().height, 100);
    EXPECT_EQ(b->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ListTest, RowRunsFromRightToLeftAndOneChildSitsInTheMiddle) {
    list->isVertical = false;
    GameObject* a = AddChild({50, 200});
    GameObject* b = AddChild({50, 200});
    // Layout works at once, unlike SetSizeAndChildren, so no step is needed before the checks. The
    // width is 2 * 50 + 3 * 10 = 130, and the centres are 60 apart, at 30 and -30.
    list->Layout();
    EXPECT_FLOAT_EQ(contentRect->rect().width, 130);
    EXPECT_FLOAT_EQ(a->localPosition().x, 30) << "the first child at the positive end";
    EXPECT_FLOAT_EQ(b->localPosition().x, -30);
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->rect().height, 500) << "children take the content's height";

    engine->Destroy(b);
    // The step runs before the new layout, which then counts one child: 50 + 2 * 10 = 70.
    engine->StepFixed();
    list->Layout();
    EXPECT_FLOAT_EQ(contentRect->rect().width, 70);
    EXPECT_FLOAT_EQ(a->localPosition().x, 0);
}

TEST_F(ListTest, NoChildrenKeepTheSizeAndRepeatedRequestsAgree) {
    // With no children the content keeps its 500 instead of shrinking to the bare margins.
    list->SetSizeAndChildren();
    engine->StepFixed();
    EXPECT_FLOAT_EQ(contentRect->rect().height, 500);
    AddChild({300, 50});
    list->SetSizeAndChildren();
    // Two requests in one frame must not add up: one child of 50 still gives 50 + 2 * 10 = 70.
    list->SetSizeAndChildren();
    engine->StepFixed();
    EXPECT_FLOAT_EQ(contentRect->rect().height, 70);
    EXPECT_FLOAT_EQ(content->child(0)->localPosition().y, 0);
}

}  // namespace
}  // namespace tidy::test
