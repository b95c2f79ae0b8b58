#pragma once
// The SDK stand-ins of the desktop build: the device layer drawn in the game itself and the
// seven analytics services recorded to analytics.jsonl in the data folder. The simulated
// advert networks are added by AddDesktopAdverts; there is no desktop games service or social
// network: the hub keeps the null ones.
#include "services/ServiceHub.h"

ServiceSeams DesktopSeams(engine::World& world);
