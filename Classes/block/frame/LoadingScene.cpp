#include "Classes/block/frame/LoadingScene.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

const char* const imageNames[19] = {
    "CSBs/gonggong/dtban.png",
    "CSBs/gonggong/ditu.png",
    "CSBs/gonggong/ditu2.png",
    "CSBs/gonggong/ditu2_2.png",
    "CSBs/01shouye/banner.png",
    "CSBs/01shouye/cloud.png",
    "CSBs/01shouye/feiyufengjing.png",
    "CSBs/01shouye/haichuanfengjing.png",
    "CSBs/01shouye/jiandanmoshi2.png",
    "CSBs/01shouye/kuannanmoshi2.png",
    "CSBs/01shouye/putoumoshi2.png",
    "CSBs/01shouye/shouye02.png",
    "CSBs/01shouye/weijiesuo.png",
    "CSBs/01shouye/yuelufning.png",
    "CSBs/09qiandao/BT_qiandaojiemian.png",
    "CSBs/09qiandao/FJ_03.png",
    "CSBs/09qiandao/queren.png",
    "CSBs/09qiandao/shuangbeilqu1.png",
    "CSBs/09qiandao/xuanzheliwu.png",
};

// Counted pictures that no screen of the game draws.
const char* const drawnByNoScreen[2] = {"CSBs/gonggong/ditu2.png", "CSBs/gonggong/ditu2_2.png"};

// The big pictures the first screens would otherwise decode on the engine thread when they
// open (the frame of both full screens, the home screen's reward animation and fonts, the
// level selection's plate, the board's pieces): requested before the counted ones, so the
// loader thread (first come, first served) has decoded them by the time the last counted
// picture arrives. They are not counted in the percentage.
const char* const warmImageNames[8] = {
    "CSBs/KuangJia/bg.png",          "CSBs/KuangJia/frame.png",      "jiangli0.png", "fonts/level_page0.png",
    "CSBs/02shouye/level_plate.png", "CSBs/02shouye/level_well.png", "GameHex.png",  "xiaoyuanshudiban.png",
};

qv::Scene* LoadingScene::createScene(NextScreen next) {
    qv::Scene* scene = qv::Scene::create();
    if (LoadingScene* layer = create(std::move(next))) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create(NextScreen next) {
    auto* layer = new LoadingScene();
    layer->next_ = std::move(next);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    nextImage_ = 0;
    loadedImages_ = 0;
    initUi();
    qv::TextureCache& cache = qv::TextureCache::getInstance();
    for (const char* name : warmImageNames) {
        cache.keepResident(name);
        cache.addImageAsync(name, nullptr);
    }
    // The home screen's and the mode selection's small pictures, also before the counted ones.
    for (const char* layout : {"CSBs/MainScene.csb", "CSBs/01ShouYe.csb"})
        qv::LayoutReader::prefetchPictures(layout);
    // Kept for the screens to come, except those no screen draws: loaded and counted like the
    // others, they are let go with the next unused pictures (3 MB).
    for (const char* name : imageNames)
        if (std::none_of(std::begin(drawnByNoScreen), std::end(drawnByNoScreen),
                         [name](const char* unused) { return std::strcmp(name, unused) == 0; }))
            cache.keepResident(name);
    schedule([this](float dt) { loadImage(dt); }, "loadImage");
    return true;
}

void LoadingScene::initUi() {
    qv::Size w = qv::Director::getInstance()->getWinSize();
    if (qv::Sprite* logo = qv::Sprite::create("MARROWICK.png")) {
        logo->setScale(w.width / 800, w.height / 1280);
        logo->setPosition(w.width / 2, w.height / 2);
        addChild(logo);
        logo_ = logo;
    }
    progressLabel_ =
        qv::Label::createWithBMFont("fonts/loading.fnt", qv::format("%d%%", 0), qv::TextHAlignment::CENTER);
    if (progressLabel_) {
        progressLabel_->setPosition(w.width / 2, 380);
        progressLabel_->setScale(0.6f);
        addChild(progressLabel_);
    }
}

void LoadingScene::loadImage(float) {
    if (nextImage_ > 18) {
        unschedule("loadImage");
        return;
    }
    // A load that completes after the screen has gone finds it gone and does nothing.
    std::weak_ptr<bool> alive = alive_;
    qv::TextureCache::getInstance().addImageAsync(imageNames[nextImage_], [this, alive](qv::Texture2D* t) {
        if (alive.lock()) loadingCallBack(t);
    });
    nextImage_ += 1;
}

void LoadingScene::loadingCallBack(qv::Texture2D*) {
    loadedImages_ += 1;
    // The divisor is 20 although 19 pictures load: the screen changes at 95%.
    int percent = loadedImages_ * 100 / 20;
    if (progressLabel_) progressLabel_->setString(qv::format("%d%%", percent));
    if (loadedImages_ == 19) loadComplete();
}

void LoadingScene::loadComplete() {
    qv::logInfo("------- loadComplete ------");
    // The screen is not drawn again (the next scene takes over in this frame and draws at
    // the next), so its 3.9 MB logo goes before the next screen's pictures are made, not
    // with the tidy after it.
    if (logo_) {
        logo_->removeFromParent();
        logo_ = nullptr;
        qv::TextureCache::getInstance().removeTextureForKey("MARROWICK.png");
    }
    qv::Scene* next = next_ ? next_() : nullptr;
    if (next) qv::Director::getInstance()->replaceScene(next);
}
