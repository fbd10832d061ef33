/*
 * Turns the sequences of a file into a tree with one step per key and looks payloads up in it.
 * Load builds a payload for each sequence element and hands it to Insert, which walks down from
 * the root and makes the missing nodes. FindSequence takes the same walk but creates nothing. Both
 * count keys from 0, so the letter "a" and the typed key 0 lead to the same child.
 */
#include "Logic/Abilities/CTriggerEffects.h"

#include "Logic/Effects/CEffectManager.h"
#include "Rendering/animations/AnimSet.h"
#include "Utils/Diagnostics.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

namespace
{
bool IsKeyLetter(char c)
{
    return c >= 'a' && c < 'a' + STriggerNode::kKeyCount;
}

} // namespace

void CTriggerEffects::Load(const std::string& file, AnimSet* animationSet)
{
    mFile = file;
    mAnimationSet = animationSet;
    // Cleared before the file is opened, so a second Load does not mix old sequences with new
    // ones.
    mRoot = STriggerNode();
    XmlDocument document(file, "root");
    const std::string type = document.GetString("type");
    if (type != "trigger-effects")
    {
        Diagnostics::Printf(
            "WARNING: trying to load file %s as \"trigger-effects\", but its \"%s\". ABORTING\n",
            file.c_str(), type.c_str());
        return;
    }
    for (xml_node* element = document.GetChild("sequence"); element;
         element = element->next_sibling("sequence"))
    {
        STriggerEffect payload;
        const std::string sound = document.GetChildText("sound", element);
        if (!sound.empty())
            payload.sound = System::Resource::CResourceManager::GetSingleton()->GetSound(sound);
        if (xml_node* effect = document.GetChild("effect", element))
            payload.effect.reset(CEffectManager::GetSingleton()->LoadEffect(document, effect));
        const std::string anim = document.GetChildText("anim", element);
        if (!anim.empty())
        {
            const int slot = AnimSlotIndex(anim);
            if (slot >= 0)
                payload.holdingAnimation = GetAnimSetAnimation(animationSet, slot);
        }
        const std::string trigger = document.GetString("trigger", element);
        // An empty trigger would pass Insert's letter check and put its payload on the root, so it
        // is stopped here.
        if (trigger.empty())
        {
            Diagnostics::Printf("WARNING: a sequence without a \"trigger\" in %s, skipping..\n",
                                file.c_str());
            continue;
        }
        if (!Insert(0, &mRoot, trigger, std::move(payload)))
            Diagnostics::Printf(
                "WARNING: trigger \"%s\" in %s holds a key other than \"a\" to \"d\", skipping..\n",
                trigger.c_str(), file.c_str());
    }
}

bool CTriggerEffects::Insert(size_t position, STriggerNode* node, const std::string& sequence,
                             STriggerEffect payload)
{
    if (!node)
        return false;
    // Checked whole first, so a refused sequence leaves no nodes behind.
    for (size_t i = position; i < sequence.size(); ++i)
        if (!IsKeyLetter(sequence[i]))
            return false;
    for (size_t i = position; i < sequence.size(); ++i)
    {
        // "ab" leads through children[0] of the root to children[1] of that node; the node for "a"
        // keeps an empty payload unless "a" has a sequence of its own.
        std::unique_ptr<STriggerNode>& child = node->children[static_cast<size_t>(sequence[i] - 'a')];
        if (!child)
            child = std::make_unique<STriggerNode>();
        node = child.get();
    }
    // The payload is replaced as a whole: parts of an earlier one that the new one lacks are gone
    // too.
    node->payload = std::move(payload);
    return true;
}

const STriggerEffect* CTriggerEffects::FindSequence(size_t position, const STriggerNode* node,
                                                    const std::vector<int>& keys)
{
    for (size_t i = position; node && i < keys.size(); ++i)
    {
        // Checked before the key is used as an index.
        if (keys[i] < 0 || keys[i] >= STriggerNode::kKeyCount)
            return nullptr;
        node = node->children[static_cast<size_t>(keys[i])].get();
    }
    // With no keys left to walk this is the payload of the starting node itself.
    return node ? &node->payload : nullptr;
}
