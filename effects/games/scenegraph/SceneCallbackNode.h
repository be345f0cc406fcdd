#pragma once

#include <functional>
#include <memory>

#include "platform/scenegraph/SceneNode.h"

class SceneGraphEffect;

// A scene node through which a game lets its effect draw with the effect's own shaders in the
// middle of a visit: drawing the node calls its selector on the current SceneGraphEffect with the
// node. The callee reads the framework's matrix stacks for its matrix and leaves texture unit 1
// active; the framework then forgets the GL state it had recorded. The opacity (255 at first) is
// there for fade and blink actions and for the callee to read.
class SceneCallbackNode : public platform::SceneNode {
public:
    using Selector = std::function<void(SceneGraphEffect& effect, SceneCallbackNode& node)>;

    explicit SceneCallbackNode(Selector selector) : selector_(std::move(selector)) {}
    static std::shared_ptr<SceneCallbackNode> make(Selector selector)
    {
        return std::make_shared<SceneCallbackNode>(std::move(selector));
    }
    // An operation of an effect class; nothing is drawn while another kind of effect is current.
    template <class EffectClass>
    static std::shared_ptr<SceneCallbackNode> withSelector(void (EffectClass::*operation)(SceneCallbackNode&))
    {
        return make([operation](SceneGraphEffect& effect, SceneCallbackNode& node) {
            if (auto* target = dynamic_cast<EffectClass*>(&effect))
                (target->*operation)(node);
        });
    }

    void draw() override;

private:
    Selector selector_;
};
