#pragma once
// How the hub picks the advert network to ask: always the first of the list, a rotation over
// the whole list, or a rotation over the first few with the rest as backups. The remote
// configuration carries these as integers.
enum class ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };
