#pragma once
// The kind of the alert dialog now open, which decides what its answer does.
enum class NativeDialogType : int { EXITPAGE, PROMOPAGE, SHAREPOPUP, RATEPOPUP, UPDATEPOPUP, WATCHVIDEO, NONE };
