// A level at rest: what still moves (the players breathing, the bubble floating, the hint's
// wobble) keeps to the few poses of its loop, so the window paints it from forms it has.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "effects_fixture.h"
#include "match/jewel_obj.h"
#include "match/supporter.h"
#include "platform/animation.h"
#include "platform/painter.h"
#include "platform/render_list.h"
#include "platform/sprite.h"

using namespace engine;

namespace effects_test {
namespace {

class LevelAtRest : public PlayScene {
  protected:
    // Where and how an item is drawn, to the bit.
    using Look = std::tuple<float, float, float, float, float>;
    static Look LookOf(const DrawItem& it) { return {it.x, it.y, it.w, it.h, it.angle}; }
    static bool HintShown() {
        const Ref<JewelObj> j = Supporter::sp ? Supporter::sp->AvaiableObj[0] : Ref<JewelObj>();
        if (!j) return false;
        auto* anim = j->gameObject()->Child(0)->GetComponent<Animation>();
        return anim && anim->IsPlaying("Suggesttion");
    }
};

TEST_F(LevelAtRest, AmbientPartsKeepToTheirLoopsPosesAndArePaintedFromKeptForms) {
    PlayArcade(4);
    // The first hint comes 3 s after play begins.
    for (int i = 0; i < 5 * 60 && !HintShown(); ++i) Frames(1);
    ASSERT_TRUE(HintShown());
    // The longest ambient loop is the bubble's 2 s: a part shows at most this many looks.
    const size_t mostLooks = static_cast<size_t>(2 * kAmbientPosesPerSecond);
    Painter painter;
    Canvas32 canvas;
    canvas.Resize(480, 800);
    // Drawings at uneven intervals, as the window's loop draws when a timed event (the clock's
    // next second) wakes it between two of the ambient rate's.
    const int gaps[] = {6, 6, 5, 6, 2, 6, 6, 4, 6, 3};
    std::map<size_t, std::set<Look>> looks;  // by place in the list, of the moving sprites
    size_t items = 0;
    uint64_t formsAfterWarmUp = 0;
    int step = 0, nextDrawing = 0, gap = 0;
    const int warmUp = 4 * 60, span = 4 * 60 + 48;  // two of the slowest loop; then 1.2 and 1.6 s thrice
    for (; step < warmUp + span; ++step) {
        Frames(1);
        const DrawList list = BuildDrawList(TheEngine(), *backend_);
        if (items == 0) items = list.items.size();
        ASSERT_EQ(list.items.size(), items) << "nothing comes or goes at rest";
        for (size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& it = list.items[i];
            if (it.sprite &&
                (it.sprite->name.rfind("char/", 0) == 0 || it.sprite->name.rfind("jewel/", 0) == 0))
                looks[i].insert(LookOf(it));
        }
        if (step == nextDrawing) {
            painter.Paint(list, canvas);
            nextDrawing += gaps[gap++ % std::size(gaps)];
        }
        if (step == warmUp - 1) formsAfterWarmUp = painter.FormsMade();
    }
    ASSERT_TRUE(HintShown());
    size_t moving = 0;
    for (const auto& [at, seen] : looks) {
        EXPECT_LE(seen.size(), mostLooks) << "item " << at;
        moving += seen.size() > 1;
    }
    // Four parts of each player (body, head, two arms), the bubble and the two hinted jewels.
    EXPECT_GE(moving, 11u);
    EXPECT_GT(formsAfterWarmUp, 0u);
    EXPECT_EQ(painter.FormsMade(), formsAfterWarmUp) << "a pose came that the loops had shown before";
}

}  // namespace
}  // namespace effects_test
