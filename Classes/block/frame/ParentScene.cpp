#include "Classes/block/frame/ParentScene.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"

bool ParentScene::init() {
    if (!Layer::init()) return false;
    initScene();
    return true;
}

void ParentScene::initScene() {
    qv::Size v = qv::Director::getInstance()->getVisibleSize();
    qv::Node* root = qv::LayoutReader::createNode("CSBs/KuangJia.csb");
    if (!root) return;  // the reader has logged why; the screen works without its frame
    addChild(root, zorder::kFrame);
    if (auto* timeline = qv::LayoutReader::createTimeline("CSBs/KuangJia.csb")) root->runAction(timeline);
    // Stretched over the whole visible area, unlike the aspect-keeping fit of pop-ups.
    root->setScale(v.width / 800, v.height / 1280);
}

void ParentScene::onExit() {
    qv::Layer::onExit();
    SDKUtil::unregisterTarget(this);
}

ParentScene* ParentScene::hostOf(qv::Node* node) {
    for (; node; node = node->getParent())
        if (auto* host = dynamic_cast<ParentScene*>(node)) return host;
    return nullptr;
}
