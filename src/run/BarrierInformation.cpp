#include "run/BarrierInformation.h"

#include "platform/core/GameObject.h"

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

void BarrierInformation::OnEnable() {
    if (isMoving && movingBarrier) movingBarrier->SetActive(false);
}
