/*
 * Gathers a segment's objects and their built positions once, then puts them back each time the
 * segment is laid. GetStart fills the parallel object and position lists that Restart and
 * ResetStep index together, so it has to run before either. Restart does the whole reset itself or
 * only arms it, and then Update drives ResetStep until startReset drops.
 */
#include "run/TerrainInformation.h"

#include "platform/core/GameObject.h"
#include "run/BarrierController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    auto children = [](engine::GameObject* holder, std::vector<engine::GameObject*>& out) {
        if (!holder) return;
        for (engine::Transform* c : holder->transform()->children()) out.push_back(c->gameObject());
    };
    auto grandchildren = [](engine::GameObject* holder, std::vector<engine::GameObject*>& out) {
        if (!holder) return;
        for (engine::Transform* row : holder->transform()->children())
            for (engine::Transform* c : row->children()) out.push_back(c->gameObject());
    };
    children(containDisplays, listDisplays);
    grandchildren(coinDisplays, listDisplays);
    children(containInsteads, listInsteads);
    grandchildren(coinInsteads, listInsteads);
    for (engine::GameObject* o : listObjectChilds) {
        if (!o) continue;
        // A listed child that is itself an obstacle or pickup counts as content; any other is
        // taken as a holder, and its direct children are collected instead.
        if (o->GetComponent<BarrierController>() || o->GetComponent<ItemInformation>()) listDisplays.push_back(o);
        else children(o, listDisplays);
    }
    listOriginPointDisplays.clear();
    listOriginPointInsteads.clear();
    for (engine::GameObject* o : listDisplays) listOriginPointDisplays.push_back(o->transform()->localPosition());
    for (engine::GameObject* o : listInsteads) listOriginPointInsteads.push_back(o->transform()->localPosition());
}

void TerrainInformation::StartContent(engine::GameObject* obj) {
    if (auto* b = obj->GetComponent<BarrierController>()) b->CallStart();
    else if (auto* item = obj->GetComponent<ItemInformation>()) item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
    if (!handleSafe) {
        // Clearing the flag and both counters cancels a gradual reset still under way, so Update
        // does not carry on with it after this one.
        startReset = false;
        runReset = typeReset = 0;
        for (size_t i = 0; i < listInsteads.size(); ++i) {
            listInsteads[i]->transform()->SetLocalPosition(listOriginPointInsteads[i]);
            listInsteads[i]->SetActive(false);
        }
        for (size_t i = 0; i < listDisplays.size(); ++i) {
            listDisplays[i]->transform()->SetLocalPosition(listOriginPointDisplays[i]);
            listDisplays[i]->SetActive(true);
            StartContent(listDisplays[i]);
        }
        return;
    }
    runReset = 0;
    typeReset = 0;
    startReset = true;
}

// Walks the insteads first, then the displays. The step that finds the insteads used up touches no
// object but still returns true: 2 insteads and 3 displays take 2 + 1 + 3 steps that return true,
// and a seventh that returns false.
bool TerrainInformation::ResetStep() {
    if (!startReset) return false;
    if (typeReset == 0) {
        if (runReset < static_cast<int>(listInsteads.size())) {
            engine::GameObject* o = listInsteads[runReset];
            o->SetActive(false);
            o->transform()->SetLocalPosition(listOriginPointInsteads[runReset]);
            ++runReset;
        } else {
            typeReset = 1;
            runReset = 0;
        }
        return true;
    }
    if (runReset < static_cast<int>(listDisplays.size())) {
        engine::GameObject* o = listDisplays[runReset];
        o->SetActive(true);
        o->transform()->SetLocalPosition(listOriginPointDisplays[runReset]);
        StartContent(o);
        ++runReset;
        return true;
    }
    startReset = false;
    runReset = typeReset = 0;
    return false;
}

void TerrainInformation::Update() {
    // The flag is tested before each step, so a reset that ends early in a frame stops the loop
    // there.
    for (int i = 0; i < handelPerTime && startReset; ++i) ResetStep();
}
