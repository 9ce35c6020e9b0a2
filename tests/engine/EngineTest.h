// Fixture for engine tests: simulated time, a 1027 x 768 view, and a check
// that every engine object created by the test is gone at the end.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        liveAtStart_ = Ref::getLiveCount();
        Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
        Director* director = Director::getInstance();
        RenderView* view = RenderView::create("test", Size(1027, 768));
        view->setDesignResolutionSize(1027, 768, ResolutionPolicy::ShowAll);
        director->setRenderView(view);
        director->setDrawingEnabled(false);
    }

    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(Ref::getLiveCount(), liveAtStart_) << "engine objects leaked";
    }

    // Runs a scene as the first scene and returns it.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }

    static void frame(float dt) { Director::getInstance()->runFrame(dt); }
    static void frames(std::initializer_list<float> steps) {
        for (float dt : steps)
            frame(dt);
    }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }

  private:
    int64_t liveAtStart_ = 0;
};

}  // namespace engine::testing
