#pragma once
// Where a share goes: one app, or the system's share chooser (COMMON).
enum class NativeShare : int { FACEBOOK, TWITTER, WHATSAPP, INSTAGRAM, COMMON };
