#pragma once
// The SDK stand-ins of the desktop build: the device layer drawn in the game itself and the
// local analytics log in the data folder. There is no desktop advert network, games service
// or social network: the hub keeps the null ones.
#include "services/ServiceHub.h"

ServiceSeams DesktopSeams(engine::World& world);
