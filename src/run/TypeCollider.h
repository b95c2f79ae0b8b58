#pragma once
// The side on which a solid contact touches the runner. `top` is never produced: a roof is only
// ever met from the front or the side.
enum class TypeCollider : int { top, bottom, right, left, front, slower };
