#include <gtest/gtest.h>

#include <functional>

#include "../support/scene_fixture.h"
#include "game/backdrop_fit.h"
#include "game/board_frame.h"
#include "host/camera.h"
#include "host/headless/frame_driver.h"
#include "host/screen.h"
#include "host/sprite.h"
#include "host/sprite_renderer.h"
#include "ui/background_scaler.h"

namespace {

// The backdrop works its size out again only for other art or another screen: after each
// kind of change it shows what a backdrop fitted from scratch shows.
class BackdropFitTest : public scene_test::HostFixture {
public:  // the table's changes reach the backdrop through the fixture
    BackdropFitTest() : HostFixture(1) {}
    void SetUp() override {
        HostFixture::SetUp();
        host::Screen::SetSize(1080, 1920);
        Art("backdrop_a", 4, 8);
        Art("backdrop_b", 9, 3);
        backdrop = Backdrop("backdrop_a");
    }
    void TearDown() override {
        HostFixture::TearDown();
        host::Sprite::ClearRegistry();
        host::Screen::Reset();
    }
    static void Art(const char* name, float w, float h) {
        host::SpriteAsset a;
        a.name = name;
        a.width = w;
        a.height = h;
        host::Sprite::Register(a);
    }
    static host::SpriteRenderer* Backdrop(const char* art) {
        host::SceneObject* go = host::SceneObject::Create("Backdrop");
        auto* r = go->AddBehaviour<host::SpriteRenderer>();
        r->sprite = art;
        go->AddBehaviour<BackdropFit>();
        return r;
    }
    // The size a new backdrop of the same art takes on this screen.
    host::Vector2 FittedAfresh() {
        host::SpriteRenderer* fresh = Backdrop(backdrop->sprite.name().c_str());
        driver.Step();
        const host::Vector2 size = fresh->drawSize;
        host::SceneObject::DestroyNow(fresh->sceneObject());
        return size;
    }

    host::SpriteRenderer* backdrop = nullptr;
    host::FrameDriver driver;
};

TEST_F(BackdropFitTest, EveryKindOfChangeIsFittedAnew) {
    struct Case {
        const char* change;
        std::function<void(BackdropFitTest&)> make;
        bool newSize;  // the fitted size differs from the one before
    };
    const Case cases[] = {
        {"the screen's size", [](BackdropFitTest&) { host::Screen::SetSize(1920, 1080); }, true},
        {"other art", [](BackdropFitTest& t) { t.backdrop->sprite = "backdrop_b"; }, true},
        {"the art registered anew at another size", [](BackdropFitTest&) { Art("backdrop_a", 2, 1); }, true},
        {"the size written over", [](BackdropFitTest& t) { t.backdrop->drawSize = {1, 1}; }, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        driver.Step();
        const host::Vector2 before = backdrop->drawSize;
        c.make(*this);
        driver.Step();
        const host::Vector2 now = backdrop->drawSize;
        const host::Vector2 fresh = FittedAfresh();
        EXPECT_EQ(now.x, fresh.x) << c.change;
        EXPECT_EQ(now.y, fresh.y) << c.change;
        if (c.newSize) {
            EXPECT_NE(now.x, before.x) << c.change;
        }
    }
}

// The scenery around the board (the frame behind it, the background's size) does its work
// where it is seen and leaves the passes where nothing draws.
TEST_F(BackdropFitTest, TheSceneryWorksOnlyWhereItIsSeen) {
    host::SceneObject* cameraObject = host::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddBehaviour<host::Camera>();
    camera->orthographicSize = 6;
    for (const bool unseen : {false, true}) {
        SCOPED_TRACE(unseen ? "unseen" : "seen");
        host::Scene::SetUnseen(unseen);
        // Without a board the frame hides.
        host::SceneObject* frame = host::SceneObject::Create("BoardFrame");
        auto* art = frame->AddBehaviour<host::SpriteRenderer>();
        auto* boardFrame = frame->AddBehaviour<BoardFrame>();
        host::SceneObject* background = host::SceneObject::Create("Background");
        auto* scaler = background->AddBehaviour<BackgroundScaler>();
        scaler->targetCamera = camera;
        driver.Step();
        driver.Step();
        EXPECT_EQ(art->visible, unseen);
        EXPECT_EQ(background->localScale(), unseen ? host::Vector3(1, 1, 1) : host::Vector3(6 * 0.2f, 6 * 0.2f, 6 * 0.2f));
        EXPECT_EQ(boardFrame->framesAsleep(), unseen);
        EXPECT_EQ(scaler->framesAsleep(), unseen);
        host::Scene::SetUnseen(false);
    }
}

}  // namespace
